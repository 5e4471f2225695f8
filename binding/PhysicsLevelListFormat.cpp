#include "PhysicsLevelListFormat.h"

#include "XmlDocument.h"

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
}

bool LoadPhysicsLevelDescs(const char* path, std::vector<TPhysicsLevelDesc>* levels)
{
    if (!levels) return false;
    levels->clear();
    if (!path) return false;
    TiXmlDocument document;
    if (!LoadXmlFile(path, &document)) return false;
    const TiXmlElement* root = FindDocumentRoot(document, kPhysicsLevelListRoot);
    if (!root) return false;
    // The reader stops at the first level that fails and leaves it half read.
    if (!ReadXmlInto(*root, levels) && !levels->empty()) levels->pop_back();
    return true;
}
