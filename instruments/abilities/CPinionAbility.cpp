/*
 * Turns gears, passes their motion along links and draws the belts; a conveyor couples its two
 * gears and carries what lies on it. A gear that is on runs its hinge's motor, and a linked gear
 * that is off copies its velocities and turn. The flag driven tells a gear that its motion comes
 * from elsewhere. The conveyor finds the outside gear linked to one of its own and reads moving,
 * direction and lastAngle, which that gear's Update sets.
 */
#include "CPinionAbility.h"

#include <cmath>
#include <numbers>
#include <set>

#include "AbilityConstants.h"
#include "AbilitySupport.h"
#include "BeltGeometry.h"
#include "BodyTreeWalks.h"
#include "CBodyEntity.h"
#include "CText.h"
#include "GuiManager.h"
#include "Motion.h"
#include "OverlapQueries.h"
#include "PhysicsWorldHolder.h"
#include "SpriteDrawing.h"
#include "TextHelpers.h"
#include "b2Body.h"
#include "b2RevoluteJoint.h"
#include "b2Shape.h"

namespace {

std::set<b2Body*> g_onBelt;

// Ignores the sign of the magnitude, so it can be applied again every tick: Signed(-3, false) and
// Signed(3, false) are both 3.
float Signed(float magnitude, bool negative)
{
    return negative ? -std::fabs(magnitude) : std::fabs(magnitude);
}

CPinionAbility* GearOf(b2Body* b)
{
    return dynamic_cast<CPinionAbility*>(FindBodyAbilityOfType(b, AbilityKind::Pinion));
}

// b takes a's motion: its velocities and its turn.
void CopyMotion(b2Body* to, const b2Body* from)
{
    to->angularVelocity = from->angularVelocity;
    to->linearVelocity = from->linearVelocity;
    // Its own position is passed back, so the body turns in place.
    to->SetCenterPose(to->position, from->rotation);
}

void ShowDebugAngle(float angle)
{
    CBaseGui* control = FindGuiControl(0, kDebugTextControl);
    if (auto* text = dynamic_cast<CText*>(control)) text->SetText(FormatString("AngleL: %f", angle));
}

}  // namespace

void CPinionAbility::SetBodyEnable(bool on)
{
    body->enable = on ? 1 : 0;
    body->WakeUp();
}

void CPinionAbility::Init()
{
    CLinkAbility::Init();
    motorSpeed = Signed(ParamNumber(param1), body->mirror != 0);
    beltWidth = ParamNumber(param2);
    gearSprite.sprite = InstrumentSprite(param6);
    strandEffect = CreateEffect(param3.c_str());
    endEffect = CreateEffect(param4.c_str());
    startEffect = CreateEffect(param5.c_str());
    PlayEffect(strandEffect, true);
    PlayEffect(endEffect, true);
    PlayEffect(startEffect, true);
    if (RevoluteJoint* hinge = FindHinge(body)) hinge->motorSpeed = motorSpeed;
}

void CPinionAbility::BeginLink()
{
    CLinkAbility::BeginLink();
    // The base stops at the first linkable body under the mouse; if that is no gear it is dropped,
    // and no body behind it is tried.
    if (candidate.IsSet() && !GearOf(candidate.Get())) candidate.Reset();
    beltVisible = true;
}

void CPinionAbility::Mirror()
{
    if (!body->enable) return;
    motorSpeed = Signed(motorSpeed, body->mirror != 0);
    // The flipped flag gives the partner's motor its new sign at the partner's next Update.
    if (b2Body* linked = partner.Get()) linked->mirror = linked->mirror ? 0 : 1;
}

void CPinionAbility::Update(float dt)
{
    // Cleared first, so that the early return below leaves the gear reported as still.
    moving = false;
    // Awake every tick, but the engine's own freeze (out of the world box, no proxies) and a fixed gear's static
    // bit stay as they are.
    body->flags = (body->flags & kGearKeptFlags) | kGearAwakeFlags;
    motorSpeed = Signed(motorSpeed, body->mirror != 0);
    b2Body* linked = partner.Revalidate();
    RevoluteJoint* hinge = FindHinge(body);

    b2Body* parent = ValidateWorldBody(body->parentBody);
    // A driven gear on a switched-off conveyor has its motor stopped. The return skips the end of
    // Update, where driven is cleared and lastAngle stored, so the gear stays in this branch while
    // the conveyor is off.
    if (parent && FindBodyAbilityOfType(parent, AbilityKind::Conveyor) && !parent->enable && driven) {
        if (!hinge) return;
        hinge->motorSpeed = 0.0f;
        hinge->enableMotor = 0;
        if (!body->enable) {
            body->angularVelocity = 0.0f;
            body->linearVelocity.SetZero();
        }
        return;
    }

    // Compares with the angle stored by the last full Update: going from 1.0 to 0.9 gives true, a
    // growing or unchanged angle false.
    direction = lastAngle > body->rotation;
    moving = std::fabs(body->angularVelocity) > kGearMovingSpeed ||
             (parent && std::fabs(parent->angularVelocity) > kGearMovingSpeed);
    if (SimulationRunning() && linked && (linked->enable || body->enable)) {
        for (EffectHandle e : {strandEffect, endEffect, startEffect}) {
            SetEffectForward(e, direction);
            UpdateEffect(e, dt);
        }
    }
    // A driven gear is passed over, so its own motor is not set against the motion it is given.
    if (hinge && !driven && std::fabs(body->angularVelocity) < kGearMovingSpeed) {
        hinge->motorSpeed = body->enable ? motorSpeed : 0.0f;
        hinge->enableMotor = body->enable;
    }
    // With both gears on neither copies; each runs on its own motor. The partner's driven flag
    // waits for the partner's next Update, so it does not matter which of the two updates first.
    if (linked && (body->enable || moving) && !linked->enable) {
        if (FindHinge(linked))
            if (CPinionAbility* other = GearOf(linked)) other->driven = true;
        CopyMotion(linked, body);
    }
    driven = false;
    lastAngle = body->rotation;
}

void CPinionAbility::DrawGear()
{
    if (!gearSprite.sprite) return;
    DrawSpriteAtWorld(gearSprite.sprite, body->position.x, body->position.y, -body->rotation, 1.0f, 1.0f);
    DrawSpriteEffect(&gearSprite, body->position.x, body->position.y, -body->rotation, nullptr);
}

void CPinionAbility::DrawBelt()
{
    const b2Vec2 s = body->position;
    b2Body* linked = partner.Get();
    b2Body* offered = candidate.Get();
    // The belt ends at the candidate, else at the partner, else at the mouse.
    b2Body* farEnd = offered ? offered : linked;
    const b2Vec2 e = farEnd ? farEnd->position : MouseWorldPosition();
    const b2Vec2 v = e - s;
    ShowDebugAngle(VectorAngle(v.x, v.y));
    // The strands touch both wheels: a smaller or larger wheel at the far end takes its own width.
    const CPinionAbility* farGear = farEnd ? GearOf(farEnd) : nullptr;
    const BeltStrands runs = OuterBeltStrands(s, beltWidth, e, farGear ? farGear->beltWidth : beltWidth);
    const b2Vec2 upperRun = runs.upper.to - runs.upper.from;
    const b2Vec2 lowerRun = runs.lower.to - runs.lower.from;
    const float upperAngle = VectorAngle(upperRun.x, upperRun.y);
    const float lowerAngle = VectorAngle(lowerRun.x, lowerRun.y);

    const hgeVector aScreen = ScreenPointOf(runs.upper.from);
    DrawEffect(startEffect, aScreen.x, aScreen.y, -upperAngle);

    const float shortening = linked ? kBeltStrandShortening : 0.0f;
    const TextureRect rect = GetEffectFrameRect(strandEffect);
    const b2Vec2 hot = GetEffectHotSpot(strandEffect);
    const float upperLength = runs.upper.length - shortening;
    SetEffectFrameRect(strandEffect, rect.x, rect.y, upperLength, rect.height);
    // One effect serves both strands, its frame resized for each. The upper has its hot spot at
    // the frame's far edge; the lower has it at 0 and is turned half round. At angle 0 and length
    // 100 both pictures cover -100 to 0 from their starting points, the lower one running the
    // other way.
    SetEffectHotSpot(strandEffect, upperLength, hot.y);
    DrawEffect(strandEffect, aScreen.x, aScreen.y, -upperAngle);
    SetEffectFrameRect(strandEffect, rect.x, rect.y, runs.lower.length - shortening, rect.height);
    SetEffectHotSpot(strandEffect, 0.0f, hot.y);
    const hgeVector dScreen = ScreenPointOf(runs.lower.from);
    DrawEffect(strandEffect, dScreen.x, dScreen.y, std::numbers::pi_v<float> - lowerAngle);
    // Frame and hot spot are put back, so a strand's length does not stay behind as the effect's
    // own width.
    SetEffectFrameRect(strandEffect, rect.x, rect.y, rect.width, rect.height);
    SetEffectHotSpot(strandEffect, hot.x, hot.y);

    if (!linked) {
        const hgeVector fScreen = ScreenPointOf(runs.upper.to);
        DrawEffect(endEffect, fScreen.x, fScreen.y, -upperAngle);
    }
}

void CPinionAbility::Render()
{
    CBaseAbility::Render();
    // One belt between two gears linked both ways: the older gear draws it.
    b2Body* other = partner.Get();
    const CPinionAbility* otherGear = other ? GearOf(other) : nullptr;
    // With serials 4 and 9 linked both ways, 4 draws the belt and 9 skips it; a gear whose partner
    // does not point back draws its own.
    const bool drawnByPartner =
        !beltVisible && otherGear && otherGear->partner.Get() == body && other->serial < body->serial;
    if (beltVisible || (other && !drawnByPartner)) {
        DrawBelt();
        DrawGear();
        beltVisible = PinionLinkSource != nullptr && PinionLinkSource == body;
        return;
    }
    DrawGear();
}

void CConveyerAbility::Init()
{
    beltAngle = ParamNumber(param1);
    unusedValue1 = ParamNumber(param2);
    unusedValue2 = ParamNumber(param3);
    beltSign = ParamNumber(param4);
    if (CBodyEntity* entity = GetBodyEntity(body)) entity->animForward = false;
}

void CConveyerAbility::Update(float)
{
    if (body->childBodies.size() < 2) return;
    b2Body* first = ValidateWorldBody(body->childBodies[0]);
    b2Body* second = ValidateWorldBody(body->childBodies[1]);
    CPinionAbility* firstGear = GearOf(first);
    CPinionAbility* secondGear = GearOf(second);
    if (!firstGear || !secondGear) return;
    CBodyEntity* entity = GetBodyEntity(body);

    // The gear that has a partner leads and the other copies it; when both have one, the second
    // child leads.
    b2Body* driver = nullptr;
    if (b2Body* p = secondGear->partner.Get()) {
        driver = p;
        CopyMotion(first, second);
        firstGear->driven = true;
    } else if (b2Body* q = firstGear->partner.Get()) {
        driver = q;
        CopyMotion(second, first);
        secondGear->driven = true;
    }
    CPinionAbility* driverGear = GearOf(driver);
    if (driverGear && entity) entity->animForward = driverGear->lastAngle - body->rotation <= 0.0f;

    body->animateAlways = 0;
    if (driverGear && driverGear->moving) {
        if (FindHinge(body) && entity) entity->animForward = driverGear->direction;
        body->animateAlways = 1;
    }

    if (!SimulationRunning()) return;
    const PhysShape* belt = nullptr;
    for (const PhysShape* s = body->shapeList; s && !belt; s = s->next)
        if (s->categoryBits == kMouthCategoryBits || s->maskBits == kMouthMaskBits) belt = s;
    if (!belt || !ShapeOverlapsOtherBodies(belt, &g_onBelt)) return;
    if (body->enable || (driverGear && driverGear->moving)) {
        const b2Vec2 along = Rotated(b2Vec2(-1.0f, 0.0f), beltAngle + body->rotation);
        const bool forward = entity ? entity->animForward : true;
        // beltSign counts only as zero or not: sign is 1 when the belt runs forward and beltSign
        // is not zero, otherwise -1. With beltAngle and rotation 0, sign 1 moves bodies by
        // kConveyorStep * (-1, 0) and sign -1 by kConveyorStep * (1, 0).
        const float sign = beltSign * (forward ? 1.0f : 0.0f) != 0.0f ? 1.0f : -1.0f;
        // Moved, not pushed: a body asleep on the belt is woken, or once carried past the end it would hang
        // there in the air.
        for (b2Body* b : g_onBelt) {
            if (b->prototype) continue;
            // The step is the same in each Update and is not scaled by the frame time.
            b->SetCenterPose(b->position + kConveyorStep * sign * along, b->rotation);
            b->WakeUp();
        }
    }
    g_onBelt.clear();
}
