#pragma once
// The Windows-1251 code page, the single-byte code page of the game's fonts, built in so that no conversion
// depends on the process locale.
#include <cstdint>

// The Unicode character of a byte; 0x98, unassigned in the code page, maps to U+0098 and back.
char32_t Cp1251ToUnicode(unsigned char byte);

// The byte of a Unicode character; -1 when the code page has none.
int UnicodeToCp1251(char32_t ch);

// The code page's default character, standing for characters it lacks.
constexpr char kCp1251DefaultChar = '?';
