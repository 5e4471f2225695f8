#pragma once
// The mini-games' game parameters as numbers: the text of CBaseGame::GetParam read with the C conversions,
// so an absent or empty parameter reads as 0.
class CBaseGame;

// The leading integer, held to the int range.
int IntParam(const CBaseGame& game, const char* name);
// The leading decimal number.
float FloatParam(const CBaseGame& game, const char* name);
