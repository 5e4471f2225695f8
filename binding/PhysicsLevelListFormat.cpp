/*
 * Reads the physics levels into records in document order. LoadPhysicsLevelDescs finds the root
 * and hands the vector to the binding, which fills each level by its schema and the level's
 * walkthrough by the nested one. A level that fails costs itself and those after it, not the
 * levels already read.
 */
#include "PhysicsLevelListFormat.h"

#include "XmlDocument.h"

void DeclareSchema(MemberTiXmlBinding<TPlacementHintDesc>& schema)
{
    schema.AddMember("type_name", &TPlacementHintDesc::type_name).SetOptional();
    schema.AddMember("intro_text", &TPlacementHintDesc::intro_text).SetOptional();
    schema.AddMember("target_point", &TPlacementHintDesc::target_point).SetOptional();
    schema.AddMember("target_radius", &TPlacementHintDesc::target_radius).SetOptional();
    schema.AddMember("target_text", &TPlacementHintDesc::target_text).SetOptional();
    schema.AddMember("expected_action", &TPlacementHintDesc::expected_action).SetOptional();
    schema.AddMember("action_text", &TPlacementHintDesc::action_text).SetOptional();
    schema.AddMember("final_text", &TPlacementHintDesc::final_text).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<TPhysicsLevelDesc>& schema)
{
    schema.AddMember("title", &TPhysicsLevelDesc::title);
    schema.AddMember("help_text", &TPhysicsLevelDesc::help_text).SetOptional();
    schema.AddMember("help_sprite", &TPhysicsLevelDesc::help_sprite).SetOptional();
    schema.AddMember("background_sprite", &TPhysicsLevelDesc::background_sprite).SetOptional();
    schema.AddMember("resources", &TPhysicsLevelDesc::resources).SetOptional();
    schema.AddMember("scene", &TPhysicsLevelDesc::scene).SetOptional();
    schema.AddMember("physics", &TPhysicsLevelDesc::physics).SetOptional();
    schema.AddMember("full_time", &TPhysicsLevelDesc::full_time).SetOptional();
    schema.AddMember("mini_game", &TPhysicsLevelDesc::mini_game).SetOptional();
    schema.AddMember("name", &TPhysicsLevelDesc::name).SetOptional();
    schema.AddMember("hint", &TPhysicsLevelDesc::hint).SetOptional();
}

bool LoadPhysicsLevelDescs(const char* path, std::vector<TPhysicsLevelDesc>* levels)
{
    if (!levels) return false;
    // Cleared before the path is looked at, so the failures below leave an empty list rather than
    // the previous one.
    levels->clear();
    if (!path) return false;
    TiXmlDocument document;
    if (!LoadXmlFile(path, &document)) return false;
    const TiXmlElement* root = FindDocumentRoot(document, kPhysicsLevelListRoot);
    if (!root) return false;
    // The reader stops at the first level that fails and leaves it half read.
    if (!ReadDataFileInto(path, *root, levels) && !levels->empty()) levels->pop_back();
    // True for a shortened list as well: if the third of five levels fails, the vector holds two
    // whole levels and a half-read one, the last is popped, and the caller gets two. The emptiness
    // test guards pop_back, which is undefined on an empty vector.
    return true;
}
