#pragma once
// Body descriptions of the physics puzzle mode: the physics state, game side, shapes, nested child bodies and
// the joints among them. The root of an instrument body file, an item of a body's "bodies" and of a saved
// world's "Bodies".
#include <string>
#include <utility>
#include <vector>

#include "BasicTypeBindings.h"
#include "EntityFormat.h"
#include "InstrumentFiles.h"
#include "JointFormat.h"
#include "XmlBinding.h"
#include "b2ShapeDef.h"


struct TCircleShapeDesc {
    b2Vec2 local_pos;  // from the body's position, in the body's frame
    float radius = 0.0f;
    bool operator==(const TCircleShapeDesc& other) const;  // bitwise
};

struct TPolyShapeDesc {
    std::vector<b2Vec2> Vertices;  // from the shape's position, in the body's frame; the engine holds 128
    bool operator==(const TPolyShapeDesc&) const = default;
};

struct TShapeDesc {
    b2ShapeType type = e_circleShape;  // zero; only circles and polygons make a shape
    b2Vec2 pos;  // world position when captured; places a polygon on its body
    b2Mat22 R;
    float friction = 0.0f;
    float restitution = 0.0f;
    float max_radius = 0.0f;
    unsigned short CBits = 0;
    unsigned short MBits = 0;
    short group_index = 0;
    void* user_data = nullptr;
    TPolyShapeDesc data_poly;
    TCircleShapeDesc data_circle;

    bool operator==(const TShapeDesc&) const = default;
};

// The placement actions a body may offer; a made body holds them as indices into this table.
inline constexpr const char* kBodyActionNames[] = {"leftrotation", "action", "delete", "link", "rightrotation",
                                                   "mirror"};
inline constexpr int kBodyActionCount = static_cast<int>(std::size(kBodyActionNames));
// The index of an action name, compared exactly; -1 for a name not in the table.
int FindBodyAction(std::string_view name);

// The engine's body flags that set up a made body.
inline constexpr unsigned int kBodyFlagAsleep = 0x08;
inline constexpr unsigned int kBodyFlagAllowSleep = 0x10;
// The only flags a description sets on a made body; the engine keeps its own (static, frozen, removed).
inline constexpr unsigned int kDescribedBodyFlags = kBodyFlagAsleep | kBodyFlagAllowSleep;
// A body's shapes beyond this many are not made.
inline constexpr int kMaxBodyShapes = 64;

struct TBodyDesc {
    TBodyDesc()
    {
        // The embedded entity is zero like every other field.
        entity.used_render_blocks = 0;
    }

    void* id = nullptr;  // how the joints of its file name it; a captured body's own identity
    float ang_damping = 0.0f;
    float ang_velocity = 0.0f;
    b2Vec2 center;
    unsigned int flags = 0;
    b2Vec2 force;
    float I = 0.0f;
    float invI = 0.0f;
    float invMass = 0.0f;
    float lin_damping = 0.0f;
    b2Vec2 lin_velocity;
    float mass = 0.0f;  // 0 gives massless shapes, anything else density 100
    b2Vec2 pos;
    b2Vec2 pos0;
    b2Mat22 R;
    float rot = 0.0f;
    float rot0 = 0.0f;
    float sleep_time = 0.0f;
    float torque = 0.0f;
    TBaseEntityDesc entity;
    std::vector<TShapeDesc> Shapes;
    bool speed_calc = false;  // read by nothing
    int material_id = 0;
    std::string type_name;  // the instrument's key; nested bodies are renamed on load
    void* save_id = nullptr;
    void* save_parrent_id = nullptr;
    void* save_linker_body_id = nullptr;
    std::vector<TBodyDesc> bodies;  // nested child bodies
    std::vector<TJointDesc> joints;
    bool body_static = false;
    bool enable = true;
    std::string name;  // goals name their initiator by it
    int category = 0;  // instrument panel group
    std::vector<std::string> actions;
    bool mirror = false;

    bool operator==(const TBodyDesc&) const = default;
};

void DeclareSchema(MemberTiXmlBinding<TCircleShapeDesc>& schema);
void DeclareSchema(MemberTiXmlBinding<TPolyShapeDesc>& schema);
void DeclareSchema(MemberTiXmlBinding<TShapeDesc>& schema);
void DeclareSchema(MemberTiXmlBinding<TBodyDesc>& schema);

constexpr const char* VectorItemTag(VectorItem<TShapeDesc>)
{
    return "shape";
}
constexpr const char* VectorItemTag(VectorItem<TBodyDesc>)
{
    return "body";
}

// Instrument body files: the list names them, the resource script holds their sprites. Both the list and the
// files are read through the file-system module only, never from the disk directly.
inline constexpr const char* kInstrumentListRoot = "bodies";
inline constexpr const char* kInstrumentListItem = "body";
inline constexpr const char* kBodyFileRoot = "body";

// The body file paths of the list in order; children of other names and items without text are skipped.
// False when the module has no list document.
bool LoadInstrumentList(const char* path, std::vector<std::string>* paths);

// One body file: false, with the record untouched, when the module cannot deliver it, it does not parse or its
// root is not exactly "body". Otherwise true whatever the record read: a gap leaves what came before it.
bool LoadBodyFile(const char* path, TBodyDesc* body);

// The name under which the template of a nested body is kept.
std::string ChildTemplateName(const std::string& instrument, int position, int depth);

// Renames the nested bodies of an instrument's root body, depth first, and collects a template of each under
// its new name: a copy taken before its own nested bodies are renamed.
void NameChildTemplates(TBodyDesc* root, std::vector<std::pair<std::string, TBodyDesc>>* templates);

