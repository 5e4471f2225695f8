/*
 * Moves scenes between documents and the single world instance. A load first parses into a
 * separate THOScene and places objects only once the read is accepted, so a refused document
 * places nothing. A save captures the world into a fresh THOScene and hands that to a file, a user
 * file or a buffer. CopyIntoObject and CaptureObjectState are counterparts: a member handled by
 * one and not the other is lost on a save and reload.
 */
#include "ScenePlacer.h"

#include "HiddenObjectWorld.h"
#include "EngineGlobal.h"
#include "XmlDocument.h"

namespace {

// Name and type are not copied because CreateWorldObject has already used them to make the object.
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
        // AddLayer destroys what a field of the same index held, so if two records both carry
        // index 2, only the objects of the second remain.
        WorldField* field = world.AddLayer(record);
        for (const THOObject& object : record.objects) {
            // Types 0 to 2 are made from registered descriptions, so the location's object list
            // has to be loaded before its scene is placed.
            CWorldObject* placed =
                world.CreateWorldObject(object.name.c_str(), object.type, field, object.layer, object.loop);
            if (placed) CopyIntoObject(object, placed);
        }
    }
}

namespace {

// What the read of a scene passed over or refused, in the log with the scene's name. A scene that lost
// objects is refused: its find list would lack them and the game could end won before it began.
bool Logged(bool read, SceneReadNotes& notes, const char* source)
{
    // A read that succeeded but passed over even one object turns into a failure here, before the
    // caller places anything.
    if (read && notes.unreadObjects > 0) {
        read = false;
        notes.problem = std::to_string(notes.unreadObjects) +
                        " of its objects lack a member they need, or hold one out of order";
    }
    // The verdict is settled above, so it is the same with or without an engine to log to.
    if (!g_Hge) return read;
    // Unknown elements are only reported; they do not change the result.
    if (!notes.skipped.empty()) {
        std::string list;
        for (const std::string& s : notes.skipped) list += (list.empty() ? "" : ", ") + s;
        g_Hge->System_Log("Scene %s: unknown elements skipped: %s", source, list.c_str());
    }
    if (!read) g_Hge->System_Log("Scene %s cannot be read: %s", source, notes.problem.c_str());
    return read;
}

}  // namespace

bool LoadSceneStateFile(const char* path, THOScene* scene)
{
    SceneReadNotes notes;
    // Logged takes the notes by reference, so it sees what the read filled in whichever argument
    // is evaluated first.
    if (scene) return Logged(LoadSceneDocument(path, scene, &notes), notes, path ? path : "(none)");
    // Emptied first: callers go on with an empty scene when the file cannot be read.
    HiddenObjectWorld::Instance().ClearFields();
    THOScene read;
    if (!Logged(LoadSceneDocument(path, &read, &notes), notes, path ? path : "(none)")) return false;
    ApplySceneState(read);
    return true;
}

bool LoadSceneStateFromBuffer(const char* text)
{
    if (!text) return false;
    THOScene scene;
    SceneReadNotes notes;
    if (!Logged(ParseSceneText(text, &scene, &notes), notes, "state saved in the progress")) return false;
    ApplySceneState(scene);
    return true;
}

void CaptureObjectState(THOObject* record, const CWorldObject* object)
{
    if (!record || !object) return;
    const THidingObjectDesc* desc = object->GetDescription();
    // Set before GetName, which may then replace it; an object without a description starts from
    // an empty name.
    record->name = desc ? desc->name : std::string();
    // A movie names its movie; the other kinds leave the name alone.
    object->GetName(&record->name);
    const hgeVector at = object->GetPosition();
    record->position = hgeVector(at.x, at.y);
    record->rotation = object->rotation;
    record->hide = object->hide;
    record->type = object->type;
    record->hide_type = object->hideType;
    record->anim_idle = object->GetAnimIdle();
    record->anim_begin = object->GetAnimBegin();
    record->receiver_mutex = object->receiverMutex;
    record->combi_mutex = object->combiMutex;
    record->hide_mutex_secret = object->hideMutexSecret;
    record->hide_object_mutex = object->hideObjectMutex;
    record->time_secret_last = object->secretTimer;
    record->layer = object->layer;
    record->sub_object = object->subSubLocation;
    record->loop = object->loop;
    record->click_type = object->clickType;
    record->bonus_score = object->bonusScore;
    record->manual_render = object->manualRender;
    record->inventory_obj = object->GetInventoryObjectName();
}

void CaptureSceneState(THOScene* scene)
{
    if (!scene) return;
    // Fields are appended, so the scene should arrive empty: leftover records with the same index
    // would compete when placed.
    for (const auto& [index, field] : HiddenObjectWorld::Instance().Fields()) {
        // A field with nothing to save, such as one holding only GUI objects, is still recorded,
        // which keeps its rectangle.
        TWorldField record;
        record.index = index;
        record.rect = TRECT{field.left, field.top, field.right, field.bottom};
        for (const CWorldObject* object : field.objects) {
            // A GUI object stands for a control of the screen, which makes its own again.
            if (object->type == WorldObjectType::Gui) continue;
            THOObject captured;
            CaptureObjectState(&captured, object);
            record.objects.push_back(std::move(captured));
        }
        scene->fields.push_back(std::move(record));
    }
}

bool SaveSceneStateFile(const char* path)
{
    THOScene scene;
    CaptureSceneState(&scene);
    return SaveSceneDocument(path, scene);
}

bool SaveSceneStateToUserFile(const char* path)
{
    if (!path || !*path) return false;
    THOScene scene;
    CaptureSceneState(&scene);
    return SaveUserSceneDocument(path, scene);
}

bool LoadSceneStateFromUserFile(const char* path)
{
    THOScene read;
    if (!LoadUserSceneDocument(path, &read)) return false;
    // Clearing after the read keeps the current scene when the file fails. It is still needed
    // before placing: with fields 0 and 1 in the world and only 0 in the file, field 1 would
    // otherwise keep its objects.
    HiddenObjectWorld::Instance().ClearFields();
    ApplySceneState(read);
    return true;
}

bool SaveSceneStateToBuffer(char** text, int* length)
{
    if (!text || !length) return false;
    THOScene scene;
    CaptureSceneState(&scene);
    TiXmlDocument document;
    BuildXmlDocument(&document, kSceneRoot, scene);
    return SaveDocumentToBuffer(document, text, length);
}
