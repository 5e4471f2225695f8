/*
 * Runs the beam weapons: a self-aiming laser, one that fires on a timer, and the mirror that sends
 * beams on. Trace finds the nearest body in the beam and picks an aim; Aim and Update lead through
 * turning, firing and cooling down, and LandShot destroys what was hit. ResolveMirrors hands a
 * beam to the mirror it meets, whose own Update traces, passes on and shoots from there with the
 * inherited methods. hits, beamLength and state are the data these steps share, so their order
 * matters.
 */
#include "CLazerAbility.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "AbilityConstants.h"
#include "AbilitySupport.h"
#include "CBodyEntity.h"
#include "EngineGlobal.h"
#include "Motion.h"
#include "OverlapQueries.h"
#include "ParticleSystem.h"
#include "PhysicsDrawing.h"
#include "PhysicsLevelScore.h"
#include "PhysicsWorldHolder.h"
#include "SpriteDrawQueue.h"
#include "TextHelpers.h"
#include "ToolManager.h"
#include "VPolygon.h"
#include "b2Body.h"
#include "b2Shape.h"
#include "b2World.h"
#include "hgeSprite.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// One polygon serves every laser. BeamBand returns a reference to it, which holds its shape only
// until the next call for any of them.
VMPolygon g_beamBand;

float FrameTime()
{
    return g_Hge ? g_Hge->Timer_GetDelta() : 0.0f;
}

bool HasKind(b2Body* b, int kind)
{
    return FindBodyAbilityOfType(b, kind) != nullptr;
}

}  // namespace

CLazerAbility::CLazerAbility() : beamLength(kLaserBeamStartLength), fireDelay(kLaserFireDelay)
{
}

CLazerAbility::~CLazerAbility()
{
    ReleaseAbilityParticles(particles);
}

void CLazerAbility::Init()
{
    if (!param3.empty()) cooldown = ParamNumber(param3);
    float a = WrapAngle(body->rotation);
    // Aims below the horizon are not held: the laser turns up from there.
    if (a > 0.0f && a < kPi) a = 0.0f;
    char written[64];
    // The aim takes the way through param4, so the parameter afterwards holds the start angle as
    // text and its earlier value is lost.
    std::snprintf(written, sizeof(written), "%f", a);
    param4 = written;
    currentAngle = targetAngle = ParamNumber(param4);
    // Only the target keeps the corrected angle; the current angle starts at the body's real
    // rotation.
    currentAngle = body->rotation;
    beamSprite = InstrumentSprite(param2);
    body->fixedAngle = 1;
    particles = MakeAbilityParticles(param5, this);
    if (!param6.empty()) autoAim = ParamInteger(param6) != 0;
}

b2Vec2 CLazerAbility::GetBeamOrigin()
{
    const float width = beamSprite ? beamSprite->GetWidth() : 0.0f;
    return body->position + Rotated(b2Vec2(DX + width, DY), Theta());
}

b2Vec2 CLazerAbility::GetBeamPoint(float distance)
{
    // The beam runs along the local negative x axis: at a Theta of 0 a distance of 10 lies 10 to
    // the left of the origin. GetBeamOrigin is virtual, so for a mirror the same sum starts at the
    // point where the beam struck.
    return GetBeamOrigin() + Rotated(b2Vec2(-distance, 0.0f), Theta());
}

bool CLazerAbility::SetTargetAngle(float angle)
{
    targetAngle = WrapAngle(angle);
    state = LaserState::Turning;
    return false;
}

void CLazerAbility::Rotate(float angle)
{
    if (b2Body* parent = ValidateWorldBody(body->parentBody)) RotateBodyBy(parent, angle);
    RotateBodyBy(body, -angle);
    // Both angles take the new rotation, so no leftover turn pulls the laser back.
    currentAngle = targetAngle = body->rotation;
}

void CLazerAbility::Mirror()
{
    currentAngle = WrapAngle(currentAngle + kPi);
    if (autoAim) {
        body->SetCenterPose(body->position, angleOffset + currentAngle);
        body->rotation0 = angleOffset + currentAngle;
    } else {
        body->SetCenterPose(body->position, body->rotation + kPi);
    }
}

void CLazerAbility::ApplyAngle()
{
    // A mounted laser follows its parent's rotation; without a valid parent the last offset stays.
    if (b2Body* parent = ValidateWorldBody(body->parentBody)) angleOffset = WrapAngle(parent->rotation);
    // The angular velocity is left alone: the body never turns by the solver, and a spin would only disturb its
    // contacts.
    body->SetCenterPose(body->position, Theta());
    body->rotation0 = Theta();
}

VMPolygon& CLazerAbility::BeamBand(float halfWidth)
{
    return BuildWorldBand(g_beamBand, GetBeamOrigin(), GetBeamPoint(kBeamTraceLength), halfWidth);
}

bool CLazerAbility::CanTrace() const
{
    return SimulationRunning() && body->enable;
}

bool CLazerAbility::Trace()
{
    // When tracing is not possible, hits and beamLength keep their last values, so a caller must
    // not take false to mean that hits is empty.
    if (!CanTrace()) return false;
    const VMPolygon& band = BeamBand(kBeamHalfWidth);
    const b2Vec2 origin = GetBeamOrigin();
    hits.clear();
    candidates.clear();
    float best = kLaserNoHit;
    beamLength = kBeamUnblockedLength;
    bool hit = false;
    for (b2Body* b = PhysicsWorldHolder::world ? PhysicsWorldHolder::world->bodyList : nullptr; b; b = b->next) {
        const CBodyEntity* entity = GetBodyEntity(b);
        if (b == body || !entity || entity->materialId == -1 || entity->hidden || b->prototype) continue;
        b2Vec2 d = b->position - body->position;
        d.MakeUnit();
        // The angle is measured from the direction to the left, which is also where a beam with a
        // Theta of 0 points.
        const float bodyAngle = SignedAngleBetween(b2Vec2(-1.0f, 0.0f), d);
        for (const PhysShape* s = b->shapeList; s; s = s->next) {
            b2Vec2 point = origin;
            if (!ShapeOverlapsPolygon(s, band, &point, &origin)) continue;
            const float distance = b2Distance(point, origin);
            // Only a nearer point replaces the hit, so hits holds one entry at most: the nearest
            // body. Of two at equal distance the first in the list stays.
            if (distance >= best) continue;
            best = distance;
            beamLength = distance;
            hits.assign(1, BeamHit{distance, point, bodyAngle, b, 0.0f});
            hit = true;
        }
        // Every body that passed the filter is a candidate for aiming, whether the beam touches it
        // or not. The relative angle takes the mount's rotation out.
        candidates.push_back(BeamHit{0.0f, b2Vec2(0.0f, 0.0f), bodyAngle, b, WrapAngle(bodyAngle - angleOffset)});
    }
    if (!candidates.empty()) {
        float bestAngle = kAutoAimNoAngle;
        const BeamHit* above = nullptr;
        const BeamHit* below = nullptr;
        for (const BeamHit& c : candidates) {
            if (HasKind(c.body.Raw(), AbilityKind::Lazer) || c.bodyAngle >= bestAngle) continue;
            // Among the candidates from half a turn upwards the one with the smallest bodyAngle
            // wins. The others never lower bestAngle, so below is simply the last one seen that
            // passed the test.
            if (c.relativeAngle >= kPi) {
                above = &c;
                bestAngle = c.bodyAngle;
            } else {
                below = &c;
            }
        }
        if (above) {
            targetAngle = above->relativeAngle;
        } else if (below) {
            // A body on the lower side is not aimed at directly; the laser goes to the nearer end
            // of its range. A relative angle of 0.5 gives 0 and one of 2.0 gives half a turn,
            // while exactly a quarter turn leaves the target alone.
            if (below->relativeAngle > 0.0f && below->relativeAngle < kPi / 2.0f)
                targetAngle = 0.0f;
            else if (below->relativeAngle > kPi / 2.0f && below->relativeAngle < kPi)
                targetAngle = kPi;
        }
    }
    // Without auto aim the target is set back to the current angle in each trace, so the turn that
    // follows has no distance to cover.
    if (!autoAim) targetAngle = currentAngle;
    return hit;
}

bool CLazerAbility::ResolveMirrors()
{
    const BeamHit* mirrorHit = nullptr;
    // A mirror farther off than this reach is not resolved and stays in hits as an ordinary body.
    float nearest = kMirrorHitReach;
    for (const BeamHit& h : hits)
        if (h.distance < nearest && HasKind(h.body.Raw(), AbilityKind::Mirror)) {
            nearest = h.distance;
            mirrorHit = &h;
        }
    if (!mirrorHit) return false;
    const bool fromMirror = HasKind(body, AbilityKind::Mirror);
    CMirrorAbility::IncomingBeam beam;
    beam.angle = currentAngle;
    beam.point = mirrorHit->point;
    // The mirror reads the sender's state through this pointer, so it may do so only while
    // sourceBody is still alive; IsStale checks that first.
    beam.sourceState = &state;
    beam.sourceBody = body;
    // A beam straight from a laser keeps age 0 and lasts as long as the laser fires. One passed on
    // by a mirror starts at 1 and runs out by age.
    beam.age = fromMirror ? 1 : 0;
    // mirrorHit points into hits, and the erasing below would leave it dangling, so what is needed
    // later is copied first.
    b2Body* mirrorBody = mirrorHit->body.Raw();
    const float mirrorDistance = mirrorHit->distance;

    bool removed = false;
    for (auto it = hits.begin(); it != hits.end();) {
        b2Body* b = it->body.Raw();
        const bool keep = it->distance <= mirrorDistance && !HasKind(b, AbilityKind::Mirror);
        if (keep || HasKind(b, AbilityKind::Lazer) || !GetBodyEntity(b)) {
            ++it;
        } else {
            // The mirror itself and whatever lies beyond it leave the list, so that Shoot does not
            // destroy them.
            it = hits.erase(it);
            removed = true;
        }
    }
    beamLength = mirrorDistance;
    // A laser that is cooling down still traces, but passes no beam on.
    if (state != LaserState::CoolingDown && (removed || fromMirror))
        if (auto* mirror = dynamic_cast<CMirrorAbility*>(FindBodyAbilityOfType(mirrorBody, AbilityKind::Mirror)))
            mirror->ReceiveBeam(beam);
    return !removed;
}

void CLazerAbility::TurnTowardTarget()
{
    TurnAngleToward(&currentAngle, &targetAngle, kLaserTurnSpeed);
}

// Returns true only when the trace met nothing, which tells Update that the new angle may be
// applied. While cooling down it traces and turns the same way but leaves state and timer alone.
bool CLazerAbility::Aim(bool coolingDown)
{
    const bool hit = Trace();
    if (hit) {
        const bool hold = ResolveMirrors();
        // When a mirror took the beam, hits can be empty here and the laser still has to fire; the
        // false from ResolveMirrors says so.
        if (!hits.empty() || !hold) {
            if (!coolingDown) {
                timer = 0.0f;
                state = LaserState::Firing;
                firingUpdates = 0;
            }
            return false;
        }
    }
    // A false from the turn means that there is nothing left to turn.
    if (!TurnAngleToward(&currentAngle, &targetAngle, kLaserTurnSpeed) && !coolingDown)
        state = LaserState::TargetReached;
    return !hit;
}

void CLazerAbility::Update(float dt)
{
    if (!SimulationRunning() || !body->enable) return;
    switch (state) {
    case LaserState::Aiming:
    case LaserState::Turning:
        if (Aim(false)) ApplyAngle();
        break;
    case LaserState::TargetReached:
        state = LaserState::Aiming;
        ApplyAngle();
        break;
    case LaserState::Firing:
        if (particles) particles->Update(dt);
        // firingUpdates lets the touch on the targets and the sound happen once per shot, although
        // this state lasts many steps.
        if (firingUpdates == 0) {
            PlayAbilitySound(kLaserShotSound);
            for (const BeamHit& h : hits)
                if (b2Body* target = h.body.Get()) ExplodeBodyAbilities(target, this);
        }
        // No new trace is made while firing, so the shot lands on what Aim found. With a fireDelay
        // of 0.5 and steps of 0.25 the timer reads 0, 0.25 and 0.5, and the third firing step
        // lands it.
        if (timer >= fireDelay) LandShot(LaserState::CoolingDown);
        ++firingUpdates;
        timer += dt;
        ApplyAngle();
        break;
    case LaserState::CoolingDown:
        // The result is ignored: the laser goes on following its target during the pause, and the
        // angle is applied in any case.
        Aim(true);
        if (timer >= cooldown) {
            state = LaserState::Aiming;
            timer = 0.0f;
        }
        timer += dt;
        ApplyAngle();
        break;
    default:
        break;
    }
}

int CLazerAbility::Shoot()
{
    int shot = 0;
    for (const BeamHit& h : hits) {
        b2Body* target = h.body.Get();
        // A body already on its way out is not shot again: one shot, one bonus.
        if (!target || IsScheduledForDestroy(target)) continue;
        const hgeVector at = ScreenPointOf(h.point);
        const AnimationKey spawned = SpawnEffect(param10.c_str(), at.x, at.y, 0.0f);
        // A chain link goes without the explosion sound and without the restart of the effect.
        if (!HasKind(target, AbilityKind::Chain)) {
            PlayAbilitySound(kExplosionSound);
            RestartSpawnedEffect(spawned);
        }
        PhysicsLevelScore::AddBonus(LevelBonusKind::Laser, nullptr);
        ScheduleBodyDestroy(target);
        ++shot;
    }
    // One blast per shot, however many bodies it took, and none for a shot that met nothing.
    if (shot > 0) Blast();
    return shot;
}

void CLazerAbility::LandShot(int nextState)
{
    const int shot = Shoot();
    if (g_Hge) g_Hge->System_Trace("laser-shot", FormatString("%s %d", body->typeName.c_str(), shot));
    // The timer starts from zero for the next state. The timed laser passes Aiming here, as it has
    // no cooling state of its own.
    timer = 0.0f;
    state = nextState;
    if (CBodyEntity* entity = GetBodyEntity(body)) entity->BuildRenderBlocks();
    PlayAbilitySound(kLaserCanonSound);
}

void CLazerAbility::Blast()
{
    PhysWorld* world = PhysicsWorldHolder::world;
    if (!world) return;
    // With no hit the push starts from the body itself, which is what a mirror struck from behind
    // may need.
    const b2Vec2 centre = hits.empty() ? body->position : hits.front().point;
    for (b2Body* b = world->bodyList; b; b = b->next) {
        if (b == body || b == body->parentBody || b->prototype) continue;
        const b2Vec2 d = b->position - centre;
        const float distance = d.Length();
        if (distance > kLaserBlastReach || b->IsSleeping()) continue;
        // The push falls by a fixed amount per unit of distance. Bodies asleep or out of reach
        // were left out above.
        const float amount = (kLaserBlastBase - kLaserBlastFalloff * distance) * kBlastForceScale;
        const b2Vec2 direction = distance > 0.0f ? (1.0f / distance) * d : b2Vec2(0.0f, 0.0f);
        b->ApplyForce(amount * direction, b->position);
    }
}

void CLazerAbility::DrawBeam()
{
    if (beamSprite) {
        float tx = 0, ty = 0, tw = 0, th = 0;
        beamSprite->GetTextureRect(&tx, &ty, &tw, &th);
        const b2Vec2 at = GetBeamPoint(beamLength);
        // The texture rectangle's width is replaced by beamLength, so the strip is as long as the
        // beam. It is placed at the far end because the beam runs towards local negative x.
        SpriteDrawQueue::QueueSprite(beamSprite, at.x, at.y, -Theta(), 1.0f, 0.0f, 0xFFFFFFFF, tx, ty, beamLength, th);
    }
    if (!particles) return;
    const hgeVector end = ScreenPointOf(GetBeamPoint(beamLength));
    particles->MoveTo(end.x, end.y, true);
    particles->Update(FrameTime());
    SpriteDrawQueue::QueueParticle(particles);
}

void CLazerAbility::Render()
{
    CBaseAbility::Render();
    if (state == LaserState::Firing) DrawBeam();
    if (PhysicsWorldHolder::debugDraw) DrawWorldPolygonOutline(BeamBand(kBeamDebugHalfWidth), kBeamOutlineColour);
}

void CLazerTimerAbility::Init()
{
    CLazerAbility::Init();
    effect = CreateEffect(param7.c_str());
    effectX = ParamNumber(param8);
    effectY = ParamNumber(param9);
    PlayEffect(effect, true);
}

void CLazerTimerAbility::Update(float dt)
{
    if (!SimulationRunning()) return;
    UpdateEffect(effect, dt);
    elapsed += dt;
    // Tracing in every step, also while firing, means that the shot lands on what stands in the
    // beam at that moment.
    Trace();
    if (!MoveToward(&elapsed, &cooldown, 1.0f)) {
        elapsed = 0.0f;
        // A countdown that ends during a shot starts over but does not begin a second shot.
        if (state != LaserState::Firing) {
            state = LaserState::Firing;
            if (hits.empty()) beamLength = kBeamUnblockedLength;
            PlayAbilitySound(kLaserShotSound);
        }
    }
    if (state == LaserState::Firing) {
        if (timer >= fireDelay) LandShot(LaserState::Aiming);
        timer += dt;
        ApplyAngle();
        return;
    }
    TurnTowardTarget();
    ApplyAngle();
}

void CLazerTimerAbility::Render()
{
    CLazerAbility::Render();
    // Held at its beginning during the shot, the effect runs from the start once the shot is over.
    if (state == LaserState::Firing) RewindEffect(effect);
    const hgeVector at = ScreenPointOf(GetPointAt(effectX, effectY));
    DrawEffect(effect, at.x, at.y, 0.0f);
}

// The base Init is not called: a mirror keeps its body's rotation and takes its angles from the
// beams it receives.
void CMirrorAbility::Init()
{
    beamSprite = InstrumentSprite(param2);
    hitCount = 0;
    particles = MakeAbilityParticles(param5, this);
}

bool CMirrorAbility::SetTargetAngle(float)
{
    return true;
}

b2Vec2 CMirrorAbility::GetBeamOrigin()
{
    return beamOrigin;
}

bool CMirrorAbility::IsStale(const IncomingBeam& beam) const
{
    // Mirrored beams end by age, direct ones when their sender stops firing or is gone.
    if (!beam.sourceBody.IsSet() || beam.age >= 2) return true;
    // The sender's state is read only while its body, and with it the sender, is alive.
    if (!beam.sourceBody.Get()) return true;
    return !beam.sourceState || *beam.sourceState != LaserState::Firing;
}

void CMirrorAbility::Update(float dt)
{
    if (state == LaserState::Firing) {
        Trace();
        beamLength = kMirrorBeamLength;
        if (particles) particles->Update(dt);
    }
    // By index over the beams there now: only another mirror's reflection adds to the list, never this
    // mirror's own trace (it leaves its own body out).
    const size_t count = incoming.size();
    for (size_t i = 0; i < count; ++i) {
        // The inherited tracing works on one origin and one angle, so each beam loads its own
        // before Trace is called.
        beamOrigin = incoming[i].point;
        currentAngle = incoming[i].angle;
        // Stopped or switched off, the hits of an earlier trace stay: they are not shot again.
        if (!CanTrace()) continue;
        // ResolveMirrors has to come before Shoot: it takes a further mirror out of hits, which
        // would otherwise be destroyed instead of passing the beam on.
        if (Trace()) ResolveMirrors();
        // A mirror has no fire delay; what its beam meets is shot in the same step.
        Shoot();
    }
    for (auto it = incoming.begin(); it != incoming.end(); ++it) {
        if (IsStale(*it)) {
            // Erasing ends the walk, since the iterator is no longer valid, so one stale beam goes
            // per step.
            incoming.erase(it);
            break;
        }
    }
    for (IncomingBeam& beam : incoming)
        if (beam.age > 0) ++beam.age;
}

void CMirrorAbility::ReceiveBeam(const IncomingBeam& beam)
{
    int fromSource = 0;
    for (const IncomingBeam& b : incoming)
        if (b.sourceBody.Raw() == beam.sourceBody.Raw()) ++fromSource;
    // At most two beams per sender are held, so mirrors facing each other cannot fill their lists
    // without end.
    if (fromSource >= 2) return;
    beamOrigin = beam.point;
    const float m = WrapAngle(body->rotation);
    // The beam is reflected about the mirror's facing, as 2 * m + 180 degrees less the beam's
    // angle: a mirror at 0 sends a beam of 170 degrees out at 10.
    const float out = WrapAngle(m + kPi - WrapAngle(beam.angle - m));
    const b2Vec2 facing = Rotated(b2Vec2(-1.0f, 0.0f), m);
    const b2Vec2 arriving = Rotated(b2Vec2(-1.0f, 0.0f), beam.angle);
    const float a = SignedAngleBetween(facing, arriving);
    // An angle between a quarter and three quarters of a turn means that the beam runs against the
    // facing and strikes the front. From behind, the mirror is destroyed instead.
    if (a >= kPi / 2.0f && a <= 3.0f * kPi / 2.0f) {
        targetAngle = currentAngle = out;
        hitPoint = beam.point;
        IncomingBeam reflected = beam;
        reflected.angle = out;
        incoming.push_back(reflected);
        ++hitCount;
        state = LaserState::Firing;
        return;
    }
    ScheduleBodyDestroy(body);
    const hgeVector at = ScreenPointOf(beam.point);
    RestartSpawnedEffect(SpawnEffect(param10.c_str(), at.x, at.y, 0.0f));
    Blast();
}

void CMirrorAbility::Render()
{
    CBaseAbility::Render();
    for (const IncomingBeam& beam : incoming) {
        beamOrigin = beam.point;
        // Each beam is drawn by the base Render after its origin and angle were loaded. Update
        // loads them again before it uses them for a beam.
        currentAngle = beam.angle;
        hitPoint = beam.point;
        CLazerAbility::Render();
        if (particles) {
            const hgeVector at = ScreenPointOf(hitPoint);
            particles->MoveTo(at.x, at.y, true);
        }
    }
}
