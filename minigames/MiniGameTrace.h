#pragma once
// The mini-games' lines of the run's trace (GAME_TRACE), for scripted runs that must know a deal: the state a
// game writes whenever the flow saves it, and the parts of a deal that its saved state leaves out (where the
// jigsaw's loose pieces lie, how the letter rows are scrambled).
#include <functional>
#include <string>

struct GameResult;

// One line of the event; line breaks and tabs of the details become spaces, so the line stays one.
void TraceMiniGame(const char* event, const std::string& details);

// The state a game saves: written by `serialize` into the record's state text and traced as "minigame-state";
// the record keeps its text when the game writes none (or there is no record). Answers whether it was written.
bool SaveMiniGameState(GameResult* result, const std::function<bool(std::string*)>& serialize);
