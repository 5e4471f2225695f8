/*
 * Checks a fixed table of variables against the kind of value each one takes and reports the first
 * that does not fit. It only validates: the parsed numbers are dropped. A new variable needs a row
 * in the table, and a new kind also a case in Valid.
 */
#include "RunOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

enum class Kind { Count, NonNegativeCount, Seconds, Seed, Flag, Size };

struct Option {
    const char* name;
    Kind kind;
    const char* expected;
};

constexpr Option kOptions[] = {
    {"GAME_FRAMES", Kind::Count, "a whole number of frames above 0"},
    {"GAME_LOAD_FRAMES", Kind::NonNegativeCount, "a whole number of frames, 0 or more"},
    {"GAME_MEMORY", Kind::Count, "a whole number of frames above 0"},
    {"GAME_FRAME_TIME", Kind::Seconds, "seconds per frame above 0, e.g. 0.0166667"},
    {"GAME_SEED", Kind::Seed, "a whole number from 0 to 4294967295"},
    {"GAME_HEADLESS", Kind::Flag, "0 or 1"},
    {"GAME_DESKTOP", Kind::Size, "<width>x<height>, both above 0"},
};

// The first character must be a digit because strtoll would also accept leading blanks and a sign.
// errno is cleared first, since strtoll sets it on overflow but never resets it. *end is set only
// when a digit was found, so callers test the result before reading it.
bool WholeNumber(const char* text, long long low, long long high, const char** end)
{
    if (*text < '0' || *text > '9') return false;
    errno = 0;
    char* stop = nullptr;
    const long long v = std::strtoll(text, &stop, 10);
    *end = stop;
    return errno == 0 && v >= low && v <= high;
}

bool Valid(Kind kind, const char* text)
{
    const char* end = nullptr;
    switch (kind) {
    case Kind::Count: return WholeNumber(text, 1, 2147483647, &end) && *end == '\0';
    case Kind::NonNegativeCount: return WholeNumber(text, 0, 2147483647, &end) && *end == '\0';
    case Kind::Seed: return WholeNumber(text, 0, 4294967295LL, &end) && *end == '\0';
    case Kind::Flag: return (text[0] == '0' || text[0] == '1') && text[1] == '\0';
    case Kind::Seconds: {
        char* stop = nullptr;
        const double v = std::strtod(text, &stop);
        // The whole text must be used: "0.5s" is refused, and so are "inf", "nan" and 0.
        return stop != text && *stop == '\0' && std::isfinite(v) && v > 0;
    }
    case Kind::Size:
        // For "800x600" the first call stops at 'x' and the second starts at the 6; "800x" fails
        // there for want of a digit.
        return WholeNumber(text, 1, 65535, &end) && *end == 'x' && WholeNumber(end + 1, 1, 65535, &end) &&
               *end == '\0';
    }
    return false;
}

const char* FromEnvironment(const char* name)
{
    return std::getenv(name);
}

}  // namespace

std::string CheckRunOptions(const char* (*lookup)(const char* name))
{
    if (!lookup) lookup = FromEnvironment;
    for (const Option& option : kOptions) {
        const char* value = lookup(option.name);
        // An empty value counts as unset.
        if (!value || !*value || Valid(option.kind, value)) continue;
        return std::string(option.name) + "=\"" + value + "\" is refused: it must be " + option.expected;
    }
    return std::string();
}
