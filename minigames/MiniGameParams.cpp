/*
 * Reads a game parameter's text and converts its leading number.
 */
#include "MiniGameParams.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "CBaseGame.h"

int IntParam(const CBaseGame& game, const char* name)
{
    const std::string text = game.GetParam(name);
    // strtol does not reset errno on success, so an old ERANGE would look like an overflow here.
    errno = 0;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    // Where long has 64 bits, 3000000000 converts without ERANGE, so the int bounds are tested as
    // well; it comes out as INT_MAX.
    if (errno == ERANGE || value > INT_MAX || value < INT_MIN) return value < 0 ? INT_MIN : INT_MAX;
    return static_cast<int>(value);
}

float FloatParam(const CBaseGame& game, const char* name)
{
    return std::strtof(game.GetParam(name).c_str(), nullptr);
}
