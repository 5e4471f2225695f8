/*
 * Gives the abilities their common tools: reading numbers from text, fetching sprites and
 * particles, converting between screen and world, drawing stretched strips and searching bodies
 * for shapes, hinges or ability points. The lookups answer null when nothing fits, and the body
 * searches accept a null body, so callers test the result rather than the input.
 */
#include "AbilitySupport.h"

#include <cmath>
#include <cstdlib>

#include "EngineGlobal.h"
#include "InstrumentLibrary.h"
#include "Motion.h"
#include "ParticleRegistry.h"
#include "ParticleSystem.h"
#include "PhysicsDrawing.h"
#include "PhysicsWorldHolder.h"
#include "VPolygon.h"
#include "ViewTransform.h"
#include "b2Body.h"
#include "b2Joint.h"
#include "b2RevoluteJoint.h"
#include "b2Shape.h"
#include "AbilityConstants.h"
#include "CBaseAbility.h"
#include "CBodyEntity.h"
#include "SpriteEffect.h"
#include "b2World.h"
#include "hgeSprite.h"

namespace {

// Collision bits of a mouth shape (collision kind 3).
constexpr uint16 kMouthCategory = 0x0002;
constexpr uint16 kMouthMask = 0x0001;

// Scratch polygon for DrawWorldPolygonOutline, refilled by each call so that its storage is
// reused.
VMPolygon g_screenPolygon;

}  // namespace

// Text that does not start with a number gives 0, and anything after the number is ignored:
// "12.5abc" reads as 12.5.
float ParamNumber(const std::string& text)
{
    return static_cast<float>(std::atof(text.c_str()));
}

int ParamInteger(const std::string& text)
{
    return std::atoi(text.c_str());
}

hgeSprite* InstrumentSprite(const std::string& name)
{
    return g_InstrumentLibrary && !name.empty() ? g_InstrumentLibrary->GetSprite(name.c_str()) : nullptr;
}

// The caller keeps the system and gives it back through ReleaseAbilityParticles. Without fire it
// is made but not started, so the ability can start it later.
ParticleSystem* MakeAbilityParticles(const std::string& name, const void* owner, bool fire)
{
    if (name.empty()) return nullptr;
    ParticleSystem* system = ParticleRegistry::CreateParticleEffect(name.c_str(), owner, 0, true);
    if (!system) return nullptr;
    if (system->info.sprite) system->info.sprite->SetBlendMode(BLEND_COLORMUL | BLEND_ALPHAADD | BLEND_NOZWRITE);
    if (fire) system->Fire();
    return system;
}

// Takes the pointer by reference and clears it, so a second call does nothing.
void ReleaseAbilityParticles(ParticleSystem*& system)
{
    if (system) ParticleRegistry::ReleaseParticleEffect(system);
    system = nullptr;
}

b2Vec2 MouseWorldPosition()
{
    float x = 0.0f, y = 0.0f;
    GetVirtualMousePos(&x, &y);
    const hgeVector screen(x, y);
    hgeVector world;
    ViewTransform::ScreenToWorld(&world, &screen);
    return b2Vec2(world.x, world.y);
}

bool LeftButtonDown()
{
    return g_Hge && g_Hge->Input_GetKeyState(HGEK_LBUTTON);
}

hgeVector ScreenPointOf(const b2Vec2& world)
{
    const hgeVector in(world.x, world.y);
    hgeVector out;
    ViewTransform::WorldToScreen(&out, &in);
    return out;
}

// A positive angle turns x towards y: (1, 0) turned by a quarter circle becomes (0, 1).
b2Vec2 Rotated(const b2Vec2& v, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return b2Vec2(c * v.x - s * v.y, s * v.x + c * v.y);
}

// Both vectors must have unit length, as the dot product is taken for the cosine. From (1, 0) to
// (0, -1) the arc cosine gives 1.57 and the negative cross product turns it into -1.57.
float SignedAngleBetween(const b2Vec2& from, const b2Vec2& to)
{
    // Rounding can push the dot product just past 1, where acos would give NaN.
    const float dot = b2Clamp(b2Dot(from, to), -1.0f, 1.0f);
    float angle = std::acos(dot);
    if (b2Cross(from, to) < 0.0f) angle = -angle;
    return WrapAngle(angle);
}

void DrawWorldPolygonOutline(const VMPolygon& polygon, DWORD colour)
{
    g_screenPolygon.Clear();
    for (const VPoint& p : polygon.points) {
        const hgeVector s = ScreenPointOf(b2Vec2(p.x, p.y));
        g_screenPolygon.AddPoint({s.x, s.y});
    }
    g_screenPolygon.Refresh();
    DrawPolygonOutline(g_screenPolygon, colour);
}

VMPolygon& BuildWorldBand(VMPolygon& polygon, const b2Vec2& a, const b2Vec2& b, float halfWidth)
{
    return BuildBandPolygon(polygon, {a.x, a.y}, {b.x, b.y}, halfWidth);
}

void DrawStretched(CBaseAbility& owner, CSpriteEffect& effect, const b2Vec2& from, float rotation, float length)
{
    hgeSprite* sprite = effect.sprite;
    if (!sprite) return;
    float tx = 0, ty = 0, tw = 0, th = 0, hx = 0, hy = 0;
    sprite->GetTextureRect(&tx, &ty, &tw, &th);
    sprite->GetHotSpot(&hx, &hy);
    sprite->SetTextureRect(tx, ty, length, th);
    // The hot spot at the strip's end: placed at the point, the strip reaches from it against its rotation.
    sprite->SetHotSpot(length, hy);
    const TextureRect drawn{tx, ty, length, th};
    owner.DrawSpriteEffect(&effect, from.x, from.y, rotation, &drawn);
    // The sprite's own rectangle and hot spot are put back, or its next user would draw it with
    // this strip's length.
    sprite->SetTextureRect(tx, ty, tw, th);
    sprite->SetHotSpot(hx, hy);
}

void StartWinking(CWinkingEffect& effect, hgeSprite* sprite, float lowAlpha)
{
    effect.sprite = sprite;
    effect.firstAlpha = lowAlpha;
    effect.secondAlpha = kHighlightHighAlpha;
    // Starts at the bright end, so the highlight is visible from its first frame.
    effect.currentAlpha = kHighlightHighAlpha;
    effect.speed = kHighlightSpeed;
    effect.phase = 0;
}

// The list is emptied first, so it holds nothing old even without a world. A body with two
// abilities of the kind adds two points; library prototypes add none.
void CollectAbilityPoints(int kind, std::vector<b2Vec2>* points)
{
    points->clear();
    PhysWorld* world = PhysicsWorldHolder::world;
    for (b2Body* b = world ? world->bodyList : nullptr; b; b = b->next) {
        const CBodyEntity* entity = GetBodyEntity(b);
        if (!entity || b->prototype) continue;
        for (const auto& ability : entity->abilities)
            if (ability && ability->kind == kind) points->push_back(ability->GetPoint());
    }
}

// The whole mask must match, not single bits: the trigger masks 10 and 11 share bits, and a bit
// test would confuse them.
PhysShape* FindShapeWithMask(const b2Body* body, uint16 mask)
{
    for (PhysShape* s = body ? body->shapeList : nullptr; s; s = s->next)
        if (s->maskBits == mask) return s;
    return nullptr;
}

PhysShape* FindShapeWithBits(const b2Body* body, uint16 category, uint16 mask)
{
    for (PhysShape* s = body ? body->shapeList : nullptr; s; s = s->next)
        if (s->categoryBits == category && s->maskBits == mask) return s;
    return nullptr;
}

PhysShape* FindMouthShape(const b2Body* body)
{
    return FindShapeWithBits(body, kMouthCategory, kMouthMask);
}

// Answers the first revolute joint in the body's list, whichever end of it the body is.
RevoluteJoint* FindHinge(const b2Body* body)
{
    for (JointNode* node = body ? body->jointList : nullptr; node; node = node->next)
        if (node->joint && node->joint->type == e_revoluteJoint) return static_cast<RevoluteJoint*>(node->joint);
    return nullptr;
}

bool SimulationRunning()
{
    return !PhysicsWorldHolder::stopped;
}
