/*
 * Applies one change to a whole compound instrument, each body before its children. Walk does the
 * recursion and EachAbility reaches a body's gadgets; the other functions hand them a small action
 * to perform. Nothing is kept between calls except the draw queue's link body, which linking sets
 * and cancelling clears.
 */
#include "BodyTreeWalks.h"

#include "CBaseAbility.h"
#include "CBodyEntity.h"
#include "InstrumentLibrary.h"
#include "PhysicsWorldHolder.h"
#include "SpriteDrawQueue.h"
#include "ToolManager.h"
#include "b2Body.h"

b2Body* PinionLinkSource = nullptr;

namespace {

// The root has depth 0, and anything deeper than kMaxInstrumentDepth is left out, which also ends
// the walk if the child links ever form a loop. The visit must not change the childBodies list
// being walked.
template <class Visit>
void Walk(b2Body* body, Visit&& visit, int depth = 0)
{
    if (!body || depth > kMaxInstrumentDepth) return;
    visit(body);
    for (b2Body* child : body->childBodies) Walk(child, visit, depth + 1);
}

template <class Call>
void EachAbility(b2Body* body, Call&& call)
{
    CBodyEntity* entity = GetBodyEntity(body);
    if (!entity) return;
    // Goes by index and reads the size each time, so an ability added during a call does not
    // invalidate the loop.
    for (size_t i = 0; i < entity->abilities.size(); ++i) call(*entity->abilities[i]);
}

}  // namespace

void MirrorBodyTree(b2Body* body)
{
    Walk(body, [](b2Body* b) {
        b->mirror = b->mirror ? 0 : 1;
        EachAbility(b, [](CBaseAbility& a) { a.Mirror(); });
    });
}

void SetBodyTreePowered(b2Body* body, bool on)
{
    Walk(body, [on](b2Body* b) { b->enable = on ? 1 : 0; });
}

void RotateBodyTreeAbilities(b2Body* body, float angle)
{
    Walk(body, [angle](b2Body* b) { EachAbility(b, [angle](CBaseAbility& a) { a.Rotate(angle); }); });
}

void CancelLinkBodyTree(b2Body* body)
{
    Walk(body, [](b2Body* b) { EachAbility(b, [](CBaseAbility& a) { a.CancelLink(); }); });
    SpriteDrawQueue::SetLinkBody(nullptr);
}

void LinkBodyTreeOf(b2Body* body, bool begin)
{
    if (!body) return;
    // Only the body passed in is asked for a pinion, not its children, though the link call itself
    // goes to the whole tree.
    const bool pinion = FindBodyAbilityOfType(body, AbilityKind::Pinion) != nullptr;
    SpriteDrawQueue::SetLinkBody(begin && pinion ? body : nullptr);
    Walk(body, [begin](b2Body* b) {
        EachAbility(b, [begin](CBaseAbility& a) {
            if (begin)
                a.BeginLink();
            else
                a.EndLink();
        });
    });
}

void SetBodyTreeAngle(b2Body* body, float angle)
{
    Walk(body, [angle](b2Body* b) { b->rotation = angle; });
}

void RotateBodyTree(b2Body* body, float angle)
{
    if (!body || body == PhysicsWorldHolder::groundBody) return;
    const b2Vec2 centre = body->position;
    const b2Mat22 turn(angle);
    RotateBodyBy(body, angle);
    // A compound instrument turns as one: its children go round the root's centre.
    for (b2Body* child : body->childBodies) {
        Walk(child, [&](b2Body* b) {
            // Each child moves on a circle round the root and turns by the same angle: a child at
            // (10, 0) from the centre goes to (0, 10) after a quarter turn.
            b->SetCenterPose(centre + b2Mul(turn, b->position - centre), b->rotation + angle);
            b->angularVelocity = 0.0f;
            b->linearVelocity.SetZero();
            RefreshStaticBodyFilter(b);
        });
    }
}
