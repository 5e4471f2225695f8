#pragma once
// The game side of a physics body or joint: its looks, gadget behaviours, roles in the level goal, explosion and
// render priority. Held inside body and joint descriptions, never a document of its own.
#include <string>
#include <iterator>
#include <string_view>
#include <vector>

#include "BasicTypeBindings.h"
#include "XmlBinding.h"

// One alternative look of a body; an empty inactive name stands for the active one.
struct TRenderBlockDesc {
    std::string active_body_sprite;
    std::string active_shadow_sprite;
    std::string inactive_body_sprite;
    std::string inactive_shadow_sprite;
    std::string active_body_anim;
    std::string active_shadow_anim;
    std::string inactive_body_anim;
    std::string inactive_shadow_anim;

    bool operator==(const TRenderBlockDesc&) const = default;
};

// The roles a body plays in the level goal, the values of a body event's "type".
namespace BodyEventType {
enum : int {
    Initiator = 0,  // must reach a goal point
    Receiver = 1,   // a goal point at (dx, dy) from this body
    Death = 2,      // must be gone, or carry the type name "explode_template"
    Action = 3,     // must be enabled
    Saveguard = 4,  // must be gone
    Deaction = 5,   // must be disabled
};
}

// One goal role. dx, dy, radius and iniciator_name serve receiver events.
struct TBodyEvent {
    // The event without a type never loads; zero keeps a default-made event readable.
    int type = 0;
    float dx = 0.0f;  // body frame, turns with the body
    float dy = 0.0f;
    float radius = 0.0f;
    std::string iniciator_name;  // empty: every body carrying an initiator event

    bool operator==(const TBodyEvent&) const = default;
};

inline constexpr int kAbilityParamCount = 10;

// One gadget behaviour; its kind is named by "name", the parameters are the kind's own texts.
struct TAbility {
    std::string name;
    float max_radius_effect = 0.0f;
    std::string param1;
    std::string param2;
    std::string param3;
    std::string param4;
    std::string param5;
    std::string param6;
    std::string param7;
    std::string param8;
    std::string param9;
    std::string param10;
    float DX = 0.0f;  // working point in the body's frame
    float DY = 0.0f;

    bool operator==(const TAbility&) const = default;
};

// The body-specific part; a placeholder nothing reads.
struct TBodyEntityDesc {
    int dummy = 0;
    // Bitwise, like the joint part: the writer leaves out only a truly zero part.
    bool operator==(const TBodyEntityDesc& other) const;
};

// The joint-specific part.
struct TJointEntityDesc {
    float prismatic_limits_shift = 0.0f;  // along the slider's axis
    bool operator==(const TJointEntityDesc& other) const;
};

struct TBaseEntityDesc {
    float setting_radius = 0.0f;
    std::string body_sprite;    // in the instrument library's resource set
    std::string shadow_sprite;
    std::string icon_sprite;
    int used_render_blocks = -1;  // index into render_blocks; -1 none
    std::string explode;          // name in the explosion library
    TBodyEntityDesc body_data;
    TJointEntityDesc joint_data;
    std::vector<TBodyEvent> body_events;
    std::vector<TAbility> abilities;
    std::vector<TRenderBlockDesc> render_blocks;
    int render_prior = 0;

    // Compares only the two sprite names and the body and joint parts: an entity equal to the empty one is left
    // out of a written body or joint, whatever its looks, abilities, events, explosion and radius hold.
    bool operator==(const TBaseEntityDesc& other) const;
};

void DeclareSchema(MemberTiXmlBinding<TRenderBlockDesc>& schema);
void DeclareSchema(MemberTiXmlBinding<TBodyEvent>& schema);
void DeclareSchema(MemberTiXmlBinding<TAbility>& schema);
void DeclareSchema(MemberTiXmlBinding<TBodyEntityDesc>& schema);
void DeclareSchema(MemberTiXmlBinding<TJointEntityDesc>& schema);
void DeclareSchema(MemberTiXmlBinding<TBaseEntityDesc>& schema);

constexpr const char* VectorItemTag(VectorItem<TRenderBlockDesc>)
{
    return "render_block";
}
constexpr const char* VectorItemTag(VectorItem<TBodyEvent>)
{
    return "event";
}
constexpr const char* VectorItemTag(VectorItem<TAbility>)
{
    return "ability";
}

// The ability kinds: a kind is the position of its name in this table.
inline constexpr const char* kAbilityKindNames[] = {
    "EOA_BodyAbility", "EOA_MagnetAbility", "EOA_LazerAbility", "EOA_MirrorAbility",  // 0..
    "EOA_ChainAbility", "EOA_MagnetInfluenceAbility", "EOA_GravitationAbility", "EOA_DynamitAbility",  // 4..
    "EOA_ShieldAbility", "EOA_AntiBoomAbility", "EOA_PinionAbility", "EOA_MineAbility",  // 8..
    "EOA_ConveyorAbility", "EOA_FanAbility", "EOA_TransformerAbility", "EOA_SocketAbility",  // 12..
    "EOA_EngineAbility", "EOA_InTeleportAbility", "EOA_OutTeleportAbility", "EOA_LeverAbility",  // 16..
    "EOA_SwitcherAbility", "EOA_RocketAbility", "EOA_AntiGravAbility", "EOA_BlackHoleAbility",  // 20..
    "EOA_LazerTimerAbility",  // 24
};
inline constexpr int kAbilityKindCount = static_cast<int>(std::size(kAbilityKindNames));

// The kind an ability name stands for, compared exactly (case and length); -1 for a name of no kind.
int FindAbilityKind(std::string_view name);

// The ability every made body carries after the ones of its instrument.
inline constexpr const char* kBodyAbilityName = "EOA_BodyAbility";

// A captured entity names a missing sprite "empty".
inline constexpr const char* kEmptySpriteName = "empty";
std::string CapturedSpriteName(const std::string& name);
