#pragma once
// The hidden-object scene document (root "Scene"): the fields of the screen, each with the objects placed in
// it. Scene documents in the data folder, the scenes the editor writes and the find games' saved states all
// have this form.
#include <string>
#include <vector>

#include "BasicTypeBindings.h"
#include "XmlBinding.h"

inline constexpr const char* kSceneRoot = "Scene";

// The kinds of placed object, the values of "type"; any other value places nothing.
namespace WorldObjectType {
enum : int {
    Sprite = 0,      // needs a description
    Animated = 1,    // needs a description
    Match3Cell = 2,  // needs a description
    Movie = 3,       // a movie of the movie library, by "name"
    Gui = 4,         // a placeholder for an interface control
};
}

// One placed object. The file holds the members in the schema's order, not in this one.
struct THOObject {
    std::string name;
    hgeVector position;
    float rotation = 0.0f;
    bool hide = false;
    int type = -1;
    int hide_type = 0;
    float anim_idle = 0.0f;
    float anim_begin = 0.0f;
    int receiver_mutex = 0;
    int combi_mutex = 0;
    int hide_mutex_secret = 0;
    int hide_object_mutex = 0;
    float time_secret_last = 0.0f;
    int bonus_score = 0;
    bool manual_render = false;
    bool under_gui = false;
    int layer = 0;
    bool loop = false;
    int sub_object = 0;
    int click_type = 0;
    std::string inventory_obj;

    bool operator==(const THOObject&) const = default;
};

// One field: an area of the screen (both edges included) with its objects.
struct TWorldField {
    int index = -1;
    TRECT rect;  // every read sets it: the member is required
    std::vector<THOObject> objects;

    bool operator==(const TWorldField&) const = default;
};

struct THOScene {
    std::vector<TWorldField> fields;

    bool operator==(const THOScene&) const = default;
};

void DeclareSchema(MemberTiXmlBinding<THOObject>& schema);
void DeclareSchema(MemberTiXmlBinding<TWorldField>& schema);
void DeclareSchema(MemberTiXmlBinding<THOScene>& schema);

constexpr const char* VectorItemTag(VectorItem<THOObject>)
{
    return "object";
}
constexpr const char* VectorItemTag(VectorItem<TWorldField>)
{
    return "field";
}

// The most objects and fields a scene may hold: a scene of more is refused at load (a scene has tens).
inline constexpr size_t kMaxSceneObjects = 4096;
inline constexpr size_t kMaxSceneFields = 256;
// Positions beyond this, in either direction, lie outside any world a scene is drawn in.
inline constexpr float kMaxSceneCoordinate = 65536.0f;

// What reading a scene document found: the unknown elements passed over, the objects lost, and why it was
// refused.
struct SceneReadNotes {
    std::vector<std::string> skipped;  // "<name> at line N"
    size_t unreadObjects = 0;  // object elements the record lost (a member missing or out of order)
    std::string problem;       // empty when the scene was read
};

// The scene of a document's root element "Scene": elements no member names are skipped wherever they stand,
// then the record must read, hold at most kMaxSceneFields fields and kMaxSceneObjects objects, and every value of
// its objects must be finite with positions inside the world. False, with the reason in the notes and the record
// untouched, otherwise. An object that fails to read empties its field's list, as the binding has it: the notes
// count the objects so lost, and the game refuses such a scene.
bool ReadSceneElement(TiXmlElement* root, THOScene* scene, SceneReadNotes* notes);
// A scene document read with the standard loader (disk, then the file-system module; root "Scene") and
// ReadSceneElement. False for a document missing, not XML or cut, of another root, or refused.
bool LoadSceneDocument(const char* path, THOScene* scene, SceneReadNotes* notes = nullptr);
// A saved scene text read as LoadSceneDocument reads a file.
bool ParseSceneText(const char* text, THOScene* scene, SceneReadNotes* notes = nullptr);
// Writes the scene as a document of root "Scene"; false when the file cannot be written.
bool SaveSceneDocument(const char* path, const THOScene& scene);
// The same for a scene file of the player's user folder, at its path as it stands (never the data folder's rule
// or the pack); the record is untouched on failure.
bool LoadUserSceneDocument(const char* path, THOScene* scene);
bool SaveUserSceneDocument(const std::string& path, const THOScene& scene);
