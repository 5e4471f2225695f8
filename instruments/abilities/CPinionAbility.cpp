#include "CPinionAbility.h"

#include <cmath>
#include <numbers>
#include <set>

#include "AbilityConstants.h"
#include "AbilitySupport.h"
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
    if (candidate.IsSet() && !GearOf(candidate.Get())) candidate.Reset();
    beltVisible = true;
}

void CPinionAbility::Mirror()
{
    if (!body->enable) return;
    motorSpeed = Signed(motorSpeed, body->mirror != 0);
    if (b2Body* linked = partner.Get()) linked->mirror = linked->mirror ? 0 : 1;
}

void CPinionAbility::Update(float dt)
{
    moving = false;
    body->flags = kGearAwakeFlags;
    motorSpeed = Signed(motorSpeed, body->mirror != 0);
    b2Body* linked = partner.Revalidate();
    RevoluteJoint* hinge = FindHinge(body);

    b2Body* parent = ValidateWorldBody(body->parentBody);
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

    direction = lastAngle > body->rotation;
    moving = std::fabs(body->angularVelocity) > kGearMovingSpeed ||
             (parent && std::fabs(parent->angularVelocity) > kGearMovingSpeed);
    if (SimulationRunning() && linked && (linked->enable || body->enable)) {
        for (EffectHandle e : {strandEffect, endEffect, startEffect}) {
            SetEffectForward(e, direction);
            UpdateEffect(e, dt);
        }
    }
    if (hinge && !driven && std::fabs(body->angularVelocity) < kGearMovingSpeed) {
        hinge->motorSpeed = body->enable ? motorSpeed : 0.0f;
        hinge->enableMotor = body->enable;
    }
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
    const b2Vec2 e = offered ? offered->position : linked ? linked->position : MouseWorldPosition();
    const b2Vec2 v = e - s;
    const float angle = VectorAngle(v.x, v.y);
    const float length = v.Length();
    const b2Vec2 a = s + Rotated(b2Vec2(0.0f, beltWidth), angle);
    const b2Vec2 d = s + Rotated(b2Vec2(0.0f, -beltWidth), angle);
    const b2Vec2 f = e + Rotated(b2Vec2(0.0f, beltWidth), angle);
    ShowDebugAngle(angle);

    const hgeVector aScreen = ScreenPointOf(a);
    DrawEffect(startEffect, aScreen.x, aScreen.y, -angle);

    const float strand = linked ? length - kBeltStrandShortening : length;
    const TextureRect rect = GetEffectFrameRect(strandEffect);
    const b2Vec2 hot = GetEffectHotSpot(strandEffect);
    SetEffectFrameRect(strandEffect, rect.x, rect.y, strand, rect.height);
    SetEffectHotSpot(strandEffect, strand, hot.y);
    DrawEffect(strandEffect, aScreen.x, aScreen.y, -angle);
    SetEffectHotSpot(strandEffect, 0.0f, hot.y);
    const hgeVector dScreen = ScreenPointOf(d);
    DrawEffect(strandEffect, dScreen.x, dScreen.y, std::numbers::pi_v<float> - angle);
    SetEffectFrameRect(strandEffect, rect.x, rect.y, rect.width, rect.height);
    SetEffectHotSpot(strandEffect, hot.x, hot.y);

    if (!linked) {
        const hgeVector fScreen = ScreenPointOf(f);
        DrawEffect(endEffect, fScreen.x, fScreen.y, -angle);
    }
}

void CPinionAbility::Render()
{
    CBaseAbility::Render();
    // One belt between two gears linked both ways: the older gear draws it.
    b2Body* other = partner.Get();
    const CPinionAbility* otherGear = other ? GearOf(other) : nullptr;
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
        const float sign = beltSign * (forward ? 1.0f : 0.0f) != 0.0f ? 1.0f : -1.0f;
        // Moved, not pushed: a body asleep on the belt is woken, or once carried past the end it would hang
        // there in the air.
        for (b2Body* b : g_onBelt) {
            if (b->prototype) continue;
            b->SetCenterPose(b->position + kConveyorStep * sign * along, b->rotation);
            b->WakeUp();
        }
    }
    g_onBelt.clear();
}
