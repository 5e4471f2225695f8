// The match-3 game's saved state: which cells were hit how often, which bonuses are used, which piece stands on
// which cell, how far each find counter has come, the clicks used and the pieces accepted; and the restore
// that puts the board back from it.
#include "GameResult.h"
#include "Match3Board.h"
#include "ProfileManager.h"

bool Match3Board::Serialize(std::string* text)
{
    saveState.iteration_matrix = cells.counters;
    saveState.bonus_iteration_matrix = cells.bonusCounters;
    BuildObjectsMatrix(&saveState.objects_matrix);
    saveState.counters_finding.clear();
    saveState.counters_finding_int.clear();
    for (const auto& [name, counter] : findCounters) {
        saveState.counters_finding.push_back(name);
        saveState.counters_finding_int.push_back(counter.count);
    }
    saveState.open_hints.clear();
    return WriteMiniGameState(saveState, text);
}

bool Match3Board::Deserialize(const char* text)
{
    if (!ProfileManager::GetCurrentProfile()) return false;
    TMatch3Serialize read;
    if (!ReadMiniGameState(text, &read)) return false;
    saveState = std::move(read);
    return true;
}

bool Match3Board::Restore(const GameResult* result)
{
    if (!result) return false;
    saveState = TMatch3Serialize();
    restoring = true;
    bool restored = Deserialize(result->game_state.c_str());
    if (restored) {
        cells.counters = saveState.iteration_matrix;
        restoredCells = true;
        restored = LoadDesc(result->spare_text.c_str());
    }
    if (restored) {
        cells.bonusCounters = saveState.bonus_iteration_matrix;
        restored = cells.bonusCounters.size() == cells.bonusAnims.size();
    }
    if (!restored) {
        // The fresh game the flow then loads must not start with what this restore read.
        restoredCells = false;
        restoring = false;
        saveState = TMatch3Serialize();
        cells.counters.clear();
        cells.bonusCounters.clear();
    }
    return restored;
}
