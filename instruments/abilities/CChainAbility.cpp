/*
 * Lays a chain of bodies along a clicked path and keeps its links acting as one. StartChain and
 * Update run the mouse gesture and collect the points; Build then makes the carrying body the
 * first link and creates the others from bodyTemplate, with Join tying each to the one before. A
 * link's parentBody names the link before it: Render draws the gap to it, and OnRemoved follows
 * the relation both ways to take the whole chain down.
 */
#include "CChainAbility.h"

#include <cmath>

#include "AbilityConstants.h"
#include "AbilitySupport.h"
#include "CBodyEntity.h"
#include "DescriptionConversion.h"
#include "InstrumentLibrary.h"
#include "Motion.h"
#include "OverlapQueries.h"
#include "PhysicsDrawing.h"
#include "PhysicsWorldHolder.h"
#include "b2Body.h"
#include "b2DistanceJoint.h"
#include "b2Joint.h"
#include "b2PrismaticJoint.h"
#include "b2RevoluteJoint.h"
#include "b2World.h"

CChainAbility::~CChainAbility()
{
    // A link's parent pointer would outlive the link it names.
    PhysWorld* world = PhysicsWorldHolder::world;
    if (!world || !body) return;
    for (b2Body* b = world->bodyList; b; b = b->next)
        if (b->parentBody == body) b->parentBody = nullptr;
}

void CChainAbility::Init()
{
    linkCountValue = ParamInteger(param1);
    // With no param2 the length stays 0, and Build then lays nothing.
    if (!param2.empty()) linkLength = ParamNumber(param2);
    segmentSprite.sprite = InstrumentSprite(param3);
    segmentShadowSprite.sprite = InstrumentSprite(param4);
    endSprite.sprite = InstrumentSprite(param5);
}

b2Body* CChainAbility::Parent() const
{
    // parentBody is a plain pointer, so it goes through ValidateWorldBody first and the callers
    // have only null to test for.
    return ValidateWorldBody(body->parentBody);
}

void CChainAbility::StartChain()
{
    // A button still held from the drop would count as the placing click in the next Update, so
    // the gesture waits until it is up.
    if (LeftButtonDown()) {
        chainState = ChainState::WaitingForRelease;
        return;
    }
    chainState = ChainState::Placing;
    points.assign(1, MouseWorldPosition());
}

void CChainAbility::Update(float)
{
    const b2Vec2 mouse = MouseWorldPosition();
    const bool down = LeftButtonDown();
    // StartChain enters Placing only with the button up, so a button that is down here is a fresh
    // press. It gives the second point and ends the gesture.
    if (chainState == ChainState::Placing && down) {
        chainState = ChainState::Idle;
        points.push_back(mouse);
        Build();
    } else if (chainState == ChainState::WaitingForRelease && !down) {
        StartChain();
    }
    lastLeftButton = down;
}

// Build uses index 0 for the joint between neighbouring links and index 1 for fastening an end to
// another body.
bool CChainAbility::Join(b2Body* a, b2Body* b, size_t jointIndex, bool atFirstBody)
{
    if (!bodyTemplate) return false;
    const std::vector<TJointDesc>& joints = bodyTemplate->description.joints;
    // A template without the joint builds none.
    if (jointIndex >= joints.size()) return false;
    RevoluteJointDef revolute;
    DistanceJointDef distance;
    PrismaticJointDef prismatic;
    // BuildJointDef is given a definition of each kind and returns the one to use. The anchors
    // below are written to all three, which spares a test of the type.
    JointDef* def = BuildJointDef(joints[jointIndex], &revolute, &distance, &prismatic, a, b);
    if (!def) return false;
    if (atFirstBody) {
        // A fastening holds the chain's end where it lies, whatever the other body's size.
        revolute.anchorPoint = a->position;
        prismatic.anchorPoint = a->position;
        distance.anchorPoint1 = distance.anchorPoint2 = a->position;
    }
    PhysJoint* joint = CreateJointWithEntity(def);
    if (!joint) return false;
    // The record's local anchors are the template's, made for bodies standing on one another: the anchors the
    // joint was just made with are where this link meets its neighbour, and stay, or the chain folds up.
    TJointDesc kept = joints[jointIndex];
    switch (joint->type) {
    case e_revoluteJoint: {
        const auto* j = static_cast<const RevoluteJoint*>(joint);
        kept.data_revolute.loc_anchor1 = j->localAnchor1;
        kept.data_revolute.loc_anchor2 = j->localAnchor2;
        break;
    }
    case e_prismaticJoint: {
        const auto* j = static_cast<const PrismaticJoint*>(joint);
        kept.data_prismatic.loc_anchor1 = j->localAnchor1;
        kept.data_prismatic.loc_anchor2 = j->localAnchor2;
        break;
    }
    case e_distanceJoint: {
        const auto* j = static_cast<const DistanceJoint*>(joint);
        kept.data_distance.loc_anchor1 = j->localAnchor1;
        kept.data_distance.loc_anchor2 = j->localAnchor2;
        break;
    }
    default:
        break;
    }
    // Only the copy had its anchors changed, so the template's description stays as it is for the
    // next link.
    ApplyJointDesc(kept, joint);
    return true;
}

void CChainAbility::Build()
{
    // A chain needs a way and links of some length.
    if (points.size() < 2 || linkLength <= 0.0f || !bodyTemplate) {
        points.clear();
        return;
    }
    body->SetCenterPose(points[0], 0.0f);
    b2Body* last = body;
    for (size_t l = 1; l < points.size(); ++l) {
        const b2Vec2 segment = points[l] - points[l - 1];
        const float length = segment.Length();
        // The body itself stands at the first point, so a first stretch of 100 with links of 30
        // gives count 5, and i = 2, 3 and 4 place new links at 30, 60 and 90. A first stretch
        // shorter than one link gives count 2, whose single round is skipped: nothing is added or
        // fastened.
        const int count = static_cast<int>(length / linkLength) + 2;
        // A stretch of no length has no direction; the zero step avoids the division.
        const b2Vec2 step = length > 0.0f ? (linkLength / length) * segment : b2Vec2(0.0f, 0.0f);
        const bool lastSegment = l + 1 == points.size();
        for (int i = 1; i < count; ++i) {
            if (l == 1 && i == 1) continue;
            const bool firstOfSegment = l == 1 ? i == 2 : i == 1;
            // The near end is fastened before the new link exists, so the search cannot find that
            // link in place of the body underneath.
            if (firstOfSegment)
                if (b2Body* under = BodyAtPoint(last->position.x, last->position.y, last)) Join(last, under, 1, true);
            b2Body* link = CreateBodyWithEntity(&bodyTemplate->bodyDef);
            if (!link) break;
            const b2Vec2 at = last->position + step;
            InstantiateTemplate(bodyTemplate, at.x, at.y, link);
            link->SetCenterPose(at, 0.0f);
            link->parentBody = last;
            // The chain goes on from the new link only when its joint was made; otherwise the next
            // one is tied to the same body as before.
            if (Join(last, link, 0, false)) last = link;
            if (lastSegment && i == count - 1)
                if (b2Body* under = BodyAtPoint(link->position.x, link->position.y, link)) Join(last, under, 1, true);
        }
    }
    points.clear();
}

void CChainAbility::OnRemoved()
{
    // The own body is scheduled before the neighbours are called, because they call back: a link
    // already scheduled is passed over, and that ends the recursion. It goes one call deeper per
    // link.
    ScheduleBodyDestroy(body);
    if (b2Body* parent = Parent()) {
        CBaseAbility* up = FindBodyAbilityOfType(parent, AbilityKind::Chain);
        if (up && !IsScheduledForDestroy(parent)) up->OnRemoved();
    }
    PhysWorld* world = PhysicsWorldHolder::world;
    // The links hanging on this one are found by their parentBody, which takes a walk over the
    // world's bodies.
    for (b2Body* b = world ? world->bodyList : nullptr; b; b = b->next) {
        if (b->parentBody != body || IsScheduledForDestroy(b)) continue;
        if (CBaseAbility* down = FindBodyAbilityOfType(b, AbilityKind::Chain)) down->OnRemoved();
    }
}

void CChainAbility::Render()
{
    CBaseAbility::Render();
    const b2Vec2 own = body->position;
    if (b2Body* parent = Parent()) {
        // The segment sprite sits halfway to the parent: with this link at (0, 0) and the parent
        // at (40, 0), the middle is (20, 0). Each link draws only the gap towards its parent, so
        // no gap is drawn twice.
        const b2Vec2 half = 0.5f * (parent->position - own);
        const float angle = VectorAngle(half.x, half.y);
        const b2Vec2 middle = own + half;
        if (segmentShadowSprite.sprite)
            DrawSpriteEffect(&segmentShadowSprite, middle.x - ShadowOffset, middle.y - ShadowOffset, -angle, nullptr);
        if (segmentSprite.sprite) DrawSpriteEffect(&segmentSprite, middle.x, middle.y, -angle, nullptr);
    }
    if (chainState == ChainState::Placing && !points.empty()) {
        for (size_t i = 0; i < points.size(); ++i) {
            const hgeVector a = ScreenPointOf(points[i]);
            // The last point is joined to the mouse, which previews the stretch a click would lay.
            const hgeVector b = ScreenPointOf(i + 1 < points.size() ? points[i + 1] : MouseWorldPosition());
            DrawThickLine(a.x, a.y, b.x, b.y, kChainLineColour, 0.0f, 0.0f);
        }
    }
    // The end sprite marks an end fastened to a body, the chain's first link too: a loose end shows none, so the
    // player sees before Go which end will hold.
    bool fastened = false;
    for (JointNode* node = body->jointList; node && !fastened; node = node->next)
        fastened = node->joint && node->other && !FindBodyAbilityOfType(node->other, AbilityKind::Chain);
    if (fastened && endSprite.sprite) DrawSpriteEffect(&endSprite, own.x, own.y, -body->rotation, nullptr);
}
