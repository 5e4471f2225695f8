/*
 * Pulls marked bodies toward this magnet and applies the reaction to the magnet itself. Update
 * walks the world's body list twice: first to gather the other magnets, then to test each marked
 * body against them and against the reach. The gathered list is shared by all magnets and refilled
 * in each running Update, so nothing in it carries over.
 */
#include "CMagnetAbility.h"

#include <vector>

#include "AbilityConstants.h"
#include "AbilitySupport.h"
#include "CBodyEntity.h"
#include "PhysicsWorldHolder.h"
#include "b2Body.h"
#include "b2World.h"

namespace {

std::vector<b2Body*> g_otherMagnets;

}  // namespace

void CMagnetAbility::Init()
{
    strength = param1.empty() ? kDefaultMagnetStrength : ParamNumber(param1);
}

void CMagnetAbility::Update(float)
{
    PhysWorld* world = PhysicsWorldHolder::world;
    if (!SimulationRunning() || !world) return;
    g_otherMagnets.clear();
    for (b2Body* b = world->bodyList; b; b = b->next) {
        const CBodyEntity* entity = GetBodyEntity(b);
        if (b == body || !entity || b->prototype) continue;
        for (const auto& ability : entity->abilities)
            if (ability && ability->kind == AbilityKind::Magnet) g_otherMagnets.push_back(b);
    }
    const b2Vec2 own = body->position;
    for (b2Body* r = world->bodyList; r; r = r->next) {
        CBodyEntity* entity = GetBodyEntity(r);
        if (r == body || !entity || r->prototype) continue;
        CBaseAbility* magnet = FindAbilityOfType(entity, AbilityKind::Magnet);
        CBaseAbility* influence = FindAbilityOfType(entity, AbilityKind::MagnetInfluence);
        if (!magnet && !influence) continue;
        const int kind = BodyKind(r);
        if (kind == BodyKindCode::Ground || kind == BodyKindCode::StaticForDynamic) continue;
        const b2Vec2 d = own - r->position;
        const float e = d.Length();
        bool nearer = false;
        // Strictly nearer: of two magnets at the same distance, neither rules the other out.
        for (b2Body* m : g_otherMagnets)
            if (b2Distance(m->position, r->position) < e) nearer = true;
        if (nearer || e >= maxRadiusEffect) continue;
        float factor = magnet ? kMagnetOnMagnetFactor : 1.0f;
        if (influence && !influence->param1.empty()) factor = ParamNumber(influence->param1);
        // d is not normalised: with strength 2 and factor 1, a body 3 away is pulled with 6, one 1
        // away with 2. The force acts at the magnet's point, so an offset DX, DY can also turn the
        // body.
        r->ApplyForce(strength * factor * d, own + b2Vec2(DX, DY));
        body->ApplyForce(strength * factor * (r->position - own), r->position);
    }
}
