#pragma once
// How a physics level is won or lost: the roles its bodies carry (initiators that must reach a receiver's
// circle, bodies that must die, be switched on or off, or be kept alive) and the world's own goal circle,
// collected at a level start into a goal map and markers and evaluated every frame of play.
#include <map>
#include <string>
#include <vector>

#include "EntityFormat.h"
#include "PhysicsWorldHolder.h"
#include "b2Math.h"

class CBaseEntity;
struct b2Body;

// The goal map's keys are the BodyEventType values, and this one for the world goal.
inline constexpr int kWorldGoalKey = -1;
// Explosion fragments are made from this template; a death body turned into one counts as destroyed.
inline constexpr const char* kExplodeTemplateName = "explode_template";

// One body event of one body.
struct GoalRecord {
    int type = 0;
    float dx = 0.0f;
    float dy = 0.0f;
    float radius = 0.0f;
    std::string initiatorName;
    BodyRef body;
};

// A value of the goal map: the world goal uses the circle and the initiator, the body events only the records.
struct GoalEntry {
    float x = 0.0f;
    float y = 0.0f;
    float radius = 0.0f;
    BodyRef initiatorBody;
    std::vector<GoalRecord> records;
};

// Where a goal is shown: null body for the world goal.
struct GoalMarker {
    BodyRef body;
    float dx = 0.0f;
    float dy = 0.0f;
};

// The goals of the level being played. The level session owns one and rebuilds it at every level start.
class LevelGoals {
public:
    // Rebuilds the map and the markers from the live world; call once the level's bodies exist.
    void CollectGoals();
    // Null when the level has no goal of that key.
    GoalEntry* GoalOfKind(int key);
    // Whether the level is decided; success is overwritten group by group and left untouched while the
    // simulation is stopped (the caller sets it false before each test).
    bool TestGoal(bool* success) const;

    std::map<int, GoalEntry> goals;  // by key: world goal first, then by body event type
    std::vector<GoalMarker> markers;
};

// Every initiator body other than the receiver within the record's circle when the initiator is null or the
// receiver itself, else the initiator within it.
bool ReceiverReached(const b2Body* receiver, const GoalRecord& record, const b2Body* initiator);
// Every initiator body within the world goal's circle when the initiator is null, else that one.
bool WorldGoalReached(const GoalEntry& goal, const b2Body* initiator);
// The entity's first event of that type; null for a null entity or none.
const TBodyEvent* FindBodyEvent(const CBaseEntity* entity, int type);
