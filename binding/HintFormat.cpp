#include "HintFormat.h"

#include "XmlDocument.h"

const char* const HintEventNames[HintEvent::Count] = {
    "ET_ACTIVE_DLG",
    "ET_CLOSE_DIALOG",
    "ET_TIME",
    "ET_CHOICE_BTNS",
    "ET_CREATE_OBJ",
    "ET_OBJ_IN_RADIUS",
    "ET_BUTTON_CLICK",
    "ET_ACCEPT_LEVEL",
    "ET_OBJ_ROTATE",
    "ET_OK",
    "ET_TIME_MOD",
    "DRAG_COMBI_OBJ",
    "CREATE_COMBI_OBJ",
    "FIND_OBJ",
    "ET_FIRST_PLAY_PAIR_GAME",
    "ET_FIRST_PLAY_FALLEN_GAME",
};

int FindHintEventKind(std::string_view name)
{
    for (int kind = 0; kind < HintEvent::Count; ++kind)
        if (name == HintEventNames[kind]) return kind;
    return HintEvent::None;
}

void DeclareSchema(MemberTiXmlBinding<THintDesc>& schema)
{
    schema.AddMember("back_spt", &THintDesc::back_spt).SetOptional();
    schema.AddMember("back_positions", &THintDesc::back_positions).SetOptional();
    schema.AddMember("image_spt", &THintDesc::image_spt).SetOptional();
    schema.AddMember("image_local_pos", &THintDesc::image_local_pos).SetOptional();
    schema.AddMember("text", &THintDesc::text).SetOptional();
    schema.AddMember("text_local_pos", &THintDesc::text_local_pos).SetOptional();
    schema.AddMember("text_width", &THintDesc::text_width).SetOptional();
    schema.AddMember("text_height", &THintDesc::text_height).SetOptional();
    schema.AddMember("font", &THintDesc::font).SetOptional();
    schema.AddMember("ok_button", &THintDesc::ok_button).SetOptional();
    schema.AddMember("ok_button_pos", &THintDesc::ok_button_pos).SetOptional();
    schema.AddMember("yes_button", &THintDesc::yes_button).SetOptional();
    schema.AddMember("yes_button_pos", &THintDesc::yes_button_pos).SetOptional();
    schema.AddMember("no_button", &THintDesc::no_button).SetOptional();
    schema.AddMember("no_button_pos", &THintDesc::no_button_pos).SetOptional();
    schema.AddMember("array_spt", &THintDesc::array_spt).SetOptional();
    schema.AddMember("array_pos", &THintDesc::array_pos).SetOptional();
    schema.AddMember("array_rotate", &THintDesc::array_rotate).SetOptional();
    schema.AddMember("range_arrow_modulations", &THintDesc::range_arrow_modulations).SetOptional();
    schema.AddMember("coeff_speed_arrow_modulations", &THintDesc::coeff_speed_arrow_modulations).SetOptional();
    schema.AddMember("upper_gui", &THintDesc::upper_gui).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<TStepHint>& schema)
{
    schema.AddMember("type_action", &TStepHint::type_action);
    schema.AddMember("close_type", &TStepHint::close_type);
    schema.AddMember("param1", &TStepHint::param1).SetOptional();
    schema.AddMember("param2", &TStepHint::param2).SetOptional();
    schema.AddMember("param3", &TStepHint::param3).SetOptional();
    schema.AddMember("param4", &TStepHint::param4).SetOptional();
    schema.AddMember("param13", &TStepHint::param13).SetOptional();
    schema.AddMember("radius", &TStepHint::radius).SetOptional();
    schema.AddMember("radius_in_pos", &TStepHint::radius_in_pos).SetOptional();
    schema.AddMember("hint_desc", &TStepHint::hint_desc).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<TBlockHint>& schema)
{
    schema.AddMember("steps", &TBlockHint::steps);
}

void DeclareSchema(MemberTiXmlBinding<THintBehavior>& schema)
{
    schema.AddMember("Blocks", &THintBehavior::Blocks);
}

void ResolveHintEventKinds(THintBehavior* behavior)
{
    if (!behavior) return;
    for (TBlockHint& block : behavior->Blocks) {
        for (TStepHint& step : block.steps) {
            step.showing_kind = FindHintEventKind(step.type_action);
            step.closing_kind = FindHintEventKind(step.close_type);
        }
    }
}

bool LoadHintBehaviorDocument(const char* path, THintBehavior* behavior)
{
    if (!path || !*path || !behavior) return false;
    if (!LoadXmlDocument(path, kHintBehaviorRoot, behavior)) return false;
    ResolveHintEventKinds(behavior);
    return true;
}
