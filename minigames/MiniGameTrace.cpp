/*
 * Writes single-line trace events and stores a game's serialized state in its result record.
 */
#include "MiniGameTrace.h"

#include "EngineGlobal.h"
#include "GameResult.h"

void TraceMiniGame(const char* event, const std::string& details)
{
    if (!g_Hge) return;
    std::string line = details;
    for (char& c : line)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    g_Hge->System_Trace(event, line.c_str());
}

bool SaveMiniGameState(GameResult* result, const std::function<bool(std::string*)>& serialize)
{
    if (!result) return false;
    std::string text;
    // A failed serialize leaves before the trace and the record are touched.
    if (!serialize(&text)) return false;
    // Traced first, because the move below gives the text away.
    TraceMiniGame("minigame-state", text);
    result->game_state = std::move(text);
    return true;
}
