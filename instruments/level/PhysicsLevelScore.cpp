/*
 * Works out what a physics level is worth and books it to the player. Bonuses gather in bonusTotal
 * through AddBonus while a level is played, and Commit adds them to the base score from the
 * level's place in the list. The total is static and Commit leaves it standing, so callers must
 * Reset it between runs or the next run starts with old points.
 */
#include "PhysicsLevelScore.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "InstrumentLibrary.h"
#include "PhysicsLevelList.h"
#include "EngineGlobal.h"
#include "PlayerProfile.h"
#include "ProfileManager.h"
#include "ProfilePurchase.h"

int PhysicsLevelScore::bonusTotal = 0;

namespace {

// The base scores of the first levels; later ones follow (index + 5) x (index + 1) x 100.
inline constexpr int kFirstBaseScores[] = {100, 400, 1000, 1600, 2500};
inline constexpr int kExplosionBonus = 250;
inline constexpr int kUnusedBonus = 100;
inline constexpr int kLaserBonus = 300;
inline constexpr int kSwitchBonus = 400;
inline constexpr int kLeftoverUnit = 50;

int RemainingInstrumentCount()
{
    if (!g_InstrumentLibrary) return 0;
    int sum = 0;
    // A count below zero is left out rather than subtracted from the sum.
    for (const auto& [name, instrument] : g_InstrumentLibrary->templates)
        if (instrument->remainingCount > 0) sum += instrument->remainingCount;
    return sum;
}

}  // namespace

void PhysicsLevelScore::Reset()
{
    bonusTotal = 0;
}

int PhysicsLevelScore::LevelBaseScore(int index)
{
    if (index < 0) return -1;
    if (index < static_cast<int>(std::size(kFirstBaseScores))) return kFirstBaseScores[index];
    // Index 5, the first past the table, gives 10 x 6 x 100 = 6000.
    return (index + 5) * (index + 1) * 100;
}

int PhysicsLevelScore::BaseScoreOf(const PhysicsLevelEntry* entry)
{
    return LevelBaseScore(PhysicsLevelList::IndexOf(entry, false));
}

int PhysicsLevelScore::BonusValue(int kind, const PhysicsLevelEntry* entry)
{
    switch (kind) {
    case LevelBonusKind::Explosion: return kExplosionBonus;
    case LevelBonusKind::Unused: return kUnusedBonus;
    case LevelBonusKind::Laser: return kLaserBonus;
    case LevelBonusKind::Switch: return kSwitchBonus;
    case LevelBonusKind::LeftoverInstruments: {
        const int index = PhysicsLevelList::IndexOf(entry, false);
        if (index < 0) return 0;
        const int remaining = RemainingInstrumentCount();
        if (remaining == 0) return 0;
        // The first instrument left is worth 100 at any level, each further one 50 times the
        // level's place counted from 1. At index 2 with three left that is (3 x 2 + 2) x 50 = 400.
        return ((index + 1) * (remaining - 1) + 2) * kLeftoverUnit;
    }
    default: return 0;
    }
}

int PhysicsLevelScore::AddBonus(int kind, const PhysicsLevelEntry* entry)
{
    const int value = BonusValue(kind, entry);
    bonusTotal += value;
    return value;
}

int PhysicsLevelScore::LeftoverBonus(const PhysicsLevelEntry* entry)
{
    return BonusValue(LevelBonusKind::LeftoverInstruments, entry);
}

void PhysicsLevelScore::Commit(const PhysicsLevelEntry* entry)
{
    const int index = PhysicsLevelList::IndexOf(entry, false);
    if (index < 0 || CurrentMiniGameNumber != -1) return;
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    if (!profile) return;
    const int points = LevelBaseScore(index) + bonusTotal;
    // The score shown may stand above the saved total (a level save resumed with its own score): it is never
    // lowered by the points being added.
    const int shown = profile->score;
    const std::string wonKey = WonLevelKey(*entry);
    // With 3000 saved, 5000 shown and 600 points, the saved total becomes 5600, not 3600. The
    // level's key goes in by the same change, so points and won mark are handed over together.
    const bool saved = CommitProgressChange(*profile, [&](ProfileProgress& progress) {
        progress.total_score = std::max(progress.total_score, shown) + points;
        progress.spare_names.insert(wonKey);
        return true;
    });
    if (saved) return;
    // Without a progress file to keep them the points stay with the profile for this run.
    profile->score = shown + points;
    if (g_Hge) g_Hge->System_Log("The points of %s are not saved with the progress", entry->title.c_str());
}

std::string WonLevelKey(const PhysicsLevelEntry& entry)
{
    return std::string(kWonLevelKeyPrefix) + entry.name;
}
