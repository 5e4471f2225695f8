#pragma once
// The power of an instrument: the enable flag of a body and of every body of its child tree, as levers,
// switches and the player's switch-on and switch-off actions set it.
struct b2Body;

// Nothing for a null body; the walk stops at a depth no instrument reaches.
void SetBodyTreePowered(b2Body* body, bool on);
