/*
 * Supplies random integers, code page lower-casing and number and time formatting. Lower-casing
 * reads a table built once during static initialisation, while random draws go either to the
 * engine's generator or to the game's own, which advances shared state.
 */
#include "Utilities.h"

#include <array>
#include <cstdint>

#include "CodePage1251.h"
#include "EngineGlobal.h"
#include "GameRandom.h"

namespace {

char32_t LowerCyrillic(char32_t ch)
{
    if (ch >= U'A' && ch <= U'Z') return ch + 0x20;
    if (ch >= 0x0410 && ch <= 0x042F) return ch + 0x20;  // А..Я
    if (ch >= 0x0400 && ch <= 0x040F) return ch + 0x50;  // Ѐ..Џ
    if (ch == 0x0490) return 0x0491;                     // Ґ
    return ch;
}

// The lower-case byte of every byte, from the code page's own letters.
std::array<unsigned char, 256> BuildLowerTable()
{
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 256; ++b) {
        const int lower = UnicodeToCp1251(LowerCyrillic(Cp1251ToUnicode(static_cast<unsigned char>(b))));
        // A byte whose lower-case form has no place in the code page keeps its own value.
        table[b] = static_cast<unsigned char>(lower >= 0 ? lower : b);
    }
    return table;
}

const std::array<unsigned char, 256> kLower = BuildLowerTable();

}  // namespace

int EngineRandomInt(int min, int max)
{
    if (min >= max || !g_Hge) return min;
    return g_Hge->Random_Int(min, max);
}

int RandomIntFromDraw(int draw, int min, int max)
{
    if (min >= max) return min;
    const float f = static_cast<float>(draw / 32767.0);
    // The extra 0.9 gives max a share of the draws; without it only the top draw would reach max.
    // For 0 to 9 the factor is 9.9: draw 16384 gives 4.95, so 4, and draw 32767 gives 9.
    const float g = static_cast<float>(static_cast<double>(static_cast<int64_t>(max) - min) + 0.9);
    // In 64 bits: a range as wide as the int type must not overflow.
    const int64_t v = static_cast<int64_t>(min) + static_cast<int64_t>(f * g);
    if (v < min) return min;
    if (v > max) return max;
    return static_cast<int>(v);
}

int RandomInt(int min, int max, bool reseed)
{
    // Reseeding happens even when the range is empty. Calls that reseed within the same clock
    // millisecond restart from the same state and can repeat a value.
    if (reseed) SeedGameRandom(GameRandomClock());
    if (min >= max) return min;
    return RandomIntFromDraw(NextGameRandom(), min, max);
}

std::string ToLowerCp1251(std::string text)
{
    // The cast to unsigned char keeps bytes from 0x80 up from becoming negative indexes where char
    // is signed.
    for (char& c : text) c = static_cast<char>(kLower[static_cast<unsigned char>(c)]);
    return text;
}

std::string FormatThousands(int value)
{
    const std::string digits = std::to_string(value);
    // The sign is not a digit: no comma after it.
    const size_t first = digits[0] == '-' ? 1 : 0;
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        const size_t fromRight = digits.size() - i;
        // A comma goes before a digit when a multiple of three digits remains: 1234567 becomes
        // 1,234,567, and -123 stays as it is.
        if (i > first && fromRight % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string FormatTwoDigits(int value)
{
    std::string text = std::to_string(value);
    // Length decides, not value: 7 becomes 07, while -5 already has two characters and is
    // unchanged.
    return text.size() == 1 ? "0" + text : text;
}

std::string FormatHms(int seconds)
{
    if (seconds < 0) seconds = 0;
    const int hours = seconds / 3600;
    const int minutes = seconds % 3600 / 60;
    const int rest = seconds % 3600 % 60;
    return FormatTwoDigits(hours) + ":" + FormatTwoDigits(minutes) + ":" + FormatTwoDigits(rest);
}

std::string FormatMinSec(int seconds)
{
    if (seconds < 0) seconds = 0;
    // Whole hours are dropped: 3725 seconds gives 02:05 here and 01:02:05 in FormatHms.
    const int s = seconds % 3600;
    return FormatTwoDigits(s / 60) + ":" + FormatTwoDigits(s % 60);
}
