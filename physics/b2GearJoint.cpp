/*
 * Ties the motion of two revolute or prismatic joints together by acting on the second body of
 * each. Accepts has to pass before construction, as the constructor dereferences both joints and
 * treats whatever is not revolute as prismatic. The constructor records the combined coordinate;
 * PrepareVelocities builds J and the effective mass, which SolveVelocities and SolvePositions both
 * use to hold that value. The gear keeps plain pointers to the two joints, so Release must be
 * called before either of them goes away.
 */
#include "b2GearJoint.h"

#include "b2Body.h"
#include "b2PrismaticJoint.h"
#include "b2RevoluteJoint.h"

namespace {

bool IsGearable(const PhysJoint* j)
{
    return j != nullptr && (j->type == e_revoluteJoint || j->type == e_prismaticJoint);
}

}  // namespace

bool GearJoint::Accepts(const GearJointDef* def)
{
    // The gearable tests come first because they also reject null, which the body comparison would
    // dereference. An infinite or NaN ratio would spread through the constant into every impulse.
    return IsGearable(def->joint1) && IsGearable(def->joint2) && def->joint1->body2 != def->joint2->body2
        && std::isfinite(def->ratio);
}

GearJoint::GearJoint(const GearJointDef* def)
    : PhysJoint(def, def->joint1->body2, def->joint2->body2)
{
    // The first bodies just supply the frame of a sliding axis: J has no terms for them, so they
    // receive no impulse.
    ground1 = def->joint1->body1;
    ground2 = def->joint2->body1;

    if (def->joint1->type == e_revoluteJoint) {
        revolute1 = static_cast<RevoluteJoint*>(def->joint1);
        groundAnchor1 = revolute1->localAnchor1;
        localAnchor1 = revolute1->localAnchor2;
    } else {
        prismatic1 = static_cast<PrismaticJoint*>(def->joint1);
        groundAnchor1 = prismatic1->localAnchor1;
        localAnchor1 = prismatic1->localAnchor2;
    }
    if (def->joint2->type == e_revoluteJoint) {
        revolute2 = static_cast<RevoluteJoint*>(def->joint2);
        groundAnchor2 = revolute2->localAnchor1;
        localAnchor2 = revolute2->localAnchor2;
    } else {
        prismatic2 = static_cast<PrismaticJoint*>(def->joint2);
        groundAnchor2 = prismatic2->localAnchor1;
        localAnchor2 = prismatic2->localAnchor2;
    }

    ratio = def->ratio;
    // Needs the joint pointers and the ratio set above. Coordinates 0.5 and 3 with ratio 2 give a
    // constant of 6.5.
    constant = Coordinate1() + ratio * Coordinate2();
}

float GearJoint::Coordinate1() const
{
    if (revolute1 != nullptr)
        return revolute1->GetJointAngle();
    if (prismatic1 != nullptr)
        return prismatic1->GetJointTranslation();
    // Reached once Release has cleared the pointers.
    return 0.0f;
}

float GearJoint::Coordinate2() const
{
    if (revolute2 != nullptr)
        return revolute2->GetJointAngle();
    if (prismatic2 != nullptr)
        return prismatic2->GetJointTranslation();
    return 0.0f;
}

bool GearJoint::Couples(const PhysJoint* j) const
{
    // Expects a non-null joint: one pointer on each side is null, so null would match.
    return j == revolute1 || j == prismatic1 || j == revolute2 || j == prismatic2;
}

void GearJoint::Release()
{
    revolute1 = nullptr;
    prismatic1 = nullptr;
    revolute2 = nullptr;
    prismatic2 = nullptr;
    broken = 1;
}

b2Vec2 GearJoint::AnchorPoint1() const
{
    return body1->LocalToWorld(localAnchor1);
}

b2Vec2 GearJoint::AnchorPoint2() const
{
    return body2->LocalToWorld(localAnchor2);
}

b2Vec2 GearJoint::ReactionForce(float) const
{
    return b2Vec2();
}

float GearJoint::ReactionTorque(float) const
{
    return 0.0f;
}

void GearJoint::PrepareVelocities()
{
    b2Body* b1 = body1;
    b2Body* b2 = body2;
    float K = 0.0f;
    J.SetZero();

    if (revolute1 != nullptr) {
        // J is the derivative of constant minus the coordinate sum, hence the minus signs here and
        // below. K gathers each squared J term times its inverse mass.
        J.angular1 = -1.0f;
        K += b1->invI;
    } else if (prismatic1 != nullptr) {
        // The sliding axis is stored in the first body's frame and is turned into world axes with
        // that body's rotation.
        const b2Vec2 ug = b2Mul(ground1->R, prismatic1->localXAxis1);
        const b2Vec2 r = b2Mul(b1->R, localAnchor1);
        const float crug = b2Cross(r, ug);
        J.linear1 = -ug;
        J.angular1 = -crug;
        K += b1->invMass + b1->invI * crug * crug;
    }

    if (revolute2 != nullptr) {
        J.angular2 = -ratio;
        // The ratio enters squared, once through J and once through the response: ratio 2 and
        // inverse inertia 3 add 12.
        K += ratio * ratio * b2->invI;
    } else if (prismatic2 != nullptr) {
        const b2Vec2 ug = b2Mul(ground2->R, prismatic2->localXAxis1);
        const b2Vec2 r = b2Mul(b2->R, localAnchor2);
        const float crug = b2Cross(r, ug);
        J.linear2 = -ratio * ug;
        J.angular2 = -ratio * crug;
        K += ratio * ratio * (b2->invMass + b2->invI * crug * crug);
    }

    // No warm starting: the stored impulse is not applied.
    mass = b2InvertOrZero(K);
}

void GearJoint::SolveVelocities(const PhysTimeStep*)
{
    if (broken)
        return;
    b2Body* b1 = body1;
    b2Body* b2 = body2;
    const float Cdot = J.Compute(b1->linearVelocity, b1->angularVelocity, b2->linearVelocity, b2->angularVelocity);
    // For two revolute joints with inverse inertias 1 and ratio 2, K is 5. Speeds 5 and 0 give
    // Cdot = -5 and step = 1; through J the speeds become 4 and -2, and 4 + 2 * -2 = 0.
    const float step = -mass * Cdot;
    impulse += step;
    J.ApplyVelocityImpulse(b1, b2, step);
}

bool GearJoint::SolvePositions()
{
    if (broken)
        return true;
    b2Body* b1 = body1;
    b2Body* b2 = body2;
    // Were the sum to drift from 6.5 to 7, C would be -0.5 and the impulse positive, which through
    // the negative J lowers the coordinates again. J and mass are those of PrepareVelocities, not
    // recomputed for the moved poses.
    const float C = constant - (Coordinate1() + ratio * Coordinate2());
    J.ApplyPositionImpulse(b1, b2, -mass * C);
    // One correction is made per call and any error left over is not reported.
    return true;
}
