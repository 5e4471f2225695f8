/*
 * Solves the contacts' non-penetration, bounce and friction by repeated small impulses between
 * pairs of bodies. The constructor flattens the manifolds into one array of constraints with
 * masses, anchors and target velocities. PreSolve must come before the velocity iterations, since
 * it computes the world arms they read and applies the impulses carried over from the manifolds.
 * SolveVelocityConstraints then changes velocities, SolvePositionConstraints moves the poses
 * directly to reduce overlap, and PostSolve copies the impulses back to the manifolds, which
 * therefore have to outlive the solver.
 */
#include "b2ContactSolver.h"

#include "b2Body.h"
#include "b2Contact.h"
#include "b2StackAllocator.h"

#include <cmath>

namespace {

// The mass the two bodies put up against an impulse along axis at arms r1 and r2; zero when neither can move.
float MassAlong(const b2Body* b1, const b2Vec2& r1, const b2Body* b2, const b2Vec2& r2, const b2Vec2& axis)
{
    const float ra1 = b2Dot(r1, axis);
    const float ra2 = b2Dot(r2, axis);
    float k = b1->invMass + b2->invMass;
    // For a unit axis, r·r minus the squared projection is the squared cross product of arm and
    // axis. With r = (3, 4) and axis (1, 0) it is 25 - 9 = 16, the square of the lever arm 4.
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
    // Without manifolds, as after a failed allocation below, constraintCount stays 0 and every
    // pass loops over nothing.
    if (count == 0)
        return;
    // This is raw memory on which no constructor runs: each field has to be written before it is
    // read, and r1 and r2 are not written until PreSolve.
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

        // Velocities are sampled before PreSolve applies the carried impulses, so the bounce is
        // computed from the undisturbed approach speed.
        const b2Vec2 v1 = b1->linearVelocity;
        const b2Vec2 v2 = b2->linearVelocity;
        const float w1 = b1->angularVelocity;
        const float w2 = b2->angularVelocity;

        for (int32 j = 0; j < manifoldCount; ++j) {
            ContactManifold* manifold = manifolds + j;
            const b2Vec2 normal = manifold->normal;
            // The index runs on across contacts, so the manifold counts must be the same here as
            // in the counting loop that sized the array.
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
                // Kept in body axes so that the position pass can find the arms again after it has
                // turned the bodies.
                ccp.localAnchor1 = b2MulT(b1->R, r1);
                ccp.localAnchor2 = b2MulT(b2->R, r2);

                ccp.normalMass = MassAlong(b1, r1, b2, r2, normal);
                ccp.tangentMass = MassAlong(b1, r1, b2, r2, b2Cross(normal, 1.0f));

                // A separated point may close its gap within this step.
                ccp.velocityBias = 0.0f;
                // The bias is the normal velocity the solver aims for. A gap of 0.5 at 60 steps a
                // second gives -30: approaching at 20 cannot close the gap in this step and draws
                // no impulse, while anything faster than 30 is slowed to 30.
                if (ccp.separation > 0.0f)
                    ccp.velocityBias = -ccp.separation * step.inv_dt;

                // Negative when the bodies approach, as the normal points from body 1 to body 2.
                // Past the threshold, an approach of -10 with restitution 0.5 adds +5 to the bias,
                // so the points are driven apart at 5. Slower approaches get no bounce, which lets
                // bodies come to rest.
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
            // Recomputed from the current rotations, then held fixed for all the velocity
            // iterations.
            ccp.r1 = b2Mul(b1->R, ccp.localAnchor1);
            ccp.r2 = b2Mul(b2->R, ccp.localAnchor2);
            if (b2_enableWarmStarting) {
                const b2Vec2 P = ccp.normalImpulse * normal + ccp.tangentImpulse * tangent;
                // Equal and opposite impulses keep the total momentum. The accumulators already
                // count these impulses, so the iterations can take back whatever proves too much.
                PushBody(b1, ccp.r1, -P);
                PushBody(b2, ccp.r2, P);
            } else {
                // With nothing applied the accumulators must start at zero, or the clamps would
                // count impulses the bodies never received.
                ccp.normalImpulse = 0.0f;
                ccp.tangentImpulse = 0.0f;
            }
            ccp.positionImpulse = 0.0f;
        }
    }
}

namespace {

// A body's velocity in scalars: the vector helpers in the iterations' long chains of dependent operations make
// the compiler pack and unpack pairs at every step. Each line below is the arithmetic of the helpers, component
// by component, in their order.
struct Velocity
{
    float vx, vy, w;

    explicit Velocity(const b2Body* b) : vx(b->linearVelocity.x), vy(b->linearVelocity.y), w(b->angularVelocity) {}

    void StoreTo(b2Body* b) const
    {
        b->linearVelocity.Set(vx, vy);
        b->angularVelocity = w;
    }

    // PushBody(b, r, P) with P = (px, py).
    void Push(float invMass, float invI, float rx, float ry, float px, float py)
    {
        vx += invMass * px;
        vy += invMass * py;
        w += invI * (rx * py - ry * px);
    }
};

// The relative velocity of body 2's point at r2 to body 1's point at r1, along (ax, ay).
inline float RelativeAlong(const Velocity& b1, float r1x, float r1y, const Velocity& b2, float r2x, float r2y,
    float ax, float ay)
{
    // A point at arm r on a body turning at w moves at (-w * ry, w * rx) on top of the body's
    // velocity: w = 2 and r = (3, 0) give (0, 6).
    const float dvx = b2.vx + -b2.w * r2y - b1.vx - -b1.w * r1y;
    const float dvy = b2.vy + b2.w * r2x - b1.vy - b1.w * r1x;
    return dvx * ax + dvy * ay;
}

}  // namespace

// The iterations keep each constraint's two bodies in locals and write them back once, without reloading them
// after every store.
void ContactSolver::SolveVelocityConstraints()
{
    // Constraints are solved one after another, each starting from the velocities the previous
    // ones left, so an impulse travels through a stack over repeated calls.
    for (int32 i = 0; i < constraintCount; ++i) {
        ContactConstraint* c = constraints + i;
        b2Body* body1 = c->body1;
        b2Body* body2 = c->body2;
        const float im1 = c->invMass1, ii1 = c->invI1, im2 = c->invMass2, ii2 = c->invI2;
        // The local copies require two distinct bodies: were they the same one, the second StoreTo
        // would overwrite the first. ContactManager refuses pairs on a single body.
        Velocity b1(body1);
        Velocity b2(body2);
        const float nx = c->normal.x, ny = c->normal.y;
        // b2Cross(normal, 1)
        const float tx = ny, ty = -nx;
        const int32 pointCount = c->pointCount;

        for (int32 j = 0; j < pointCount; ++j) {
            ContactConstraintPoint& ccp = c->points[j];
            const float r1x = ccp.r1.x, r1y = ccp.r1.y, r2x = ccp.r2.x, r2y = ccp.r2.y;
            const float vn = RelativeAlong(b1, r1x, r1y, b2, r2x, r2y, nx, ny);
            const float lambda = -ccp.normalMass * (vn - ccp.velocityBias);
            // The clamp applies to the accumulated impulse, not to the increment, so a later
            // iteration may undo an earlier excess as long as the total never pulls. A stored 5
            // with lambda -8 becomes 0, and -5 is applied.
            const float newImpulse = b2Max(ccp.normalImpulse + lambda, 0.0f);
            const float applied = newImpulse - ccp.normalImpulse;
            const float px = applied * nx, py = applied * ny;
            b1.Push(im1, ii1, r1x, r1y, -px, -py);
            b2.Push(im2, ii2, r2x, r2y, px, py);
            ccp.normalImpulse = newImpulse;
        }

        // Friction follows the normal pass because its limit depends on the normal impulses just
        // updated.
        for (int32 j = 0; j < pointCount; ++j) {
            ContactConstraintPoint& ccp = c->points[j];
            const float r1x = ccp.r1.x, r1y = ccp.r1.y, r2x = ccp.r2.x, r2y = ccp.r2.y;
            const float vt = RelativeAlong(b1, r1x, r1y, b2, r2x, r2y, tx, ty);
            const float lambda = ccp.tangentMass * -vt;
            // With friction 0.5 and a normal impulse of 10 the limit is 5 either way: a stored 4
            // with lambda 3 is cut to 5, and 1 is applied.
            const float maxFriction = c->friction * ccp.normalImpulse;
            const float newImpulse = b2Clamp(ccp.tangentImpulse + lambda, -maxFriction, maxFriction);
            const float applied = newImpulse - ccp.tangentImpulse;
            const float px = applied * tx, py = applied * ty;
            b1.Push(im1, ii1, r1x, r1y, -px, -py);
            b2.Push(im2, ii2, r2x, r2y, px, py);
            ccp.tangentImpulse = newImpulse;
        }

        b1.StoreTo(body1);
        b2.StoreTo(body2);
    }
}

namespace {

// A body's pose in scalars, for the position pass, as Velocity is for the velocity pass.
struct Pose
{
    float x, y, angle, c1x, c1y, c2x, c2y;
    // Taken once on loading. Where it is false, Shift rebuilds the matrix even if the angle's bits
    // did not change.
    bool matrixFollowsAngle;

    explicit Pose(const b2Body* b)
        : x(b->position.x), y(b->position.y), angle(b->rotation), c1x(b->R.col1.x), c1y(b->R.col1.y),
          c2x(b->R.col2.x), c2y(b->R.col2.y), matrixFollowsAngle(b2MatrixFollowsAngle(b))
    {
    }

    void StoreTo(b2Body* b) const
    {
        b->position.Set(x, y);
        b->rotation = angle;
        b->R.col1.Set(c1x, c1y);
        b->R.col2.Set(c2x, c2y);
    }

    // ShiftBody(b, r, P) with P = (px, py): a body that cannot turn keeps its angle and matrix.
    void Shift(float invMass, float invI, float rx, float ry, float px, float py)
    {
        x += invMass * px;
        y += invMass * py;
        if (invI == 0.0f)
            return;
        const float before = angle;
        angle += invI * (rx * py - ry * px);
        // A turn too small to change the angle's bits (a circle pushed along its radius) keeps the matrix.
        if (matrixFollowsAngle && b2SameBits(before, angle))
            return;
        // The matrix must follow the angle at once, since the next point of the same constraint
        // derives its arms from it.
        const float c = std::cos(angle), s = std::sin(angle);
        c1x = c;
        c1y = s;
        c2x = -s;
        c2y = c;
    }
};

}  // namespace

// Makes one pass over all points, pushing overlapping bodies apart by a share beta of the error
// without touching their velocities. The result is true when the deepest overlap met was within
// the slop; each separation is measured before its own correction, so the pass that repairs a deep
// overlap still returns false.
bool ContactSolver::SolvePositionConstraints(float beta)
{
    float minSeparation = 0.0f;
    for (int32 i = 0; i < constraintCount; ++i) {
        ContactConstraint* c = constraints + i;
        b2Body* body1 = c->body1;
        b2Body* body2 = c->body2;
        const float im1 = c->invMass1, ii1 = c->invI1, im2 = c->invMass2, ii2 = c->invI2;
        Pose b1(body1);
        Pose b2(body2);
        const float nx = c->normal.x, ny = c->normal.y;
        bool moved = false;

        for (int32 j = 0; j < c->pointCount; ++j) {
            ContactConstraintPoint& ccp = c->points[j];
            const float a1x = ccp.localAnchor1.x, a1y = ccp.localAnchor1.y;
            const float a2x = ccp.localAnchor2.x, a2y = ccp.localAnchor2.y;
            // b2Mul(R, localAnchor)
            const float r1x = a1x * b1.c1x + a1y * b1.c2x, r1y = a1x * b1.c1y + a1y * b1.c2y;
            const float r2x = a2x * b2.c1x + a2y * b2.c2x, r2y = a2x * b2.c1y + a2y * b2.c2y;
            // Both local anchors were taken from one contact point, so their distance along the
            // normal is the motion since construction. A stored separation of -0.5 with body 2
            // moved 0.2 along the normal gives -0.3. The normal itself is not turned with the
            // bodies.
            const float dx = (b2.x + r2x) - (b1.x + r1x);
            const float dy = (b2.y + r2y) - (b1.y + r1y);
            const float separation = (dx * nx + dy * ny) + ccp.separation;
            minSeparation = b2Min(minSeparation, separation);

            // Overlap up to the slop is left alone so that resting bodies keep touching, and the
            // cap limits how far one pass can push. With a slop of 0.5 and beta 0.2, a separation
            // of -2 gives C = 0.2 * -1.5 = -0.3, if the cap allows 1.5.
            const float C = beta * b2Clamp(separation + b2_linearSlop, -b2_maxLinearCorrection, 0.0f);
            float dImpulse = -ccp.normalMass * C;
            const float impulse0 = ccp.positionImpulse;
            // As with the normal impulse, the running total is clamped: later passes can withdraw
            // a push but cannot pull the bodies together. PreSolve resets the total.
            ccp.positionImpulse = b2Max(impulse0 + dImpulse, 0.0f);
            dImpulse = ccp.positionImpulse - impulse0;

            // Rebuilding a matrix costs a sine and a cosine; an unchanged pose keeps its matrix.
            if (dImpulse == 0.0f)
                continue;
            moved = true;
            const float px = dImpulse * nx, py = dImpulse * ny;
            b1.Shift(im1, ii1, r1x, r1y, -px, -py);
            b2.Shift(im2, ii2, r2x, r2y, px, py);
        }

        if (moved) {
            b1.StoreTo(body1);
            b2.StoreTo(body2);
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
            // A solver built later from the same manifold starts from these values, which is what
            // makes warm starting work across steps.
            m->points[j].normalImpulse = c->points[j].normalImpulse;
            m->points[j].tangentImpulse = c->points[j].tangentImpulse;
        }
    }
}
