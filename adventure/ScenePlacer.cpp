#include "ScenePlacer.h"

#include "HiddenObjectWorld.h"
#include "XmlDocument.h"

namespace {

void CopyIntoObject(const THOObject& record, CWorldObject* object)
{
    object->SetPosition(record.position.x, record.position.y);
    object->rotation = record.rotation;
    object->SetAnimIdle(record.anim_idle);
    object->SetAnimBegin(record.anim_begin);
    object->hide = record.hide;
    object->hideType = record.hide_type;
    object->receiverMutex = record.receiver_mutex;
    object->combiMutex = record.combi_mutex;
    object->layer = record.layer;
    object->subSubLocation = record.sub_object;
    object->loop = record.loop;
    object->hideMutexSecret = record.hide_mutex_secret;
    object->hideObjectMutex = record.hide_object_mutex;
    object->secretTimer = record.time_secret_last;
    object->bonusScore = record.bonus_score;
    object->manualRender = record.manual_render;
    object->clickType = record.click_type;
    object->inventoryObject = record.inventory_obj;
}

}  // namespace

void ApplySceneState(const THOScene& scene)
{
    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    for (const TWorldField& record : scene.fields) {
        WorldField* field = world.AddLayer(record);
        for (const THOObject& object : record.objects) {
            CWorldObject* placed =
                world.CreateWorldObject(object.name.c_str(), object.type, field, object.layer, object.loop);
            if (placed) CopyIntoObject(object, placed);
        }
    }
}

bool LoadSceneStateFile(const char* path, THOScene* scene)
{
    THOScene read;
    if (!LoadSceneDocument(path, scene ? scene : &read)) return false;
    if (scene) return true;
    HiddenObjectWorld::Instance().ClearFields();
    ApplySceneState(read);
    return true;
}

bool LoadSceneStateFromBuffer(const char* text)
{
    TiXmlDocument document;
    if (!ParseXmlText(text, &document)) return false;
    const TiXmlElement* root = FindDocumentRoot(document, kSceneRoot);
    if (!root) return false;
    THOScene scene;
    ReadXmlInto(*root, &scene);
    ApplySceneState(scene);
    return true;
}

THOObject CaptureObjectState(const CWorldObject& object)
{
    THOObject record;
    const THidingObjectDesc* desc = object.GetDescription();
    if (desc) record.name = desc->name;
    // Cells and movies carry their name themselves; a movie's own description has none.
    if (object.type == WorldObjectType::Match3Cell || record.name.empty()) {
        std::string name;
        object.GetName(&name);
        if (!name.empty() || object.type == WorldObjectType::Match3Cell) record.name = name;
    }
    const hgeVector at = object.GetPosition();
    record.position = hgeVector(at.x, at.y);
    record.rotation = object.rotation;
    record.hide = object.hide;
    record.type = object.type;
    record.hide_type = object.hideType;
    record.anim_idle = object.GetAnimIdle();
    record.anim_begin = object.GetAnimBegin();
    record.receiver_mutex = object.receiverMutex;
    record.combi_mutex = object.combiMutex;
    record.hide_mutex_secret = object.hideMutexSecret;
    record.hide_object_mutex = object.hideObjectMutex;
    record.time_secret_last = object.secretTimer;
    record.layer = object.layer;
    record.sub_object = object.subSubLocation;
    record.loop = object.loop;
    record.click_type = object.clickType;
    record.bonus_score = object.bonusScore;
    record.manual_render = object.manualRender;
    record.inventory_obj = object.GetInventoryObjectName();
    return record;
}

THOScene CaptureSceneState()
{
    THOScene scene;
    for (const auto& [index, field] : HiddenObjectWorld::Instance().Fields()) {
        TWorldField record;
        record.index = index;
        record.rect = TRECT{field.left, field.top, field.right, field.bottom};
        for (const CWorldObject* object : field.objects) record.objects.push_back(CaptureObjectState(*object));
        scene.fields.push_back(std::move(record));
    }
    return scene;
}

bool SaveSceneStateFile(const char* path)
{
    return SaveSceneDocument(path, CaptureSceneState());
}
