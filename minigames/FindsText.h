#pragma once
// The "finds" parameter of a game: what the player is asked to find, as pieces "type#count" separated by '|',
// a piece ending in '*' mandatory (box#2*). Pieces without '#' are ignored, equal pieces count once, and the
// pieces are taken in ascending text order. The word games' words are the types.
// PLACEHOLDER until the game base's find list is built: then the word games take their list from
// CBaseGame::SetFinds and this reader goes.
#include <string>
#include <vector>

#include "CBaseGame.h"

void ParseFinds(const std::string& text, std::vector<FindEntry>* mandatory, std::vector<FindEntry>* optional);
