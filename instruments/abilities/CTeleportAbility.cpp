/*
 * Passes bodies between linked teleports by way of a timed list, transit, that each end keeps for
 * itself. The entrance enters what overlaps its mouth, fades it out and calls ReceiveBody when the
 * time is used up; the exit then places the body, enters it in its own list and fades it in. The
 * black hole runs the same entrance loop but its ReceiveBody schedules destruction. Entries are
 * keyed by pointer and carry a serial, so LiveBody has to confirm a body before it is touched. The
 * link gestures set linkState, and the entrance swallows only while that is Linked.
 */
#include "CTeleportAbility.h"

#include <cmath>
#include <set>

#include "AbilityConstants.h"
#include "AbilitySupport.h"
#include "CBodyEntity.h"
#include "EngineGlobal.h"
#include "Motion.h"
#include "OverlapQueries.h"
#include "ParticleSystem.h"
#include "PhysicsWorldHolder.h"
#include "SpriteDrawQueue.h"
#include "b2Body.h"
#include "b2World.h"
#include "hgeSprite.h"

namespace {

// Reused between steps: the teleports run every step.
std::set<b2Body*> g_found;
// Bodies whose fade-out ended in the current step; they are handed on after the walk over transit,
// not during it.
std::vector<b2Body*> g_finished;

// Replaces the top byte and keeps the other three, clamping alpha first: 0xFF123456 with 128 gives
// 0x80123456, and 300 counts as 255.
DWORD WithAlpha(DWORD colour, int alpha)
{
    alpha = alpha < 0 ? 0 : alpha > 255 ? 255 : alpha;
    return (static_cast<DWORD>(alpha) << 24) | (colour & 0x00FFFFFFu);
}

int AlphaOf(DWORD colour)
{
    return static_cast<int>(colour >> 24);
}

float FrameTime()
{
    return g_Hge ? g_Hge->Timer_GetDelta() : 0.0f;
}

}  // namespace

CBaseTeleportAbility::~CBaseTeleportAbility()
{
    ReleaseAbilityParticles(particles);
}

void CBaseTeleportAbility::Init()
{
    CLinkAbility::Init();
    transitTime = ParamNumber(param1);
    particles = MakeAbilityParticles(param2, this);
    highlightSprite = InstrumentSprite(param3);
    if (highlightSprite) StartWinking(highlight, highlightSprite, kHighlightLowAlpha);
    // A partner that is already set when Init runs makes the teleport start as linked, without a
    // gesture.
    if (partner.IsSet()) linkState = TeleportLinkState::Linked;
    line.sprite = InstrumentSprite(kTeleportLineSprite);
}

// The pointer is validated against the world before its serial is read, since the body behind it
// may be gone. A differing serial means another body now has that address, and gives null too.
b2Body* CBaseTeleportAbility::LiveBody(b2Body* b, const Passage& passage)
{
    b2Body* live = ValidateWorldBody(b);
    return live && BodySerial(live) == passage.serial ? live : nullptr;
}

// Entering a body that is already listed overwrites its entry, so its passage starts over with the
// new time and serial.
void CBaseTeleportAbility::AddToTransit(b2Body* b, float seconds)
{
    transit[b] = Passage{seconds, BodySerial(b)};
}

bool CBaseTeleportAbility::InTransit(b2Body* b) const
{
    const auto it = transit.find(b);
    return it != transit.end() && LiveBody(b, it->second);
}

float CBaseTeleportAbility::RemainingShare(const Passage& passage) const
{
    // A passage of no time is over at once; the share never divides by it.
    return transitTime > 0.0f ? passage.remaining / transitTime : 0.0f;
}

// Alpha follows the share of time left. With a transitTime of 2 and 0.5 remaining the share is
// 0.25 and gone is 63.75, so a body fading out gets alpha 63 and one fading in gets 191.
b2Body* CBaseTeleportAbility::AdvancePassage(std::pair<b2Body* const, Passage>& entry, float dt, bool fadingIn)
{
    b2Body* live = LiveBody(entry.first, entry.second);
    if (!live) return nullptr;
    Passage& passage = entry.second;
    // Clamped at zero so that the callers can test for the end of the passage with an exact
    // comparison to 0.0f.
    passage.remaining = std::max(0.0f, passage.remaining - dt);
    const float gone = RemainingShare(passage) * 100.0f * 2.55f;
    if (CBodyEntity* entity = GetBodyEntity(live))
        entity->colour = WithAlpha(entity->colour, static_cast<int>(fadingIn ? 255.0f - gone : gone));
    return live;
}

void CBaseTeleportAbility::Update(float dt)
{
    CLinkAbility::Update(dt);
    if (SimulationRunning() && body->enable && particles) {
        // The one particle system advances once for each body in the first half of its passage:
        // with a transitTime of 2, an entry with 1.5 remaining counts and one with 0.5 does not.
        for (const auto& [b, passage] : transit)
            if (std::fabs(passage.remaining) > transitTime / 2.0f) particles->Update(dt);
    }
    highlight.Update(dt);
}

void CBaseTeleportAbility::BeginLink()
{
    CLinkAbility::BeginLink();
    linkState = TeleportLinkState::Linking;
}

void CBaseTeleportAbility::EndLink()
{
    CLinkAbility::EndLink();
    linkState = TeleportLinkState::Linked;
}

void CBaseTeleportAbility::RestoreLink()
{
    CLinkAbility::RestoreLink();
    // Derived from the partner after the base call, so a link that could not be restored leaves
    // the teleport Unlinked.
    linkState = partner.IsSet() ? TeleportLinkState::Linked : TeleportLinkState::Unlinked;
}

void CBaseTeleportAbility::CancelLink()
{
    linkState = TeleportLinkState::Unlinked;
}

// One particle system serves all entries and is moved to each live body in turn. Fading out, the
// particles share the body's alpha; fading in, they take the complement, so a body at 63 gets
// particles at 192 and they vanish as it appears.
void CBaseTeleportAbility::DrawTransitParticles(bool fadingIn)
{
    if (!particles) return;
    for (const auto& [b, passage] : transit) {
        b2Body* live = LiveBody(b, passage);
        if (!live) continue;
        const hgeVector at = ScreenPointOf(live->position);
        particles->MoveTo(at.x, at.y);
        particles->Update(FrameTime());
        const CBodyEntity* entity = GetBodyEntity(live);
        int alpha;
        if (fadingIn)
            alpha = entity ? 255 - AlphaOf(entity->colour) : 0;
        else
            alpha = entity ? AlphaOf(entity->colour) : 255;
        SpriteDrawQueue::QueueParticle(particles, alpha);
    }
}

void CInTeleportAbility::BeginLink()
{
    CBaseTeleportAbility::BeginLink();
    // Only a body with an exit on it may stay the candidate; the points collected next are where
    // Render blinks the highlight during the gesture.
    if (candidate.IsSet() && !FindBodyAbilityOfType(candidate.Get(), AbilityKind::OutTeleport)) candidate.Reset();
    CollectAbilityPoints(AbilityKind::OutTeleport, &exitPoints);
}

void CInTeleportAbility::EndLink()
{
    CBaseTeleportAbility::EndLink();
    b2Body* linked = partner.Get();
    auto* exit = dynamic_cast<CLinkAbility*>(FindBodyAbilityOfType(linked, AbilityKind::OutTeleport));
    if (!exit) {
        partner.Reset();
        return;
    }
    // The link is written on both sides, so the exit's own partner check finds this entrance.
    exit->partner = body;
    // What is still passing stays where it is.
    transit.clear();
}

void CInTeleportAbility::Update(float dt)
{
    CBaseTeleportAbility::Update(dt);
    UpdateEntrance(dt);
}

void CInTeleportAbility::UpdateEntrance(float dt)
{
    if (!SimulationRunning() || !body->enable) return;
    if (linkState == TeleportLinkState::Linked) {
        mouth.Clear();
        if (const PhysShape* shape = FindMouthShape(body)) {
            BuildShapeOutline(mouth, shape);
            bool grew = false;
            ShapeOverlapsOtherBodies(shape, &g_found);
            for (b2Body* b : g_found) {
                // A body already on its way must be skipped: it still overlaps the mouth, and
                // entering it again each step would reset its time so that it never arrived.
                if (InTransit(b) || FindBodyAbilityOfType(b, AbilityKind::BlackHole) || b->prototype) continue;
                b->angularVelocity = 0.0f;
                AddToTransit(b, transitTime);
                grew = true;
            }
            g_found.clear();
            if (grew) PlayAbilitySound(kTeleportSound);
        }
        g_finished.clear();
        for (auto it = transit.begin(); it != transit.end();) {
            // A body swallowed above is advanced in this same step, so with a transitTime of 0 it
            // goes straight to the finished list.
            b2Body* live = AdvancePassage(*it, dt, false);
            if (!live) {
                // Destroyed on its way: nothing to hand on.
                it = transit.erase(it);
                continue;
            }
            if (it->second.remaining == 0.0f) g_finished.push_back(live);
            ++it;
        }
        // Copied: handing a body on may make another teleport walk its own lists.
        const std::vector<b2Body*> finished = g_finished;
        for (b2Body* b : finished) {
            // Virtual: this reaches the exit for a teleport and the destruction for a black hole.
            // The entry is erased afterwards by its pointer value alone.
            ReceiveBody(b);
            transit.erase(b);
        }
    }
    if (!partner.IsSet() && !candidate.IsSet()) linkState = TeleportLinkState::Unlinked;
}

// A wagon's load is gathered and sent before the wagon itself, because the overlap has to be taken
// while the wagon still stands at the entrance. The entrance's own body may be among the overlaps
// and is left out.
void CInTeleportAbility::ReceiveBody(b2Body* b)
{
    auto* exit = dynamic_cast<COutTeleportAbility*>(FindBodyAbilityOfType(partner.Get(), AbilityKind::OutTeleport));
    if (!exit || !b) return;
    if (b->typeName == kWagonTypeName) {
        std::set<b2Body*> load;
        BodyOverlapsOtherBodies(b, &load);
        for (b2Body* carried : load)
            if (carried != body) exit->ReceiveBody(carried);
    }
    exit->ReceiveBody(b);
}

void CInTeleportAbility::Render()
{
    CBaseAbility::Render();
    DrawTransitParticles(false);
    if (PhysicsWorldHolder::debugDraw) DrawWorldPolygonOutline(mouth, kEntranceOutlineColour);
    if (linkState == TeleportLinkState::Linking && highlight.sprite)
        for (const b2Vec2& p : exitPoints) highlight.Render(p.x, p.y, body->rotation, nullptr, 1.0f);
    // Kept as the game always had it: the line shows only toward a partner that carries the anti-boom mark.
    CBaseAbility* mark = FindBodyAbilityOfType(partner.Get(), AbilityKind::AntiBoom);
    if (!mark || !line.sprite) return;
    const b2Vec2 from = GetPoint();
    const b2Vec2 v = mark->GetPoint() - from;
    const float distance = v.Length();
    if (distance >= kTeleportLineReach) return;
    DrawStretched(*this, line, from, -VectorAngle(v.x, v.y), distance);
}

void COutTeleportAbility::BeginLink()
{
    CBaseTeleportAbility::BeginLink();
    if (candidate.IsSet() && !FindBodyAbilityOfType(candidate.Get(), AbilityKind::InTeleport)) candidate.Reset();
}

void COutTeleportAbility::EndLink()
{
    CBaseTeleportAbility::EndLink();
    auto* entrance = dynamic_cast<CLinkAbility*>(FindBodyAbilityOfType(partner.Get(), AbilityKind::InTeleport));
    if (!entrance) {
        partner.Reset();
        return;
    }
    entrance->partner = body;
}

// Places the body at the exit's point with its rotation kept, then gives it the exit's full
// transitTime, whatever the entrance used.
void COutTeleportAbility::ReceiveBody(b2Body* b)
{
    if (!b) return;
    b->SetCenterPose(GetPoint(), b->rotation);
    AddToTransit(b, transitTime);
    ++deliveredCount;
}

void COutTeleportAbility::Update(float dt)
{
    if (!SimulationRunning()) return;
    CBaseTeleportAbility::Update(dt);
    for (auto it = transit.begin(); it != transit.end();) {
        b2Body* live = AdvancePassage(*it, dt, true);
        if (!live) {
            it = transit.erase(it);
            continue;
        }
        if (it->second.remaining == 0.0f) {
            // Only when the fade-in is complete is the gravity suspension lifted and the body
            // woken, so that it moves on from the exit.
            live->gravitySuspended = 0;
            live->WakeUp();
            it = transit.erase(it);
            continue;
        }
        ++it;
    }
    if (!partner.IsSet() && !candidate.IsSet()) linkState = TeleportLinkState::Unlinked;
}

void COutTeleportAbility::Render()
{
    CBaseAbility::Render();
    DrawTransitParticles(true);
}

void CBlackHoleAbility::Update(float dt)
{
    if (!SimulationRunning()) return;
    // Set anew on each running step, because UpdateEntrance falls back to Unlinked when there is
    // neither partner nor candidate, as is normal for a black hole, and would then swallow nothing
    // more.
    linkState = TeleportLinkState::Linked;
    CInTeleportAbility::Update(dt);
}

// The destruction is scheduled rather than done here, since the entrance is still working through
// its finished bodies when it calls this.
void CBlackHoleAbility::ReceiveBody(b2Body* b)
{
    if (!b) return;
    ScheduleBodyDestroy(b);
    PlayAbilitySound(kBlackHoleSound);
}
