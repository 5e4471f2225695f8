/*
 * Reads the guided-hint document into a THintBehavior and turns the event names of its steps into
 * numbers. LoadHintBehaviorDocument finds the root, has the schemas below fill blocks, steps and
 * windows, then runs ResolveHintEventKinds, because the two kind fields are in no schema.
 * FindUnreadHintMembers walks the XML tree rather than the record, so it has to run while the
 * document is still alive.
 */
#include "HintFormat.h"

#include "XmlDocument.h"

// The place in the table is the kind: "ET_TIME" stands third and so is 2, the value of
// HintEvent::ET_TIME. A new kind goes into both lists at the same place. The array bound rejects
// an entry too many, but one too few compiles and leaves a null pointer at the end, which the
// comparison in FindHintEventKind cannot take.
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
    // Whole names are compared, so "ET_OK" gives 9, while "et_ok", "ET_OK " and an empty name run
    // through the table and give None.
    for (int kind = 0; kind < HintEvent::Count; ++kind)
        if (name == HintEventNames[kind]) return kind;
    return HintEvent::None;
}

void DeclareSchema(MemberTiXmlBinding<THintDesc>& schema)
{
    // Every member of a window is optional. The three sprite pointers have no entry, since an
    // address means nothing in a document; only the sprite names are stored.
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
    // The two event names are the only members not marked optional. The resolved kinds, shown and
    // timer are run-time state and are not declared, so a document cannot set them.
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
    // current_step is not declared: progress through a block does not come from this document.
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
            // Both kinds are overwritten on each call, so this can be run again after the names
            // change; until then the old numbers stay.
            step.showing_kind = FindHintEventKind(step.type_action);
            step.closing_kind = FindHintEventKind(step.close_type);
        }
    }
}

namespace {

// The child elements of that name, in order, the name compared as the reader compares it.
std::vector<const TiXmlElement*> ChildrenNamed(const TiXmlElement& parent, const char* name)
{
    // The pointers lead into the parent's tree and hold only as long as its document. A null name
    // takes the child elements of every tag.
    std::vector<const TiXmlElement*> out;
    for (const TiXmlElement* child = parent.FirstChildElement(); child; child = child->NextSiblingElement())
        if (!name || EqualsNoCase(child->ValueStr(), name)) out.push_back(child);
    return out;
}

}  // namespace

std::vector<std::string> FindUnreadHintMembers(const TiXmlElement& root)
{
    std::vector<std::string> out;
    // Counts blocks across all "Blocks" elements, while s starts again at 0 in each block.
    int b = 0;
    for (const TiXmlElement* blocks : ChildrenNamed(root, "Blocks"))
        for (const TiXmlElement* block : ChildrenNamed(*blocks, nullptr)) {
            int s = 0;
            for (const TiXmlElement* steps : ChildrenNamed(*block, "steps"))
                for (const TiXmlElement* step : ChildrenNamed(*steps, nullptr)) {
                    // s moves on here, before the continue below can leave the loop body, so a
                    // step with a finding still counts. An unread member X in the third step of
                    // the first block gives "block 0 step 2: X".
                    const std::string place = "block " + std::to_string(b) + " step " + std::to_string(s++);
                    // A step member skipped takes the rest with it, the window among them.
                    if (const TiXmlElement* unread = GetRecordBinding<TStepHint>().FirstUnreadChild(*step)) {
                        out.push_back(place + ": " + unread->ValueStr());
                        continue;
                    }
                    for (const TiXmlElement* window : ChildrenNamed(*step, "hint_desc"))
                        if (const TiXmlElement* unread = GetRecordBinding<THintDesc>().FirstUnreadChild(*window))
                            out.push_back(place + " hint_desc: " + unread->ValueStr());
                }
            ++b;
        }
    return out;
}

bool LoadHintBehaviorDocument(const char* path, THintBehavior* behavior, std::vector<std::string>* unread)
{
    if (!path || !*path || !behavior) return false;
    TiXmlDocument document;
    if (!LoadXmlFile(path, &document)) return false;
    const TiXmlElement* root = FindDocumentRoot(document, kHintBehaviorRoot);
    if (!root) return false;
    // From here on the result is true even if members were skipped; unread is how a caller learns
    // of those.
    ReadXmlInto(*root, behavior);
    ResolveHintEventKinds(behavior);
    // Replaces what the list held, so an empty list means nothing was skipped. The earlier failure
    // returns leave it as it was.
    if (unread) *unread = FindUnreadHintMembers(*root);
    return true;
}

bool LoadHintBehaviorDocument(const char* path, THintBehavior* behavior)
{
    return LoadHintBehaviorDocument(path, behavior, nullptr);
}
