#include "InstrumentLibrary.h"

#include <cstdint>
#include <utility>

#include "CBaseAbility.h"
#include "CBodyEntity.h"
#include "DescriptionConversion.h"
#include "PhysicsWorldHolder.h"
#include "TextHelpers.h"
#include "XmlDocument.h"
#include "b2Joint.h"
#include "b2World.h"
#include "hgeResourceManager.h"

InstrumentLibrary* g_InstrumentLibrary = nullptr;

namespace {

// A body of an instance being built, under the identity its description gives it.
struct BuiltBody {
    const void* id;
    b2Body* body;
};

// Identities are opaque values of one description: compared, never followed.
bool SameIdentity(const void* a, const void* b)
{
    return reinterpret_cast<uintptr_t>(a) == reinterpret_cast<uintptr_t>(b);
}

b2Body* ResolveJointBody(const b2Body* identity, const std::vector<BuiltBody>& built)
{
    if (identity == kGroundBodyIdentity) return PhysicsWorldHolder::groundBody;
    if (identity == kNoBodyIdentity) return nullptr;
    for (const BuiltBody& b : built)
        if (SameIdentity(b.id, identity)) return b.body;
    return nullptr;
}

void MakeJoints(const std::vector<TJointDesc>& joints, const std::vector<BuiltBody>& built)
{
    for (const TJointDesc& jd : joints) {
        b2Body* body1 = ResolveJointBody(jd.id_body1, built);
        b2Body* body2 = ResolveJointBody(jd.id_body2, built);
        CreateJointFromDesc(jd, body1, body2);
    }
}

// Makes the nested bodies of a description under body, then the joints among the body and its whole subtree.
// Every body made below is added to *subtree when given.
void CreateChildBodies(InstrumentLibrary& library, b2Body* body, const TBodyDesc& desc,
                       std::vector<BuiltBody>* subtree)
{
    std::vector<BuiltBody> built{{desc.id, body}};
    body->childBodies.clear();
    // Copies: making a child rewrites its template's description, which may hold the lists being walked.
    const std::vector<TBodyDesc> children = desc.bodies;
    const std::vector<TJointDesc> joints = desc.joints;
    CBodyEntity* parentEntity = GetBodyEntity(body);
    for (const TBodyDesc& childDesc : children) {
        InstrumentTemplate* childTemplate = library.FindTemplate(childDesc.type_name);
        if (!childTemplate) continue;
        BuildBodyDef(childDesc, &childTemplate->bodyDef, childTemplate->circleDefs, childTemplate->polyDefs);
        b2Body* child = CreateBodyWithEntity(&childTemplate->bodyDef);
        if (!child) continue;
        ApplyBodyDesc(childDesc, child);
        if (CBodyEntity* childEntity = GetBodyEntity(child); childEntity && parentEntity)
            childEntity->renderPriority = parentEntity->renderPriority;
        childTemplate->description = childDesc;
        childTemplate->remainingCount = 0;
        childTemplate->name = kUsedChildTemplateName;
        AttachBodyAbilities(child, childTemplate);
        body->childBodies.push_back(child);
        child->typeName = childDesc.type_name;
        child->parentBody = body;
        built.push_back({childDesc.id, child});
        CreateChildBodies(library, child, childDesc, &built);
    }
    MakeJoints(joints, built);
    if (subtree) subtree->insert(subtree->end(), built.begin() + 1, built.end());
}

// The body file into the template: its description, body definition and the templates of its nested bodies.
bool LoadTemplateFile(InstrumentLibrary& library, const char* path, InstrumentTemplate* t)
{
    if (!LoadBodyFile(path, &t->description)) return false;
    BuildBodyDef(t->description, &t->bodyDef, t->circleDefs, t->polyDefs);
    std::vector<std::pair<std::string, TBodyDesc>> children;
    NameChildTemplates(&t->description, &children);
    for (auto& [name, childDesc] : children) {
        auto child = std::make_unique<InstrumentTemplate>();
        child->name = name;
        child->description = std::move(childDesc);
        // Two nested bodies of one name (same place and depth under different parents): the later one stays.
        library.templates[name] = std::move(child);
    }
    return true;
}

// A prototype only lends its looks to the replay: frozen, it has no broad-phase proxies, so it touches
// nothing, and no island steps it.
void MarkPrototype(b2Body* body)
{
    body->prototype = 1;
    body->bodyStatic = 1;
    body->Freeze();
}

// The body, its child tree and every body joined to one of them.
void MarkPrototypeTree(b2Body* body, int depth)
{
    if (!body || body->prototype || depth > kMaxInstrumentDepth) return;
    MarkPrototype(body);
    for (JointNode* node = body->jointList; node; node = node->next)
        if (node->other && node->other != PhysicsWorldHolder::groundBody &&
            node->other != PhysicsWorldHolder::world->GetGroundBody())
            MarkPrototypeTree(node->other, depth + 1);
    for (b2Body* child : body->childBodies) MarkPrototypeTree(child, depth + 1);
}

// Moves the child tree of a body by the same offset, keeping each child's angle.
void ShiftChildTree(b2Body* body, const b2Vec2& offset, int depth)
{
    if (depth > kMaxInstrumentDepth) return;
    for (b2Body* child : body->childBodies) {
        child->SetCenterPose(child->position + offset, child->rotation);
        ShiftChildTree(child, offset, depth + 1);
    }
}

std::string ChildText(const TiXmlElement& parent, const char* name)
{
    const TiXmlElement* child = parent.FirstChildElement(name);
    const char* text = child ? child->GetText() : nullptr;
    return text ? text : "";
}

}  // namespace

InstrumentLibrary::InstrumentLibrary() = default;

InstrumentLibrary::~InstrumentLibrary()
{
    templates.clear();
    resources_.reset();
    // A prototype a world clear removed, or one of a world already gone, is not handed on: its address may be
    // taken by a body of the next world by the time the holder destroys what is scheduled.
    for (const auto& [name, body] : prototypes)
        if (ValidateWorldBody(body) && body->prototype) ScheduleBodyDestroy(body);
    prototypes.clear();
    bodyFiles.clear();
}

void InstrumentLibrary::LoadResources(const char* path)
{
    if (!path) return;
    resources_ = std::make_unique<hgeResourceManager>(path);
}

hgeSprite* InstrumentLibrary::GetSprite(const char* name) const
{
    if (!resources_ || !name || !*name) return nullptr;
    return resources_->GetSprite(name);
}

InstrumentTemplate* InstrumentLibrary::FindTemplate(const std::string& name) const
{
    if (name.empty()) return nullptr;
    const auto it = templates.find(name);
    return it != templates.end() ? it->second.get() : nullptr;
}

bool InstrumentLibrary::HasPlaceableOfCategory(int category) const
{
    for (const auto& [name, t] : templates)
        if (t->description.category == category && t->remainingCount > 0) return true;
    return false;
}

bool InstrumentLibrary::LoadBodyList(const char* path)
{
    bodyFiles.clear();
    return LoadInstrumentList(path, &bodyFiles);
}

void InstrumentLibrary::LoadBodyFiles()
{
    for (size_t i = 0; i < bodyFiles.size(); ++i) {
        auto t = std::make_unique<InstrumentTemplate>();
        if (!LoadTemplateFile(*this, bodyFiles[i].c_str(), t.get())) continue;
        t->name = t->bodyDef.name;
        // The draw priority is the file's place in the list, whatever the file says.
        t->description.entity.render_prior = static_cast<int>(i);
        const std::string name = t->name;
        templates[name] = std::move(t);
    }
}

void InstrumentLibrary::CreatePrototypes()
{
    if (!PhysicsWorldHolder::world) return;
    for (const auto& [name, t] : templates) {
        b2Body* body = CreateBodyFromTemplate(name.c_str(), kPrototypePosition, kPrototypePosition, true);
        if (!body) continue;
        MarkPrototypeTree(body, 0);
        prototypes[name] = body;
    }
}

void InstrumentLibrary::LoadInstrumentDescs(const char* path)
{
    TiXmlDocument document;
    if (!LoadXmlFromVfs(path, &document)) return;
    const TiXmlElement* root = FindDocumentRoot(document, kInstrumentDescsRoot);
    if (!root) return;
    for (const TiXmlElement* object = root->FirstChildElement("Object"); object;
         object = object->NextSiblingElement("Object")) {
        InstrumentTemplate* t = FindTemplate(ChildText(*object, "Tech_name"));
        if (!t) continue;
        Utf8ToAnsi(ChildText(*object, "Name"), &t->displayName);
        Utf8ToAnsi(ChildText(*object, "Desc"), &t->descriptionText);
    }
}

void LoadInstrumentLibrary(const char* listPath)
{
    InstrumentLibrary* library = g_InstrumentLibrary;
    if (!library || !library->LoadBodyList(listPath)) return;
    library->LoadBodyFiles();
    library->CreatePrototypes();
    library->LoadInstrumentDescs(kInstrumentDescsPath);
}

b2Body* CreateBodyFromTemplate(const char* name, float x, float y, bool saved)
{
    if (!g_InstrumentLibrary || !name) return nullptr;
    InstrumentTemplate* t = g_InstrumentLibrary->FindTemplate(name);
    if (!t) return nullptr;
    b2Body* body = CreateBodyWithEntity(&t->bodyDef);
    if (!body) return nullptr;
    InstantiateTemplate(t, x, y, body);
    SetSavedTree(body, saved);
    return body;
}

b2Body* InstantiateTemplate(InstrumentTemplate* bodyTemplate, float x, float y, b2Body* body)
{
    if (!bodyTemplate || !body || !g_InstrumentLibrary) return body;
    ApplyBodyDesc(bodyTemplate->description, body);
    CreateChildBodies(*g_InstrumentLibrary, body, bodyTemplate->description, nullptr);
    // The children stand where the file put them, around the root's authored place: they move with the root,
    // or the first step would pull them across the world through their joints.
    const b2Vec2 offset = b2Vec2(x, y) - body->position;
    body->SetCenterPose(b2Vec2(x, y), body->rotation);
    ShiftChildTree(body, offset, 0);
    AttachBodyAbilities(body, bodyTemplate);
    return body;
}

void SetSavedTree(b2Body* body, bool saved)
{
    if (!body) return;
    body->saved = saved ? 1 : 0;
    for (b2Body* child : body->childBodies) SetSavedTree(child, saved);
}
