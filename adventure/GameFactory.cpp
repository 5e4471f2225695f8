/*
 * Looks up a maker function by game kind in a table that starts empty, and calls it to construct a
 * game.
 */
#include "GameFactory.h"

#include <array>

namespace {

std::array<GameMaker, GameKind::Count> g_makers{};

bool InRange(int32_t kind)
{
    // Guards the indexed accesses below: -1 and 18 fail, 17 passes.
    return kind >= 0 && kind < GameKind::Count;
}

}  // namespace

CBaseGame* CreateGame(int32_t kind)
{
    if (!InRange(kind) || kind == GameKind::None || !g_makers[kind]) return nullptr;
    return g_makers[kind]();
}

void InstallGameMaker(int32_t kind, GameMaker maker)
{
    if (InRange(kind) && kind != GameKind::None) g_makers[kind] = maker;
}

bool HasGameMaker(int32_t kind)
{
    return InRange(kind) && g_makers[kind] != nullptr;
}

void ResetGameMakers()
{
    g_makers.fill(nullptr);
}
