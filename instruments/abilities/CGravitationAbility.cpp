/*
 * Switches a body between immovable and falling by rewriting its mass and its shapes' collision
 * bits in every Update. The values for falling come from the description of the instrument that
 * Init looks up; without it nothing is changed.
 */
#include "CGravitationAbility.h"

#include "AbilityConstants.h"
#include "AbilitySupport.h"
#include "InstrumentLibrary.h"
#include "b2Body.h"
#include "b2Shape.h"

void CGravitationAbility::Init()
{
    massTemplate = g_InstrumentLibrary ? g_InstrumentLibrary->FindTemplate(body->typeName) : nullptr;
    if (!param1.empty()) fixed = ParamInteger(param1) != 0;
}

void CGravitationAbility::Update(float)
{
    if (!body || !massTemplate) return;
    const bool held = body->enable || fixed;
    for (PhysShape* s = body->shapeList; s; s = s->next) {
        // Shapes with the mouth's bits keep their own filter in both states.
        if (s->categoryBits == kMouthCategoryBits || s->maskBits == kMouthMaskBits) continue;
        s->categoryBits = held ? kStaticForDynamicCategory : kDynamicCategory;
        s->maskBits = held ? kStaticForDynamicMask : kDynamicMask;
    }
    if (held) {
        // The solver does not move a body whose inverse mass and inertia are zero.
        body->mass = body->invMass = body->I = body->invI = 0.0f;
        return;
    }
    const TBodyDesc& desc = massTemplate->description;
    // Held, it may have fallen asleep with its island; let go, it falls at once.
    if (body->invMass == 0.0f && desc.invMass > 0.0f) body->WakeUp();
    body->mass = desc.mass;
    body->invMass = desc.invMass;
    body->I = desc.I;
    body->invI = desc.invI;
}
