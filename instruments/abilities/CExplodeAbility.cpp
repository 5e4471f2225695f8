/*
 * Carries out a detonation and keeps the body until its animation is over. Detonate first collects
 * the victims, then hides the charge, pushes the surroundings through ApplyBlast and lets Finish
 * replace the victims by debris. Update afterwards waits for the animation to end and only then
 * schedules the body's own destruction. Explode is separate: it spawns the effect and changes no
 * state.
 */
#include "CExplodeAbility.h"

#include <cmath>
#include <numbers>

#include "AbilityConstants.h"
#include "AbilitySupport.h"
#include "CBodyEntity.h"
#include "ExplodeLibrary.h"
#include "InstrumentLibrary.h"
#include "OverlapQueries.h"
#include "PhysicsLevelScore.h"
#include "PhysicsWorldHolder.h"
#include "VPolygon.h"
#include "b2Body.h"
#include "b2Shape.h"
#include "b2World.h"

namespace {

// Scratch storage shared by all charges and refilled in each CollectVictims. The body pointers in
// g_shields are good only during that call, since bodies may be gone by the next.
VMPolygon g_shieldBand;
std::vector<b2Body*> g_shields;

bool IsWorldGround(const b2Body* b)
{
    PhysWorld* world = PhysicsWorldHolder::world;
    return b == PhysicsWorldHolder::groundBody || (world && b == world->GetGroundBody());
}

}  // namespace

void CExplodeAbility::Init()
{
    power = param1.empty() ? kDefaultBlastPower : ParamNumber(param1);
    // This radius limits the push alone. Which bodies are destroyed is measured against
    // maxRadiusEffect, so param2 does not change that.
    radius = param2.empty() ? maxRadiusEffect : ParamNumber(param2);
    effect = CreateEffect(param3.c_str());
    PlayEffect(effect, true);
}

void CExplodeAbility::Update(float dt)
{
    if (state != ExplodeState::Exploding) return;
    UpdateEffect(effect, dt);
    PlayEffect(effect, SimulationRunning());
    if (AnimationManager::IsDeclarationPlaying(param3.c_str())) return;
    ScheduleBodyDestroy(body);
    state = ExplodeState::Idle;
}

void CExplodeAbility::Render()
{
    CBaseAbility::Render();
    if (state != ExplodeState::Exploding) return;
    const CBodyEntity* entity = GetBodyEntity(body);
    // Detonate hides the body, and from then on the effect stays at the place of the blast even if
    // the body moves on.
    const hgeVector at = ScreenPointOf(entity && !entity->hidden ? body->position : blastPosition);
    DrawEffect(effect, at.x, at.y, 0.0f);
}

void CExplodeAbility::Explode()
{
    if (state == ExplodeState::Exploding) return;
    const hgeVector at = ScreenPointOf(body->position);
    spawnedEffect = SpawnEffect(param3.c_str(), at.x, at.y, 0.0f);
    RestartSpawnedEffect(spawnedEffect);
}

void CExplodeAbility::Detonate()
{
    state = ExplodeState::Exploding;
    AnimationManager::PlayDeclaration(param3.c_str());
    // Victims are chosen before anything is hidden or pushed. The list holds plain pointers and is
    // used up by Finish within this same call.
    CollectVictims();
    // A charge mounted on a parent with an entity hides it too and pushes once for it, then once
    // more for itself, so the forces add up.
    if (CBodyEntity* parent = GetBodyEntity(body->parentBody)) {
        parent->hidden = true;
        blastPosition = body->position;
        ApplyBlast();
    }
    if (CBodyEntity* own = GetBodyEntity(body)) {
        own->hidden = true;
        blastPosition = body->position;
        ApplyBlast();
    }
    Finish();
}

void CExplodeAbility::CollectVictims()
{
    victims.clear();
    PhysWorld* world = PhysicsWorldHolder::world;
    if (!world) return;
    g_shields.clear();
    // The shields are gathered in a pass of their own, because each candidate below is tested
    // against all of them, wherever they stand in the world's list.
    for (b2Body* b = world->bodyList; b; b = b->next)
        if (!b->prototype && FindBodyAbilityOfType(b, AbilityKind::Shield)) g_shields.push_back(b);

    const b2Vec2 from = body->position;
    for (b2Body* b = world->bodyList; b; b = b->next) {
        CBodyEntity* entity = GetBodyEntity(b);
        if (b == body || !entity || b->prototype || IsWorldGround(b)) continue;
        if (FindAbilityOfType(entity, AbilityKind::AntiBoom) || FindAbilityOfType(entity, AbilityKind::Shield) ||
            FindAbilityOfType(entity, AbilityKind::Dynamit))
            continue;
        const float distance = b2Distance(from, b->position);
        if (distance > maxRadiusEffect) continue;
        BuildWorldBand(g_shieldBand, from, b->position, kShieldBandHalfWidth);
        bool shielded = false;
        for (b2Body* shield : g_shields) {
            for (const PhysShape* s = shield->shapeList; s && !shielded; s = s->next) {
                b2Vec2 hit = from;
                // A shield counts only when it is met nearer than the candidate's centre: for a
                // body 100 away a hit at 60 covers it, one at 120 lies behind it and does not.
                if (ShapeOverlapsPolygon(s, g_shieldBand, &hit, &from) && b2Distance(hit, from) < distance)
                    shielded = true;
            }
            if (shielded) break;
        }
        if (!shielded && b != body->parentBody) victims.push_back(b);
    }
}

void CExplodeAbility::ApplyBlast()
{
    PhysWorld* world = PhysicsWorldHolder::world;
    // A blast of no radius reaches nothing (and never divides by it).
    if (!world || radius <= 0.0f) return;
    const b2Vec2 from = body->position;
    for (b2Body* q = world->bodyList; q; q = q->next) {
        if (q == body || q->prototype) continue;
        const b2Vec2 d = q->position - from;
        const float distance = d.Length();
        if (distance > radius || q == body->parentBody || q->IsSleeping()) continue;
        // This comes to power * (1 - distance / radius). With power 200, radius 50 and distance 10
        // the share is 20 percent and 160 is left before scaling.
        const float amount = (power - power / 100.0f * (distance / radius * 100.0f)) * kBlastForceScale;
        // A body exactly at the centre has no direction, so it gets no push instead of a division
        // by zero.
        const b2Vec2 direction = distance > 0.0f ? (1.0f / distance) * d : b2Vec2(0.0f, 0.0f);
        q->ApplyForce(amount * direction, q->position);
    }
}

void CExplodeAbility::Finish()
{
    for (b2Body* victim : victims) {
        // Bodies mounted on the charge itself are spared here.
        if (victim->parentBody == body) continue;
        ScheduleBodyDestroy(victim);
        // The victim's position and entity are still read after it was scheduled, which relies on
        // its destruction being deferred.
        MakeDebris(victim);
        PhysicsLevelScore::AddBonus(LevelBonusKind::Explosion, nullptr);
    }
    CBodyEntity* own = GetBodyEntity(body);
    if (own && !own->hidden) {
        own->hidden = true;
        blastPosition = body->position;
        PhysicsLevelScore::AddBonus(LevelBonusKind::Explosion, nullptr);
    }
}

void CExplodeAbility::MakeDebris(b2Body* victim)
{
    InstrumentTemplate* pieceTemplate = g_InstrumentLibrary ? g_InstrumentLibrary->FindTemplate(kDebrisTemplate) : nullptr;
    const ExplodeEntry* fragments = ExplodeOfBody(victim);
    // Without the debris template or an entry with sprites the victim simply vanishes.
    if (!pieceTemplate || !fragments || fragments->sprites.empty()) return;
    // One sprite is the centre piece; with a single sprite the ring still has one place.
    const int ring = std::max(1, static_cast<int>(fragments->sprites.size()) - 1);
    // Five sprites give a ring of 4 and a step of a quarter turn. Pieces 1 to 4 then stand at 180,
    // 270, 360 and 450 degrees, four different places.
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(ring);
    const CBodyEntity* victimEntity = GetBodyEntity(victim);
    const b2Vec2 at = victim->position;
    for (size_t i = 0; i < fragments->sprites.size(); ++i) {
        hgeSprite* sprite = fragments->sprites[i];
        if (!sprite) continue;
        b2Body* piece = CreateBodyWithEntity(&pieceTemplate->bodyDef);
        if (!piece) return;
        InstantiateTemplate(pieceTemplate, at.x, at.y, piece);
        if (CBodyEntity* pieceEntity = GetBodyEntity(piece)) {
            pieceEntity->bodySprite = sprite;
            pieceEntity->hasSprites = true;
        }
        b2Vec2 direction = Rotated(b2Vec2(0.0f, 1.0f), static_cast<float>(i + 1) * step);
        // The first piece keeps its offset of length 1 and stays near the centre; the others move
        // out to the victim's settingRadius less the inset.
        if (victimEntity && i != 0) direction *= victimEntity->settingRadius - kDebrisRadiusInset;
        piece->SetCenterPose(at + direction, 0.0f);
        const b2Vec2 away = piece->position - body->position;
        // away is not normalised, so a piece farther from the charge is thrown harder.
        piece->ApplyForce(power * kDebrisForceScale * away, at + away);
    }
}
