/*
 * Turns a physics scene into XML and back. On the way out, both writers first make a copy whose
 * addresses DocumentIdentities has replaced by 32-bit numbers, and build the document from that
 * copy. On the way in, a file and a text share ReadSceneRoot, which checks the root, counts bodies
 * and joints against the caps, and only then fills a record. The two differ in strictness: a file
 * may read in part, while a text must read completely.
 */
#include "PhysicsSceneFormat.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "XmlDocument.h"

void DeclareSchema(MemberTiXmlBinding<TSpaceDesc>& schema)
{
    schema.AddMember("w_width", &TSpaceDesc::w_width);
    schema.AddMember("w_height", &TSpaceDesc::w_height);
    schema.AddMember("sky_part", &TSpaceDesc::sky_part);
    schema.AddMember("gnd_part", &TSpaceDesc::gnd_part);
    schema.AddMember("scale", &TSpaceDesc::scale);
    schema.AddMember("origin", &TSpaceDesc::origin);
}

void DeclareSchema(MemberTiXmlBinding<TWorldDesc>& schema)
{
    schema.AddMember("allow_sleep", &TWorldDesc::allow_sleep);
    schema.AddMember("gravity", &TWorldDesc::gravity);
    schema.AddMember("worldAABB", &TWorldDesc::worldAABB);
    schema.AddMember("id_generic_gnd", &TWorldDesc::id_generic_gnd);
    schema.AddMember("id_original_gnd", &TWorldDesc::id_original_gnd);
    schema.AddMember("Bodies", &TWorldDesc::Bodies);
    schema.AddMember("Joints", &TWorldDesc::Joints);
    // Optional, so a document without a goal still reads completely; final_radius then stays 0.
    schema.AddMember("final_gl_x", &TWorldDesc::final_gl_x).SetOptional();
    schema.AddMember("final_gl_y", &TWorldDesc::final_gl_y).SetOptional();
    schema.AddMember("final_radius", &TWorldDesc::final_radius).SetOptional();
    schema.AddMember("initiator_name", &TWorldDesc::initiator_name).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<TB2Description>& schema)
{
    schema.AddMember("Worlds", &TB2Description::Worlds);
}

void DeclareSchema(MemberTiXmlBinding<TInstrumentDef2>& schema)
{
    schema.AddMember("Name", &TInstrumentDef2::Name);
    schema.AddMember("Count", &TInstrumentDef2::Count);
}

void DeclareSchema(MemberTiXmlBinding<TB2Scene>& schema)
{
    schema.AddMember("Space", &TB2Scene::Space);
    schema.AddMember("Physics", &TB2Scene::Physics);
    schema.AddMember("Quest_Pos", &TB2Scene::Quest_Pos);
    schema.AddMember("Instruments", &TB2Scene::Instruments).SetOptional();
}

namespace {

// A captured scene names bodies and joints by their live addresses, 64 bits wide here, while the document
// holds 32. Every distinct address of one document gets its own identity: its low 32 bits unless another
// address of the document has taken them, so that two bodies never share an identity in the file.
class DocumentIdentities {
public:
    // The result is a number in a pointer's type, good for comparing and writing but not for
    // following.
    template <class T>
    void Map(T*& address)
    {
        address = static_cast<T*>(Of(address));
    }

    void Map(TJointDesc& joint)
    {
        Map(joint.id);
        Map(joint.id_body1);
        Map(joint.id_body2);
    }

    // Links to other bodies go through the same table as the ids, so a save_parrent_id that equals
    // some body's id before the mapping still equals it afterwards. Recursion covers the nested
    // bodies; an address field added to these records needs its own line here.
    void Map(TBodyDesc& body)
    {
        Map(body.id);
        Map(body.save_id);
        Map(body.save_parrent_id);
        Map(body.save_linker_body_id);
        for (TShapeDesc& shape : body.Shapes) Map(shape.user_data);
        for (TBodyDesc& child : body.bodies) Map(child);
        for (TJointDesc& joint : body.joints) Map(joint);
    }

private:
    // An address seen before gets the number it was first given. A new one starts from its low
    // half and counts up past taken numbers: 0x100002000 gets 0x2000, and a later 0x200002000
    // finds that taken and gets 0x2001. The count wraps as unsigned, so a start of 0xFFFFFFFF goes
    // through 0 to 1.
    void* Of(void* address)
    {
        if (!address || address == kNoBodyIdentity) return address;
        auto [it, added] = given_.try_emplace(address, 0u);
        if (added) {
            uint32_t id = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address));
            // 0 and all ones stand for the ground and for no body.
            while (id == 0 || id == 0xFFFFFFFFu || !taken_.insert(id).second) ++id;
            it->second = id;
        }
        return reinterpret_cast<void*>(static_cast<uintptr_t>(it->second));
    }

    // given_ answers repeats of an address; taken_ holds the numbers handed out, which keeps two
    // addresses apart when their low halves agree.
    std::unordered_map<void*, uint32_t> given_;
    std::unordered_set<uint32_t> taken_;
};

TB2Scene WithDocumentIdentities(const TB2Scene& scene)
{
    TB2Scene copy = scene;
    // One table serves the whole scene, so numbers are distinct across worlds too, and a ground
    // identity still matches the listed body it refers to.
    DocumentIdentities ids;
    for (TWorldDesc& world : copy.Physics.Worlds) {
        ids.Map(world.id_generic_gnd);
        ids.Map(world.id_original_gnd);
        for (TBodyDesc& body : world.Bodies) ids.Map(body);
        for (TJointDesc& joint : world.Joints) ids.Map(joint);
    }
    return copy;
}

}  // namespace

bool PhysicsSceneToBuffer(const TB2Scene& scene, char** text, int* length)
{
    if (!text || !length) return false;
    TiXmlDocument document;
    BuildXmlDocument(&document, kPhysicsSceneRoot, WithDocumentIdentities(scene));
    return SaveDocumentToBuffer(document, text, length);
}

bool SavePhysicsSceneDocument(const char* path, const TB2Scene& scene)
{
    return SaveXmlDocument(path, kPhysicsSceneRoot, WithDocumentIdentities(scene));
}

namespace {

// Counted in the document before any record is made: body and joint elements at every depth.
bool CountsFit(const TiXmlElement& root, std::string* problem)
{
    size_t bodies = 0;
    size_t joints = 0;
    // An explicit stack in place of recursion, so a deeply nested document uses heap memory rather
    // than call stack. Visiting order is irrelevant, as only the totals matter.
    std::vector<const TiXmlElement*> open{&root};
    while (!open.empty()) {
        const TiXmlElement* e = open.back();
        open.pop_back();
        for (const TiXmlElement* child = e->FirstChildElement(); child; child = child->NextSiblingElement()) {
            if (child->ValueStr() == "body") ++bodies;
            if (child->ValueStr() == "joint") ++joints;
            open.push_back(child);
        }
    }
    std::string why;
    // The caps are inclusive: 1024 bodies pass, 1025 are refused. When both caps are exceeded, the
    // bodies are reported.
    if (bodies > kMaxSceneBodies)
        why = "it holds " + std::to_string(bodies) + " bodies, more than the " + std::to_string(kMaxSceneBodies) +
              " a level may hold";
    else if (joints > kMaxSceneJoints)
        why = "it holds " + std::to_string(joints) + " joints, more than the " + std::to_string(kMaxSceneJoints) +
              " a level may hold";
    if (problem) *problem = why;
    return why.empty();
}

// path: the file the document came from, named in the log when its read passes anything over; null for a text.
bool ReadSceneRoot(const TiXmlDocument& document, const char* path, TB2Scene* scene, bool whole,
                   std::string* problem)
{
    const TiXmlElement* root = FindDocumentRoot(document, kPhysicsSceneRoot);
    if (!root) {
        if (problem) *problem = std::string("its root is not \"") + kPhysicsSceneRoot + "\"";
        return false;
    }
    if (!CountsFit(*root, problem)) return false;
    // Read into a local record so that a refusal leaves the caller's scene as it was; the move at
    // the end replaces it whole.
    TB2Scene read;
    const bool complete = path ? ReadDataFileInto(path, *root, &read) : ReadXmlInto(*root, &read);
    if (!complete && whole) {
        if (problem) *problem = "a member it needs is missing or out of order";
        return false;
    }
    *scene = std::move(read);
    return true;
}

}  // namespace

bool LoadPhysicsSceneDocument(const char* path, TB2Scene* scene, std::string* problem)
{
    // Stays empty when the file reads only in part, since that counts as success here.
    if (problem) problem->clear();
    if (!path || !scene) return false;
    TiXmlDocument document;
    if (!LoadXmlFile(path, &document)) {
        if (problem) *problem = "it is missing, not XML or cut short";
        return false;
    }
    // As the standard loader: the record keeps whatever its schema read.
    return ReadSceneRoot(document, path, scene, false, problem);
}

bool ParsePhysicsSceneText(const char* text, TB2Scene* scene, std::string* problem)
{
    if (problem) problem->clear();
    TiXmlDocument document;
    if (!scene || !ParseXmlText(text, &document)) {
        if (problem) *problem = "it is not XML or cut short";
        return false;
    }
    // The null path marks a text, and whole is true, so a record that stops short is refused.
    return ReadSceneRoot(document, nullptr, scene, true, problem);
}
