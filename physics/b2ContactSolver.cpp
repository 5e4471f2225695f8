#include "b2ContactSolver.h"

#include "b2Body.h"
#include "b2Contact.h"
#include "b2StackAllocator.h"

namespace {

// The mass the two bodies put up against an impulse along axis at arms r1 and r2; zero when neither can move.
float MassAlong(const b2Body* b1, const b2Vec2& r1, const b2Body* b2, const b2Vec2& r2, const b2Vec2& axis)
{
    const float ra1 = b2Dot(r1, axis);
    const float ra2 = b2Dot(r2, axis);
    float k = b1->invMass + b2->invMass;
    k += b1->invI * (b2Dot(r1, r1) - ra1 * ra1) + b2->invI * (b2Dot(r2, r2) - ra2 * ra2);
    return b2InvertOrZero(k);
}

}  // namespace

ContactSolver::ContactSolver(const PhysTimeStep& step, PhysContact** contacts, int32 contactCount, StackAllocator* a)
    : allocator(a), constraints(nullptr), constraintCount(0)
{
    int32 count = 0;
    for (int32 i = 0; i < contactCount; ++i)
        count += contacts[i]->GetManifoldCount();
    if (count == 0)
        return;
    constraints = static_cast<ContactConstraint*>(allocator->Allocate(count * static_cast<int32>(sizeof(ContactConstraint))));
    if (constraints == nullptr)
        return;
    constraintCount = count;

    int32 index = 0;
    for (int32 i = 0; i < contactCount; ++i) {
        PhysContact* contact = contacts[i];
        b2Body* b1 = contact->shape1->body;
        b2Body* b2 = contact->shape2->body;
        const int32 manifoldCount = contact->GetManifoldCount();
        ContactManifold* manifolds = contact->GetManifolds();
        const float friction = contact->friction;
        const float restitution = contact->restitution;

        const b2Vec2 v1 = b1->linearVelocity;
        const b2Vec2 v2 = b2->linearVelocity;
        const float w1 = b1->angularVelocity;
        const float w2 = b2->angularVelocity;

        for (int32 j = 0; j < manifoldCount; ++j) {
            ContactManifold* manifold = manifolds + j;
            const b2Vec2 normal = manifold->normal;
            ContactConstraint* c = constraints + index++;
            c->body1 = b1;
            c->body2 = b2;
            c->invMass1 = b1->invMass;
            c->invI1 = b1->invI;
            c->invMass2 = b2->invMass;
            c->invI2 = b2->invI;
            c->manifold = manifold;
            c->normal = normal;
            c->pointCount = manifold->pointCount;
            c->friction = friction;
            c->restitution = restitution;

            for (int32 k = 0; k < c->pointCount; ++k) {
                const ContactPoint& cp = manifold->points[k];
                ContactConstraintPoint& ccp = c->points[k];
                ccp.normalImpulse = cp.normalImpulse;
                ccp.tangentImpulse = cp.tangentImpulse;
                ccp.separation = cp.separation;
                ccp.positionImpulse = 0.0f;

                const b2Vec2 r1 = cp.position - b1->position;
                const b2Vec2 r2 = cp.position - b2->position;
                ccp.localAnchor1 = b2MulT(b1->R, r1);
                ccp.localAnchor2 = b2MulT(b2->R, r2);

                ccp.normalMass = MassAlong(b1, r1, b2, r2, normal);
                ccp.tangentMass = MassAlong(b1, r1, b2, r2, b2Cross(normal, 1.0f));

                // A separated point may close its gap within this step.
                ccp.velocityBias = 0.0f;
                if (ccp.separation > 0.0f)
                    ccp.velocityBias = -ccp.separation * step.inv_dt;

                const float vRel = b2Dot(normal, v2 + b2Cross(w2, r2) - v1 - b2Cross(w1, r1));
                if (vRel < -b2_velocityThreshold)
                    ccp.velocityBias += -c->restitution * vRel;
            }
        }
    }
}

ContactSolver::~ContactSolver()
{
    allocator->Free(constraints);
}

void ContactSolver::PreSolve()
{
    for (int32 i = 0; i < constraintCount; ++i) {
        ContactConstraint* c = constraints + i;
        b2Body* b1 = c->body1;
        b2Body* b2 = c->body2;
        const b2Vec2 normal = c->normal;
        const b2Vec2 tangent = b2Cross(normal, 1.0f);
        for (int32 j = 0; j < c->pointCount; ++j) {
            ContactConstraintPoint& ccp = c->points[j];
            ccp.r1 = b2Mul(b1->R, ccp.localAnchor1);
            ccp.r2 = b2Mul(b2->R, ccp.localAnchor2);
            if (b2_enableWarmStarting) {
                const b2Vec2 P = ccp.normalImpulse * normal + ccp.tangentImpulse * tangent;
                PushBody(b1, ccp.r1, -P);
                PushBody(b2, ccp.r2, P);
            } else {
                ccp.normalImpulse = 0.0f;
                ccp.tangentImpulse = 0.0f;
            }
            ccp.positionImpulse = 0.0f;
        }
    }
}

// The iterations keep each constraint's two bodies in locals and write them back once: the same arithmetic in
// the same order as pushing the bodies point by point, without reloading them after every store.
void ContactSolver::SolveVelocityConstraints()
{
    for (int32 i = 0; i < constraintCount; ++i) {
        ContactConstraint* c = constraints + i;
        b2Body* b1 = c->body1;
        b2Body* b2 = c->body2;
        const float im1 = c->invMass1, ii1 = c->invI1, im2 = c->invMass2, ii2 = c->invI2;
        b2Vec2 v1 = b1->linearVelocity;
        float w1 = b1->angularVelocity;
        b2Vec2 v2 = b2->linearVelocity;
        float w2 = b2->angularVelocity;
        const b2Vec2 normal = c->normal;
        const b2Vec2 tangent = b2Cross(normal, 1.0f);
        const int32 pointCount = c->pointCount;

        for (int32 j = 0; j < pointCount; ++j) {
            ContactConstraintPoint& ccp = c->points[j];
            const b2Vec2 r1 = ccp.r1;
            const b2Vec2 r2 = ccp.r2;
            const b2Vec2 dv = v2 + b2Cross(w2, r2) - v1 - b2Cross(w1, r1);
            const float vn = b2Dot(dv, normal);
            const float lambda = -ccp.normalMass * (vn - ccp.velocityBias);
            const float newImpulse = b2Max(ccp.normalImpulse + lambda, 0.0f);
            const float applied = newImpulse - ccp.normalImpulse;
            const b2Vec2 P = applied * normal;
            const b2Vec2 minusP = -P;
            v1 += im1 * minusP;
            w1 += ii1 * b2Cross(r1, minusP);
            v2 += im2 * P;
            w2 += ii2 * b2Cross(r2, P);
            ccp.normalImpulse = newImpulse;
        }

        for (int32 j = 0; j < pointCount; ++j) {
            ContactConstraintPoint& ccp = c->points[j];
            const b2Vec2 r1 = ccp.r1;
            const b2Vec2 r2 = ccp.r2;
            const b2Vec2 dv = v2 + b2Cross(w2, r2) - v1 - b2Cross(w1, r1);
            const float vt = b2Dot(dv, tangent);
            const float lambda = ccp.tangentMass * -vt;
            const float maxFriction = c->friction * ccp.normalImpulse;
            const float newImpulse = b2Clamp(ccp.tangentImpulse + lambda, -maxFriction, maxFriction);
            const float applied = newImpulse - ccp.tangentImpulse;
            const b2Vec2 P = applied * tangent;
            const b2Vec2 minusP = -P;
            v1 += im1 * minusP;
            w1 += ii1 * b2Cross(r1, minusP);
            v2 += im2 * P;
            w2 += ii2 * b2Cross(r2, P);
            ccp.tangentImpulse = newImpulse;
        }

        b1->linearVelocity = v1;
        b1->angularVelocity = w1;
        b2->linearVelocity = v2;
        b2->angularVelocity = w2;
    }
}

bool ContactSolver::SolvePositionConstraints(float beta)
{
    float minSeparation = 0.0f;
    for (int32 i = 0; i < constraintCount; ++i) {
        ContactConstraint* c = constraints + i;
        b2Body* b1 = c->body1;
        b2Body* b2 = c->body2;
        const float im1 = c->invMass1, ii1 = c->invI1, im2 = c->invMass2, ii2 = c->invI2;
        b2Vec2 position1 = b1->position;
        float rotation1 = b1->rotation;
        b2Mat22 R1 = b1->R;
        b2Vec2 position2 = b2->position;
        float rotation2 = b2->rotation;
        b2Mat22 R2 = b2->R;
        const b2Vec2 normal = c->normal;
        bool moved = false;

        for (int32 j = 0; j < c->pointCount; ++j) {
            ContactConstraintPoint& ccp = c->points[j];
            const b2Vec2 r1 = b2Mul(R1, ccp.localAnchor1);
            const b2Vec2 r2 = b2Mul(R2, ccp.localAnchor2);
            const b2Vec2 p1 = position1 + r1;
            const b2Vec2 p2 = position2 + r2;
            const float separation = b2Dot(p2 - p1, normal) + ccp.separation;
            minSeparation = b2Min(minSeparation, separation);

            const float C = beta * b2Clamp(separation + b2_linearSlop, -b2_maxLinearCorrection, 0.0f);
            float dImpulse = -ccp.normalMass * C;
            const float impulse0 = ccp.positionImpulse;
            ccp.positionImpulse = b2Max(impulse0 + dImpulse, 0.0f);
            dImpulse = ccp.positionImpulse - impulse0;

            // Rebuilding a matrix costs a sine and a cosine; an unchanged pose keeps its matrix. A body that
            // cannot turn keeps its angle and matrix, as ShiftBody does.
            if (dImpulse == 0.0f)
                continue;
            moved = true;
            const b2Vec2 impulse = dImpulse * normal;
            const b2Vec2 minusImpulse = -impulse;
            position1 += im1 * minusImpulse;
            if (ii1 != 0.0f) {
                rotation1 += ii1 * b2Cross(r1, minusImpulse);
                R1.SetAngle(rotation1);
            }
            position2 += im2 * impulse;
            if (ii2 != 0.0f) {
                rotation2 += ii2 * b2Cross(r2, impulse);
                R2.SetAngle(rotation2);
            }
        }

        if (moved) {
            b1->position = position1;
            b1->rotation = rotation1;
            b1->R = R1;
            b2->position = position2;
            b2->rotation = rotation2;
            b2->R = R2;
        }
    }
    return minSeparation >= -b2_linearSlop;
}

void ContactSolver::PostSolve()
{
    for (int32 i = 0; i < constraintCount; ++i) {
        ContactConstraint* c = constraints + i;
        ContactManifold* m = c->manifold;
        for (int32 j = 0; j < c->pointCount; ++j) {
            m->points[j].normalImpulse = c->points[j].normalImpulse;
            m->points[j].tangentImpulse = c->points[j].tangentImpulse;
        }
    }
}
