#pragma once
// Walks over a placed instrument: the body, then its child bodies in order, each with its own children.
struct b2Body;

// The pinion gadget reads it while it draws the link: the body whose gadgets are being linked when it has a
// pinion ability, else null. Cleared at the start of every placement update.
extern b2Body* PinionLinkSource;

void MirrorBodyTree(b2Body* body);
void SetBodyTreePowered(b2Body* body, bool on);
void RotateBodyTreeAbilities(b2Body* body, float angle);
void CancelLinkBodyTree(b2Body* body);
// BeginLink(begin) or EndLink on each ability; the draw queue's link body is set to a body with a pinion
// gadget while its link begins and cleared when it ends.
void LinkBodyTreeOf(b2Body* body, bool begin);
// The angle member only; the next pose update turns the body.
void SetBodyTreeAngle(b2Body* body, float angle);
// Turns the body about its centre and its child tree with it, stopped; the ground body does not turn.
void RotateBodyTree(b2Body* body, float angle);
