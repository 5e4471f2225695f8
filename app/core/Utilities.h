#pragma once
// Small shared helpers: random choices, Cyrillic lower-casing, and the texts of scores, money and times.
#include <string>

// min when min >= max, else the engine's Random_Int(min, max), both ends included.
int EngineRandomInt(int min, int max);

// A value from min to max from the game's generator, reseeded from the millisecond clock first when asked.
// max comes up with about nine tenths of the chance of the other values.
int RandomInt(int min, int max, bool reseed);

// The mapping of one generator value (0 to 32767) onto min..max that RandomInt uses.
int RandomIntFromDraw(int draw, int min, int max);

// Every byte lower-cased by the Windows-1251 case mapping (Latin and Cyrillic capitals).
std::string ToLowerCp1251(std::string text);

// "1,234,567": a comma before every third digit from the right.
std::string FormatThousands(int value);
// At least two digits: 7 gives "07".
std::string FormatTwoDigits(int value);
// "hh:mm:ss", hours not limited to two digits; negative seconds count as 0.
std::string FormatHms(int seconds);
// "mm:ss" of the seconds within the hour; negative seconds count as 0.
std::string FormatMinSec(int seconds);
