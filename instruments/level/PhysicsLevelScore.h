#pragma once
// The score of a physics level: a base score that grows with the level's place in the list, plus the bonuses
// gadgets and the level's end add to one accumulator, moved into the current profile when the level is won.
#include <string>

class PhysicsLevelEntry;

// Bonus kinds: what adds them.
namespace LevelBonusKind {
enum : int { Explosion = 0, Unused = 1, Laser = 2, Switch = 3, LeftoverInstruments = 4 };
}

class PhysicsLevelScore {
public:
    static void Reset();
    // -1 for a negative index.
    static int LevelBaseScore(int index);
    static int BaseScoreOf(const PhysicsLevelEntry* entry);
    // 0 for a kind of no bonus.
    static int BonusValue(int kind, const PhysicsLevelEntry* entry);
    // Adds the kind's value to the accumulator; returns it.
    static int AddBonus(int kind, const PhysicsLevelEntry* entry);
    // The bonus for the instruments the player did not place.
    static int LeftoverBonus(const PhysicsLevelEntry* entry);
    // The base score and the accumulator into the current profile's score and its saved total, the level marked
    // won in the progress, which is written at once; nothing for an entry not in the list, without a profile, or
    // while a mini-game is played. The accumulator is kept.
    static void Commit(const PhysicsLevelEntry* entry);

    static int bonusTotal;
};

// The progress keeps the physics levels won among its spare names, each under this prefix and the level's name,
// so the levels reached stay reachable after the level save has gone back to the first one.
inline constexpr const char* kWonLevelKeyPrefix = "physics_won:";
std::string WonLevelKey(const PhysicsLevelEntry& entry);
