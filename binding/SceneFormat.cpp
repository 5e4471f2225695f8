#include "SceneFormat.h"

#include "XmlDocument.h"

void DeclareSchema(MemberTiXmlBinding<THOObject>& schema)
{
    schema.AddMember("name", &THOObject::name);
    schema.AddMember("click_type", &THOObject::click_type).SetOptional();
    schema.AddMember("sub_object", &THOObject::sub_object).SetOptional();
    schema.AddMember("layer", &THOObject::layer).SetOptional();
    schema.AddMember("loop", &THOObject::loop).SetOptional();
    schema.AddMember("position", &THOObject::position);
    schema.AddMember("rotation", &THOObject::rotation);
    schema.AddMember("hide", &THOObject::hide);
    schema.AddMember("type", &THOObject::type);
    schema.AddMember("anim_idle", &THOObject::anim_idle).SetOptional();
    schema.AddMember("anim_begin", &THOObject::anim_begin).SetOptional();
    schema.AddMember("hide_type", &THOObject::hide_type).SetOptional();
    schema.AddMember("receiver_mutex", &THOObject::receiver_mutex).SetOptional();
    schema.AddMember("combi_mutex", &THOObject::combi_mutex).SetOptional();
    schema.AddMember("hide_mutex_secret", &THOObject::hide_mutex_secret).SetOptional();
    schema.AddMember("hide_object_mutex", &THOObject::hide_object_mutex).SetOptional();
    schema.AddMember("time_secret_last", &THOObject::time_secret_last).SetOptional();
    schema.AddMember("bonus_score", &THOObject::bonus_score).SetOptional();
    schema.AddMember("inventory_obj", &THOObject::inventory_obj).SetOptional();
    schema.AddMember("manual_render", &THOObject::manual_render).SetOptional();
    schema.AddMember("under_gui", &THOObject::under_gui).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<TWorldField>& schema)
{
    schema.AddMember("index", &TWorldField::index);
    schema.AddMember("rect", &TWorldField::rect);
    schema.AddMember("objects", &TWorldField::objects).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<THOScene>& schema)
{
    schema.AddMember("fields", &THOScene::fields);
}

bool LoadSceneDocument(const char* path, THOScene* scene)
{
    return LoadXmlDocument(path, kSceneRoot, scene);
}

bool SaveSceneDocument(const char* path, const THOScene& scene)
{
    return SaveXmlDocument(path, kSceneRoot, scene);
}

bool LoadUserSceneDocument(const char* path, THOScene* scene)
{
    if (!scene) return false;
    TiXmlDocument document;
    if (!LoadUserXmlFile(path, &document)) return false;
    const TiXmlElement* root = FindDocumentRoot(document, kSceneRoot);
    if (!root) return false;
    ReadXmlInto(*root, scene);
    return true;
}

bool SaveUserSceneDocument(const std::string& path, const THOScene& scene)
{
    TiXmlDocument document;
    BuildXmlDocument(&document, kSceneRoot, scene);
    return SaveXmlFileAt(document, path);
}
