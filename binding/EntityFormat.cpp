/*
 * Describes how the game side of bodies and joints is read, compared and named. The comparisons
 * decide more than equality: a writer drops an entity that equals the empty one, so they settle
 * what reaches a saved description. The two helpers at the end turn ability names into kind
 * numbers and give missing sprites a visible name.
 */
#include "EntityFormat.h"

#include "SameBits.h"

bool TBodyEntityDesc::operator==(const TBodyEntityDesc& other) const
{
    return SameBits(dummy, other.dummy);
}

// Comparing bits instead of values makes -0.0 differ from 0.0, so a shift of -0.0 does not count
// as the empty part, and a NaN equals itself when its bits match.
bool TJointEntityDesc::operator==(const TJointEntityDesc& other) const
{
    return SameBits(prismatic_limits_shift, other.prismatic_limits_shift);
}

// Descriptions that hold an entity and use a defaulted comparison inherit this narrow test: two
// TBodyDesc records that differ only in their entity's abilities or render priority compare equal.
// Do not use it to detect edits to those fields.
bool TBaseEntityDesc::operator==(const TBaseEntityDesc& other) const
{
    return body_sprite == other.body_sprite && shadow_sprite == other.shadow_sprite &&
           body_data == other.body_data && joint_data == other.joint_data;
}

void DeclareSchema(MemberTiXmlBinding<TRenderBlockDesc>& schema)
{
    schema.AddMember("active_body_sprite", &TRenderBlockDesc::active_body_sprite).SetOptional();
    schema.AddMember("active_shadow_sprite", &TRenderBlockDesc::active_shadow_sprite).SetOptional();
    schema.AddMember("inactive_body_sprite", &TRenderBlockDesc::inactive_body_sprite).SetOptional();
    schema.AddMember("inactive_shadow_sprite", &TRenderBlockDesc::inactive_shadow_sprite).SetOptional();
    schema.AddMember("active_body_anim", &TRenderBlockDesc::active_body_anim).SetOptional();
    schema.AddMember("active_shadow_anim", &TRenderBlockDesc::active_shadow_anim).SetOptional();
    schema.AddMember("inactive_body_anim", &TRenderBlockDesc::inactive_body_anim).SetOptional();
    schema.AddMember("inactive_shadow_anim", &TRenderBlockDesc::inactive_shadow_anim).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<TBodyEvent>& schema)
{
    // Only the role is required, since the offset, radius and initiator name matter to receivers
    // alone; other roles can be written as a bare type.
    schema.AddMember("type", &TBodyEvent::type);
    schema.AddMember("dx", &TBodyEvent::dx).SetOptional();
    schema.AddMember("dy", &TBodyEvent::dy).SetOptional();
    schema.AddMember("radius", &TBodyEvent::radius).SetOptional();
    schema.AddMember("iniciator_name", &TBodyEvent::iniciator_name).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<TAbility>& schema)
{
    // The name is required because it alone selects the kind. Each parameter is optional by
    // itself, so a kind may use param3 while param2 is absent.
    schema.AddMember("name", &TAbility::name);
    schema.AddMember("max_radius_effect", &TAbility::max_radius_effect).SetOptional();
    schema.AddMember("param1", &TAbility::param1).SetOptional();
    schema.AddMember("param2", &TAbility::param2).SetOptional();
    schema.AddMember("param3", &TAbility::param3).SetOptional();
    schema.AddMember("param4", &TAbility::param4).SetOptional();
    schema.AddMember("param5", &TAbility::param5).SetOptional();
    schema.AddMember("param6", &TAbility::param6).SetOptional();
    schema.AddMember("param7", &TAbility::param7).SetOptional();
    schema.AddMember("param8", &TAbility::param8).SetOptional();
    schema.AddMember("param9", &TAbility::param9).SetOptional();
    schema.AddMember("param10", &TAbility::param10).SetOptional();
    schema.AddMember("DX", &TAbility::DX).SetOptional();
    schema.AddMember("DY", &TAbility::DY).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<TBodyEntityDesc>& schema)
{
    schema.AddMember("dummy", &TBodyEntityDesc::dummy).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<TJointEntityDesc>& schema)
{
    schema.AddMember("prismatic_limits_shift", &TJointEntityDesc::prismatic_limits_shift).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<TBaseEntityDesc>& schema)
{
    schema.AddMember("body_sprite", &TBaseEntityDesc::body_sprite).SetOptional();
    schema.AddMember("shadow_sprite", &TBaseEntityDesc::shadow_sprite).SetOptional();
    schema.AddMember("icon_sprite", &TBaseEntityDesc::icon_sprite).SetOptional();
    // The starting value depends on the holder: a bare entity begins at -1, no block, but the
    // TBodyDesc constructor sets 0, the first block.
    schema.AddMember("used_render_blocks", &TBaseEntityDesc::used_render_blocks).SetOptional();
    schema.AddMember("render_blocks", &TBaseEntityDesc::render_blocks).SetOptional();
    schema.AddMember("setting_radius", &TBaseEntityDesc::setting_radius).SetOptional();
    schema.AddMember("body_data", &TBaseEntityDesc::body_data).SetOptional();
    schema.AddMember("joint_data", &TBaseEntityDesc::joint_data).SetOptional();
    schema.AddMember("abilities", &TBaseEntityDesc::abilities).SetOptional();
    schema.AddMember("body_events", &TBaseEntityDesc::body_events).SetOptional();
    schema.AddMember("explode", &TBaseEntityDesc::explode).SetOptional();
    schema.AddMember("render_prior", &TBaseEntityDesc::render_prior).SetOptional();
}

int FindAbilityKind(std::string_view name)
{
    // The returned number is the table position: "EOA_MagnetAbility" gives 1,
    // "EOA_LazerTimerAbility" gives 24, and "eoa_magnetability" gives -1. Inserting a name in the
    // middle of the table renumbers every kind after it. Check for -1 before indexing with the
    // result.
    for (int kind = 0; kind < kAbilityKindCount; ++kind)
        if (name == kAbilityKindNames[kind]) return kind;
    return -1;
}

std::string CapturedSpriteName(const std::string& name)
{
    // "" becomes "empty" and "ball" stays "ball". The substitute also means that an entity with a
    // captured sprite name no longer equals the empty one, so the writer keeps it even without
    // real sprites.
    return name.empty() ? std::string(kEmptySpriteName) : name;
}
