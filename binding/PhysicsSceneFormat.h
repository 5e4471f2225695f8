#pragma once
// The physics scene document (root "Scene"): a physics level's view, its world with the bodies and joints, the
// goal point and the instruments still to place. The puzzle mode captures a running level into it for the level
// save and describes its levels with it.
#include <string>
#include <vector>

#include "BasicTypeBindings.h"
#include "BodyFormat.h"
#include "JointFormat.h"
#include "XmlBinding.h"

struct b2Body;

inline constexpr const char* kPhysicsSceneRoot = "Scene";

// The view at capture: the view transform's values after its two screen-size integers, in its order.
struct TSpaceDesc {
    float w_width = 0.0f;  // world units
    float w_height = 0.0f;
    float sky_part = 1.0f;  // fraction of the screen height, from the top, where world y = 0 is drawn
    float gnd_part = 0.0f;
    float scale = 1.0f;  // zoom
    b2Vec2 origin;       // camera position

    bool operator==(const TSpaceDesc&) const = default;
};

// One physics world. Body and ground identities refer to the "id" of bodies listed in Bodies.
struct TWorldDesc {
    bool allow_sleep = false;
    b2Vec2 gravity;
    b2AABB worldAABB;  // all zero for a world without a broad phase
    b2Body* id_generic_gnd = nullptr;   // the world's own ground body
    b2Body* id_original_gnd = nullptr;  // the level's ground body when it belongs to this world
    std::vector<TBodyDesc> Bodies;      // the saved bodies, oldest first
    std::vector<TJointDesc> Joints;     // joints whose two bodies are both saved, oldest first
    float final_gl_x = 0.0f;            // goal point
    float final_gl_y = 0.0f;
    float final_radius = 0.0f;   // 0: the level has no goal point
    std::string initiator_name;  // empty: every body carrying an initiator event

    bool operator==(const TWorldDesc&) const = default;
};

struct TB2Description {
    std::vector<TWorldDesc> Worlds;  // a capture writes one
    bool operator==(const TB2Description&) const = default;
};

// The remaining count of one instrument template.
struct TInstrumentDef2 {
    int Count = 0;
    std::string Name;
    bool operator==(const TInstrumentDef2&) const = default;
};

// The name a nested template takes once a body has been made from it.
inline constexpr const char* kUsedChildTemplateName = "AnyChield";

struct TB2Scene {
    TSpaceDesc Space;
    TB2Description Physics;
    b2Vec2 Quest_Pos;  // never set: always (0, 0)
    std::vector<TInstrumentDef2> Instruments;  // in the instrument library's name order

    bool operator==(const TB2Scene&) const = default;
};

void DeclareSchema(MemberTiXmlBinding<TSpaceDesc>& schema);
void DeclareSchema(MemberTiXmlBinding<TWorldDesc>& schema);
void DeclareSchema(MemberTiXmlBinding<TB2Description>& schema);
void DeclareSchema(MemberTiXmlBinding<TInstrumentDef2>& schema);
void DeclareSchema(MemberTiXmlBinding<TB2Scene>& schema);

constexpr const char* VectorItemTag(VectorItem<TWorldDesc>)
{
    return "world";
}
constexpr const char* VectorItemTag(VectorItem<TInstrumentDef2>)
{
    return "instrument";
}

// Both writers give every distinct body and joint address of the scene its own 32-bit identity (its low half
// where that is free), and keep null and the no-body identity as they are.
// The scene as the text of a "Scene" document, a new[] array of *length + 1 bytes the caller deletes with
// delete[]. False, with *text unchanged, when text or length is null or the text cannot be made.
bool PhysicsSceneToBuffer(const TB2Scene& scene, char** text, int* length);
// Writes the scene as a "Scene" document; false when the file cannot be written.
bool SavePhysicsSceneDocument(const char* path, const TB2Scene& scene);

// The most bodies (nested parts included) and joints a physics scene may hold: a level has tens, the engine's
// broad phase holds 2048 shapes, and a scene of more is refused before any record is made of it.
inline constexpr size_t kMaxSceneBodies = 1024;
inline constexpr size_t kMaxSceneJoints = 2048;

// The standard loader (disk, then the file-system module; root "Scene"). False, with the reason in *problem
// when given, for a document missing, not XML, of another root, or of more bodies or joints than the caps.
bool LoadPhysicsSceneDocument(const char* path, TB2Scene* scene, std::string* problem = nullptr);
// A scene text (a level save's) read as LoadPhysicsSceneDocument reads a file; false also when the record does
// not read.
bool ParsePhysicsSceneText(const char* text, TB2Scene* scene, std::string* problem = nullptr);
