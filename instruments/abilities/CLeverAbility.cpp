/*
 * Turns presses on a body's trigger shapes into the enable flag of two body trees, its own and its
 * partner's. In each running step Update polls the triggers for overlaps and checks them against
 * latch, which lets one press act once however many steps it lasts. The partner comes from the
 * inherited link gesture, but EndLink here writes this body's side alone. Rendering picks the look
 * from the body's enable flag.
 */
#include "CLeverAbility.h"

#include <set>

#include "AbilityConstants.h"
#include "AbilitySupport.h"
#include "BodyTreeWalks.h"
#include "CBodyEntity.h"
#include "OverlapQueries.h"
#include "PhysicsLevelScore.h"
#include "b2Body.h"

PhysShape* CLeverAbility::FirstTrigger() const
{
    return FindShapeWithMask(body, kFirstTriggerMask);
}

PhysShape* CLeverAbility::SecondTrigger() const
{
    return FindShapeWithMask(body, kSecondTriggerMask);
}

bool CLeverAbility::IsPressed(const PhysShape* trigger)
{
    return trigger && ShapeOverlapsOtherBodies(trigger, nullptr);
}

void CLeverAbility::SwitchTrees(bool on)
{
    SetBodyTreePowered(body, on);
    if (b2Body* linked = partner.Get()) SetBodyTreePowered(linked, on);
}

void CLeverAbility::Init()
{
    CLinkAbility::Init();
    onSprite.sprite = InstrumentSprite(param1);
    offSprite.sprite = InstrumentSprite(param2);
}

bool CLeverAbility::CanLinkTo(b2Body*)
{
    return true;
}

void CLeverAbility::EndLink()
{
    b2Body* old = partner.Get();
    partner = candidate.Get();
    candidate.Reset();
    if (b2Body* linked = partner.Get()) {
        body->linkedBody = linked;
    } else if (old && FindLinkable(old)) {
        body->linkedBody = nullptr;
    }
}

void CLeverAbility::Update(float dt)
{
    CLinkAbility::Update(dt);
    if (!SimulationRunning()) return;
    const PhysShape* first = FirstTrigger();
    if (!first) return;
    const PhysShape* second = SecondTrigger();
    // The first trigger wins: while it is pressed the second is not looked at, so pressing both
    // never switches on.
    if (IsPressed(first)) {
        if (latch) return;
        PlayAbilitySound(kLeverSound);
        PhysicsLevelScore::AddBonus(LevelBonusKind::Switch, nullptr);
        SwitchTrees(false);
        latch = true;
        return;
    }
    if (!second) return;
    // Reached with the first trigger free, so latch clears only in a step where neither is
    // pressed; going straight from one trigger to the other does nothing.
    if (!IsPressed(second)) {
        latch = false;
        return;
    }
    if (latch) return;
    PlayAbilitySound(kLeverSound);
    PhysicsLevelScore::AddBonus(LevelBonusKind::Switch, nullptr);
    SwitchTrees(true);
    latch = true;
}

void CLeverAbility::DrawLook(CSpriteEffect& look, float dx, float dy)
{
    if (look.sprite) {
        const b2Vec2 at = GetPointAt(dx, dy);
        DrawSpriteEffect(&look, at.x, at.y, -body->rotation, nullptr);
    }
    if (CBodyEntity* entity = GetBodyEntity(body)) entity->RenderBody(true);
}

void CLeverAbility::Render()
{
    CBaseAbility::Render();
    DrawLook(body->enable ? onSprite : offSprite, DX, DY);
}

void CSwitcherAbility::Init()
{
    CLeverAbility::Init();
    pressDepth = ParamNumber(param2);
}

void CSwitcherAbility::Update(float dt)
{
    CLinkAbility::Update(dt);
    if (!SimulationRunning()) return;
    if (const PhysShape* first = FirstTrigger()) {
        if (IsPressed(first)) {
            if (!latch) {
                if (!body->enable) {
                    PhysicsLevelScore::AddBonus(LevelBonusKind::Switch, nullptr);
                    SwitchTrees(true);
                } else {
                    timed = true;
                    // Another press during the delay starts it afresh, since the release between
                    // the two cleared latch.
                    releaseTimer = kSwitchReleaseDelay;
                }
                latch = true;
            }
        } else {
            latch = false;
        }
    }
    if (!timed) return;
    if (releaseTimer <= 0.0f) {
        if (IsPressed(FirstTrigger())) {
            // Still held when the delay is over: the timer stays at or below zero, so each
            // following step tests the trigger again and the first one that finds it free switches
            // off.
            releaseTimer = -dt;
            return;
        }
        SwitchTrees(false);
        PhysicsLevelScore::AddBonus(LevelBonusKind::Switch, nullptr);
        timed = false;
    }
    releaseTimer -= dt;
}

void CSwitcherAbility::Render()
{
    CBaseAbility::Render();
    DrawLook(onSprite, DX, body->enable ? DY + pressDepth : DY);
}
