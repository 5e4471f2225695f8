#pragma once
// A game's guided hints (root "hint_behavior"): blocks of steps, each step shown on one kind of event and
// closed on another, with the layout of its hint window.
#include <string>
#include <string_view>
#include <vector>

#include "BasicTypeBindings.h"
#include "XmlBinding.h"

class hgeSprite;

inline constexpr const char* kHintBehaviorRoot = "hint_behavior";

// The event kinds a step names; the number is the kind's place in HintEventNames.
namespace HintEvent {
enum : int {
    None = -1,  // a name not in the table: never true
    ET_ACTIVE_DLG = 0,
    ET_CLOSE_DIALOG,
    ET_TIME,
    ET_CHOICE_BTNS,
    ET_CREATE_OBJ,
    ET_OBJ_IN_RADIUS,
    ET_BUTTON_CLICK,
    ET_ACCEPT_LEVEL,
    ET_OBJ_ROTATE,
    ET_OK,
    ET_TIME_MOD,
    DRAG_COMBI_OBJ,
    CREATE_COMBI_OBJ,
    FIND_OBJ,
    ET_FIRST_PLAY_PAIR_GAME,
    ET_FIRST_PLAY_FALLEN_GAME,
    Count
};
}

extern const char* const HintEventNames[HintEvent::Count];

// The kind of that exact name (letter case counts), HintEvent::None when it is not in the table.
int FindHintEventKind(std::string_view name);

// The hint window of a step ("hint_splash"). Sprites come from the game's hint resource script.
struct THintDesc {
    std::string back_spt;
    hgeSprite* back_sprite = nullptr;
    hgeVector back_positions;
    std::string image_spt;
    hgeSprite* image_sprite = nullptr;
    hgeVector image_local_pos;
    std::string text;
    hgeVector text_local_pos;
    float text_width = 0.0f;
    float text_height = 0.0f;
    std::string font;
    bool ok_button = false;
    bool yes_button = false;
    bool no_button = false;
    hgeVector ok_button_pos;
    hgeVector yes_button_pos;
    hgeVector no_button_pos;
    std::string array_spt;  // the pointing arrow; none when empty
    hgeSprite* array_sprite = nullptr;
    hgeVector array_pos;
    float array_rotate = 0.0f;  // also the direction the arrow moves in
    float range_arrow_modulations = 10.0f;
    float coeff_speed_arrow_modulations = 0.1f;
    bool upper_gui = false;  // drawn above the dialog layer; also tested while the laboratory is shown

    bool operator==(const THintDesc&) const = default;
};

struct TStepHint {
    int showing_kind = HintEvent::None;  // resolved from type_action once the document is read
    int closing_kind = HintEvent::None;  // resolved from close_type
    std::string type_action;
    std::string close_type;
    std::string param1;  // first parameter of the showing event
    std::string param2;  // first parameter of the closing event
    std::string param3;  // second parameter of the showing event
    std::string param4;  // second parameter of the closing event
    std::string param13;  // an object type, for ET_OK, DRAG_COMBI_OBJ and FIND_OBJ
    float radius = 0.0f;
    hgeVector radius_in_pos;  // screen units
    bool shown = false;
    THintDesc hint_desc;
    float timer = 0.0f;

    bool operator==(const TStepHint&) const = default;
};

struct TBlockHint {
    std::vector<TStepHint> steps;
    int current_step = 0;  // the step waiting or shown; the block is done at steps.size()

    bool operator==(const TBlockHint&) const = default;
};

struct THintBehavior {
    std::vector<TBlockHint> Blocks;  // all run in parallel

    bool operator==(const THintBehavior&) const = default;
};

void DeclareSchema(MemberTiXmlBinding<THintDesc>& schema);
void DeclareSchema(MemberTiXmlBinding<TStepHint>& schema);
void DeclareSchema(MemberTiXmlBinding<TBlockHint>& schema);
void DeclareSchema(MemberTiXmlBinding<THintBehavior>& schema);

constexpr const char* VectorItemTag(VectorItem<TStepHint>)
{
    return "step";
}
constexpr const char* VectorItemTag(VectorItem<TBlockHint>)
{
    return "Block";
}

// Sets every step's showing and closing kind from its names.
void ResolveHintEventKinds(THintBehavior* behavior);

// The hint document of a game: false for a null or empty path, a document found nowhere (disk, then the
// file-system module) or a root other than "hint_behavior"; otherwise the record is read and its kinds
// resolved. The sprites and the saved step number are the hint-step system's to apply.
bool LoadHintBehaviorDocument(const char* path, THintBehavior* behavior);
// The members of a hint document's steps and windows that the reader skips, each as "block B step S: NAME"
// (" hint_desc" after the step for a window's member), places counted from 0.
std::vector<std::string> FindUnreadHintMembers(const TiXmlElement& root);
// As LoadHintBehaviorDocument, with the skipped members of the document in unread.
bool LoadHintBehaviorDocument(const char* path, THintBehavior* behavior, std::vector<std::string>* unread);
