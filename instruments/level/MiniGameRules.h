#pragma once
// The rule a mini-game level is won by: every body of the level's kind must have met the rule (been hit by a
// beam, delivered by a teleport, or touched the goal body) while the player holds no more instruments of that
// kind. A body stays qualified until the next level start.
#include <list>
#include <set>
#include <string>

#include "PhysicsWorldHolder.h"

class PhysicsLevelEntry;
struct GoalEntry;
struct b2Body;

// Ability kinds the rules read.
inline constexpr int kMirrorAbilityKind = 3;
inline constexpr int kOutTeleportAbilityKind = 18;

class MiniGameRules {
public:
    // At every level start.
    void ClearSets();
    // The type name of the bodies of a mini-game kind; empty for a number of no kind.
    static std::string KindName(int number);
    // The set emptied, then every body of the live world of exactly that type name; nothing for a null name.
    static void CollectBodiesNamed(const char* name, std::set<b2Body*>* set);
    void CollectKindBodies(int number);
    // Adds the bodies that meet the rule of the number now; never removes one.
    void CollectQualified(b2Body* goalBody, int number);
    // Whether the level is won; lastQualified tells whether the last body looked at had qualified. goal is the
    // level's initiator goal, whose first record's body is the goal body.
    bool TestWin(bool* lastQualified, const GoalEntry* goal, const PhysicsLevelEntry* entry);

    std::list<PhysicsLevelEntry*> entries;  // the mini-game levels
    std::set<b2Body*> kindBodies;
    std::set<BodyRef> qualified;  // with serials: a body made later at a freed address has not qualified
};
