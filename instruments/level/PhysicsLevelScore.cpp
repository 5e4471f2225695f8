#include "PhysicsLevelScore.h"

#include <iterator>

#include "InstrumentLibrary.h"
#include "PhysicsLevelList.h"
#include "PlayerProfile.h"
#include "ProfileManager.h"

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
    profile->score += LevelBaseScore(index) + bonusTotal;
}
