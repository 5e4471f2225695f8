#pragma once
// What the gadget abilities share: their text parameters read as numbers, the instrument library's sprites, the
// particle systems they own, the mouse in world units, screen points, turned vectors and angles, and the shapes
// gadgets mark by their collision bits.
#include <string>
#include <vector>

#include "Engine.h"
#include "b2Math.h"
#include "hgeVector.h"

class ParticleSystem;
class PhysShape;
class VMPolygon;
class hgeSprite;
struct b2Body;

// The C library's reading: 0 for text that is no number.
float ParamNumber(const std::string& text);
int ParamInteger(const std::string& text);

// The sprite of the instrument library's resource set; null for an empty or unknown name or without library.
hgeSprite* InstrumentSprite(const std::string& name);

// The registered copy of the named system under (owner, 0), its sprite blended additively and the system fired
// when asked; null for an empty or undeclared name. Given back with ReleaseAbilityParticles.
ParticleSystem* MakeAbilityParticles(const std::string& name, const void* owner, bool fire = true);
void ReleaseAbilityParticles(ParticleSystem*& system);

// The virtual mouse position in world units.
b2Vec2 MouseWorldPosition();
bool LeftButtonDown();
hgeVector ScreenPointOf(const b2Vec2& world);

// v turned counter-clockwise by angle.
b2Vec2 Rotated(const b2Vec2& v, float angle);
// The signed angle from one unit vector to another: the arc cosine of their dot product, negated when their
// cross product is negative, brought into [0, 2 pi].
float SignedAngleBetween(const b2Vec2& from, const b2Vec2& to);

// A polygon of world points outlined on the screen.
void DrawWorldPolygonOutline(const VMPolygon& polygon, DWORD colour);
// The band of half width about a-b, in world units.
VMPolygon& BuildWorldBand(VMPolygon& polygon, const b2Vec2& a, const b2Vec2& b, float halfWidth);

// Draws the effect's sprite stretched to the length, from the point toward the far end its rotation gives
// (the angles of the cable and the line point back from it); the sprite's rectangle and hot spot come back
// after the draw.
class CBaseAbility;
class CSpriteEffect;
void DrawStretched(CBaseAbility& owner, CSpriteEffect& effect, const b2Vec2& from, float rotation, float length);

// The blinking of a highlight: between the low alpha and full, from full, first down, fast.
class CWinkingEffect;
void StartWinking(CWinkingEffect& effect, hgeSprite* sprite, float lowAlpha);
// The ability point of every ability of that kind on the live world's bodies (prototypes left out), in
// body-list order.
void CollectAbilityPoints(int kind, std::vector<b2Vec2>* points);

// The first shape of the body's list with that collision mask, or with both category and mask; null for none.
PhysShape* FindShapeWithMask(const b2Body* body, uint16 mask);
PhysShape* FindShapeWithBits(const b2Body* body, uint16 category, uint16 mask);
// The shape other bodies fall into (teleport mouths, conveyor belts): category 2 with mask 1.
PhysShape* FindMouthShape(const b2Body* body);

// The first revolute joint in the body's joint list; null for none.
class RevoluteJoint;
RevoluteJoint* FindHinge(const b2Body* body);

// Whether the physics simulation runs (the holder's stopped flag is clear).
bool SimulationRunning();
