#pragma once
// A gadget behaviour attached to a body's entity, ticked at the fixed physics rate and drawn with its entity.
// PLACEHOLDER until the abilities are built: the base with the slots the entity and the world holder call
// (destructor, Update, Init, Render), its kind and body, and the fixed-rate tick. The factory, attachment,
// effects and the concrete abilities come with them.
struct InstrumentTemplate;
struct b2Body;

class CBaseAbility {
public:
    CBaseAbility() = default;
    virtual ~CBaseAbility() = default;
    CBaseAbility(const CBaseAbility&) = delete;
    CBaseAbility& operator=(const CBaseAbility&) = delete;

    virtual void Update(float dt);
    virtual void Init();
    virtual void Render();

    int kind = -1;  // index of its name in kAbilityKindNames; -1 until attached
    b2Body* body = nullptr;
};

// The fixed-rate tick, once per step of the world holder: every entity's abilities in body-list order, except
// those of prototype bodies and of bodies of kind 4; an entity gets its shape meshes on its first tick.
void TickBodyAbilities(float dt, int iterations);

// PLACEHOLDER: builds the body entity's abilities from its template once the abilities exist; until then a
// body made from a template carries none.
void AttachBodyAbilities(b2Body* body, InstrumentTemplate* bodyTemplate);
