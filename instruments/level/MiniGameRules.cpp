/*
 * Decides whether a mini-game level is won. TestWin rebuilds the set of bodies that carry the
 * level's kind name, lets CollectQualified add those that meet the number's rule at this moment,
 * and asks whether the second set covers the first. The qualified set grows from test to test, so
 * bodies may meet the rule at different times; ClearSets has to run between levels for that
 * reason.
 */
#include "MiniGameRules.h"

#include <iterator>

#include "AbilityCounts.h"
#include "CBodyEntity.h"
#include "InstrumentLibrary.h"
#include "LevelGoals.h"
#include "OverlapQueries.h"
#include "PhysicsLevelList.h"
#include "PhysicsWorldHolder.h"
#include "b2Body.h"
#include "b2World.h"

namespace {

// The mini-games by number; 4 has no kind of its own.
inline constexpr const char* kKindNames[] = {"", "box", "mirror", "teleport_out", "", "doska", "antigrav"};
inline constexpr int kMirrorMiniGame = 2;
inline constexpr int kTeleportMiniGame = 3;

// The player still holds an instrument of that type.
bool HoldsInstrumentOf(const std::string& typeName)
{
    if (!g_InstrumentLibrary) return false;
    for (const auto& [name, instrument] : g_InstrumentLibrary->templates)
        if (instrument->remainingCount > 0 && instrument->description.type_name == typeName) return true;
    return false;
}

// The count function is called for every body that is no prototype, so it has to cope with
// whatever FindBodyAbilityOfType answers for a body without the ability.
template <class Counter>
void AddBodiesWithCount(std::set<BodyRef>* set, int abilityKind, Counter count)
{
    if (!PhysicsWorldHolder::world) return;
    for (b2Body* body = PhysicsWorldHolder::world->bodyList; body; body = body->next)
        if (!body->prototype && count(FindBodyAbilityOfType(body, abilityKind)) != 0) set->insert(body);
}

}  // namespace

void MiniGameRules::ClearSets()
{
    kindBodies.clear();
    qualified.clear();
}

std::string MiniGameRules::KindName(int number)
{
    if (number < 0 || number >= static_cast<int>(std::size(kKindNames))) return std::string();
    return kKindNames[number];
}

void MiniGameRules::CollectBodiesNamed(const char* name, std::set<b2Body*>* set)
{
    if (!name || !set) return;
    set->clear();
    if (!PhysicsWorldHolder::world) return;
    for (b2Body* body = PhysicsWorldHolder::world->bodyList; body; body = body->next)
        if (body->typeName == name && !body->prototype) set->insert(body);
}

void MiniGameRules::CollectKindBodies(int number)
{
    CollectBodiesNamed(KindName(number).c_str(), &kindBodies);
}

void MiniGameRules::CollectQualified(b2Body* goalBody, int number)
{
    if (!goalBody || number < 1 || number > 6) return;
    if (number == kMirrorMiniGame) {
        AddBodiesWithCount(&qualified, kMirrorAbilityKind, MirrorHitCount);
    } else if (number == kTeleportMiniGame) {
        AddBodiesWithCount(&qualified, kOutTeleportAbilityKind, TeleportDeliveredCount);
    } else {
        // Numbers 1, 4, 5 and 6 share the touch rule. The plain pointers become BodyRefs at once,
        // because the qualified set outlives this call while a body may not.
        std::set<b2Body*> touching;
        BodyOverlapsOtherBodies(goalBody, &touching);
        for (b2Body* body : touching) qualified.insert(body);
    }
}

bool MiniGameRules::TestWin(bool* lastQualified, const GoalEntry* goal, const PhysicsLevelEntry* entry)
{
    if (PhysicsWorldHolder::stopped || !entry) return false;
    const std::string name = KindName(entry->miniGameNumber);
    // Holding such an instrument keeps the level undecided, yet bodies that have already qualified
    // stay so.
    if (HoldsInstrumentOf(name)) {
        *lastQualified = false;
        kindBodies.clear();
        return false;
    }
    CollectKindBodies(entry->miniGameNumber);
    // Without this exit an empty set would skip the loop below and count as a win.
    if (kindBodies.empty() || !goal || goal->records.empty()) return false;
    CollectQualified(ValidateWorldBody(goal->records.front().body), entry->miniGameNumber);
    for (b2Body* body : kindBodies) {
        if (!qualified.count(BodyRef(body))) {
            *lastQualified = false;
            return false;
        }
        *lastQualified = true;
    }
    return true;
}
