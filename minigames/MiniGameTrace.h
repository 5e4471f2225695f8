#pragma once
// The mini-games' lines of the run's trace (GAME_TRACE), for scripted runs that must know a deal: the state a
// game writes whenever the flow saves it, and the parts of a deal that its saved state leaves out (where the
// jigsaw's loose pieces lie, how the letter rows are scrambled).
#include <string>

// One line of the event; line breaks and tabs of the details become spaces, so the line stays one.
void TraceMiniGame(const char* event, const std::string& details);
