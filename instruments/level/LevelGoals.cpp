/*
 * Gathers a level's goals from the live world and tests them during play. CollectGoals sorts the
 * world's goal circle and the body events into groups by kind; TestGoal walks those groups in a
 * fixed order, asking ReceiverReached and WorldGoalReached about the circles. Bodies are kept as
 * references validated at each test, so one that has gone reads as null. CollectGoals must run
 * after the level's bodies are built, or their goals are missing from the map.
 */
#include "LevelGoals.h"

#include "CBodyEntity.h"
#include "EntityFormat.h"
#include "InstrumentLibrary.h"
#include "PhysicsWorldHolder.h"
#include "b2Body.h"
#include "b2World.h"

namespace {

// "Within" includes the circle's edge.
bool Within(const b2Vec2& point, const b2Vec2& centre, float radius)
{
    const b2Vec2 d = point - centre;
    // Squares are compared, so no root is taken: radius 5 and an offset of (3, 4) give 25 <= 25,
    // which is within.
    return d.x * d.x + d.y * d.y <= radius * radius;
}

// The instrument library's prototypes carry their templates' events but are no part of the level.
bool IsInitiatorBody(b2Body* body)
{
    return !body->prototype && FindBodyEvent(GetBodyEntity(body), BodyEventType::Initiator) != nullptr;
}

// Every initiator body but the excluded one lies within the circle; true when there is none.
bool AllInitiatorsWithin(const b2Vec2& centre, float radius, const b2Body* excluded)
{
    if (!PhysicsWorldHolder::world) return true;
    for (b2Body* body = PhysicsWorldHolder::world->bodyList; body; body = body->next) {
        if (body == excluded || !IsInitiatorBody(body)) continue;
        if (!Within(body->position, centre, radius)) return false;
    }
    return true;
}

// The y offset CollectGoals gives a body's marker; 0, the body's own position, without a library
// or a template.
float SettingRadiusOf(const b2Body* body)
{
    if (!g_InstrumentLibrary) return 0.0f;
    const InstrumentTemplate* found = g_InstrumentLibrary->FindTemplate(body->typeName);
    return found ? found->description.entity.setting_radius : 0.0f;
}

// Null both for an empty name and for a name no body bears; TestGoal tells the two apart by the
// record's name.
b2Body* FindNamedInitiator(const std::string& name)
{
    return name.empty() ? nullptr : FindBodyByName(name.c_str());
}

}  // namespace

const TBodyEvent* FindBodyEvent(const CBaseEntity* entity, int type)
{
    if (!entity) return nullptr;
    for (const TBodyEvent& event : entity->bodyEvents)
        if (event.type == type) return &event;
    return nullptr;
}

bool ReceiverReached(const b2Body* receiver, const GoalRecord& record, const b2Body* initiator)
{
    // The offset is in the receiver's own frame and turns with it: (2, 0) on a body turned a
    // quarter counter-clockwise lies at (0, 2) from its position.
    const b2Vec2 target = receiver->position + b2Mul(b2Mat22(receiver->rotation), b2Vec2(record.dx, record.dy));
    if (!initiator || initiator == receiver) return AllInitiatorsWithin(target, record.radius, receiver);
    return Within(initiator->position, target, record.radius);
}

bool WorldGoalReached(const GoalEntry& goal, const b2Body* initiator)
{
    const b2Vec2 centre(goal.x, goal.y);
    if (!initiator) return AllInitiatorsWithin(centre, goal.radius, nullptr);
    return Within(initiator->position, centre, goal.radius);
}

void LevelGoals::CollectGoals()
{
    goals.clear();
    markers.clear();
    PhysWorld* world = PhysicsWorldHolder::world;
    if (!world) return;
    if (world->goalRadius > 0.0f) {
        GoalEntry& goal = goals[kWorldGoalKey];
        goal.x = world->goalPoint.x;
        goal.y = world->goalPoint.y;
        goal.radius = world->goalRadius;
        // Looked up once, here; a receiver's initiator is looked up by name at every test.
        goal.initiatorBody = FindNamedInitiator(world->initiatorName);
        markers.push_back({nullptr, goal.x, goal.y});
    }
    for (b2Body* body = world->bodyList; body; body = body->next) {
        const CBodyEntity* entity = GetBodyEntity(body);
        if (!entity || entity->bodyEvents.empty() || body->prototype) continue;
        // One marker per body, however many events it has. Its offsets are added to the body's
        // position when drawn; the world goal's marker holds world coordinates.
        markers.push_back({body, 0.0f, SettingRadiusOf(body)});
        // The first event of a kind creates its group, so a group that exists has at least one
        // record.
        for (const TBodyEvent& event : entity->bodyEvents)
            goals[event.type].records.push_back(
                {event.type, event.dx, event.dy, event.radius, event.iniciator_name, body});
    }
}

GoalEntry* LevelGoals::GoalOfKind(int key)
{
    const auto found = goals.find(key);
    return found == goals.end() ? nullptr : &found->second;
}

bool LevelGoals::TestGoal(bool* success) const
{
    if (PhysicsWorldHolder::stopped) return false;
    // Starts true and is only ever cleared: one goal still pending in any group keeps the level
    // undecided.
    bool decided = true;
    bool result = *success;
    const auto group = [this](int key) -> const GoalEntry* {
        const auto found = goals.find(key);
        return found == goals.end() ? nullptr : &found->second;
    };

    if (const GoalEntry* receivers = group(BodyEventType::Receiver)) {
        for (const GoalRecord& record : receivers->records) {
            b2Body* receiver = ValidateWorldBody(record.body);
            b2Body* initiator = FindNamedInitiator(record.initiatorName);
            // With the receiver or its named initiator gone there is nothing left to wait for:
            // success goes false and decided stays as it was.
            if (!receiver || (!record.initiatorName.empty() && !initiator))
                result = false;
            else if (ReceiverReached(receiver, record, initiator))
                result = true;
            else
                decided = false;
        }
    }
    if (const GoalEntry* world = group(kWorldGoalKey)) {
        // Without its named initiator the world goal waits for every initiator body.
        b2Body* initiator = ValidateWorldBody(world->initiatorBody);
        if (!initiator) result = false;
        if (WorldGoalReached(*world, initiator))
            result = true;
        else
            decided = false;
    }
    if (const GoalEntry* deaths = group(BodyEventType::Death)) {
        // The group succeeds only as a whole: with 2 of 3 counted the third has cleared both
        // flags, and at 3 of 3 the result turns true.
        size_t counted = 0;
        for (const GoalRecord& record : deaths->records) {
            b2Body* body = ValidateWorldBody(record.body);
            if (!body || body->typeName == kExplodeTemplateName) {
                ++counted;
            } else {
                result = false;
                decided = false;
            }
        }
        if (counted == deaths->records.size()) result = true;
    }
    if (const GoalEntry* actions = group(BodyEventType::Action)) {
        for (const GoalRecord& record : actions->records) {
            b2Body* body = ValidateWorldBody(record.body);
            if (!body)
                result = false;
            else if (body->enable)
                result = true;
            else
                decided = false;
        }
    }
    if (const GoalEntry* deactions = group(BodyEventType::Deaction)) {
        for (const GoalRecord& record : deactions->records) {
            b2Body* body = ValidateWorldBody(record.body);
            if (!body)
                result = false;
            else if (body->enable)
                decided = false;
            else
                result = true;
        }
    }
    if (const GoalEntry* saveguards = group(BodyEventType::Saveguard)) {
        // A kept body never lets the level be decided; it ends by time-out.
        for (const GoalRecord& record : saveguards->records) {
            // While the body lives, success reads true beside an undecided level; once it is gone,
            // success goes false and this record holds nothing back.
            if (ValidateWorldBody(record.body)) {
                result = true;
                decided = false;
            } else {
                result = false;
            }
        }
    }
    *success = result;
    return decided;
}
