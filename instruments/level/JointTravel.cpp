#include "JointTravel.h"

#include <cmath>
#include <string>

#include "EngineGlobal.h"
#include "PhysicsWorldHolder.h"
#include "TextHelpers.h"
#include "b2Body.h"
#include "b2DistanceJoint.h"
#include "b2Joint.h"
#include "b2PrismaticJoint.h"
#include "b2World.h"

namespace {

constexpr float kPi = 3.14159265f;

float LineAngle(const PhysJoint* joint)
{
    const b2Vec2 d = joint->AnchorPoint2() - joint->AnchorPoint1();
    return std::atan2(d.y, d.x);
}

// Still in the world and of its kind: a joint made in the run may take a removed one's place in memory.
bool Alive(const PhysJoint* joint, bool slider)
{
    if (!PhysicsWorldHolder::world) return false;
    for (PhysJoint* j = PhysicsWorldHolder::world->jointList; j; j = j->next)
        if (j == joint) return j->type == (slider ? e_prismaticJoint : e_distanceJoint);
    return false;
}

}  // namespace

void JointTravel::Start()
{
    followed_.clear();
    if (!PhysicsWorldHolder::world) return;
    for (PhysJoint* j = PhysicsWorldHolder::world->jointList; j; j = j->next) {
        if (j->type != e_prismaticJoint && j->type != e_distanceJoint) continue;
        // The instrument library's prototypes stand in the world too, never moving.
        if ((j->body1 && j->body1->prototype) || (j->body2 && j->body2->prototype)) continue;
        Followed f;
        f.joint = j;
        f.slider = j->type == e_prismaticJoint;
        f.start = f.slider ? static_cast<PrismaticJoint*>(j)->GetJointTranslation() : LineAngle(j);
        f.last = f.start;
        followed_.push_back(f);
    }
}

void JointTravel::Update()
{
    for (Followed& f : followed_) {
        // A joint gone with its body (shot, swallowed) keeps what it had done.
        if (!f.joint || !Alive(f.joint, f.slider)) {
            f.joint = nullptr;
            continue;
        }
        if (f.slider) {
            const float moved = static_cast<PrismaticJoint*>(f.joint)->GetJointTranslation() - f.start;
            f.farthest = std::fmax(f.farthest, std::fabs(moved));
            continue;
        }
        const float angle = LineAngle(f.joint);
        float step = angle - f.last;
        if (step > kPi) step -= 2 * kPi;
        if (step < -kPi) step += 2 * kPi;
        f.last = angle;
        f.turned += step;
        f.farthest = std::fmax(f.farthest, std::fabs(f.turned));
    }
}

void JointTravel::Report() const
{
    if (!g_Hge) return;
    for (const Followed& f : followed_) {
        const int amount = static_cast<int>(std::lround(f.slider ? f.farthest : f.farthest * 180.0f / kPi));
        g_Hge->System_Trace("joint-travel", FormatString("%s %d", f.slider ? "slider" : "rod", amount));
    }
}
