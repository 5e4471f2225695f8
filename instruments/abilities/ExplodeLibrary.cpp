/*
 * Builds a table of explosion sprite sets from an XML list and finds the set for a body by name.
 * LoadExplodes empties the table and has LoadExplodeDesc read one description per listed object,
 * which creates the entry's resource manager and collects sprites from it. Each entry owns its
 * manager but holds bare sprite pointers, so the two have to be dropped together.
 */
#include "ExplodeLibrary.h"

#include <utility>

#include "CBodyEntity.h"
#include "XmlDocument.h"
#include "hgeResourceManager.h"

// The table owns its entries, so a pointer returned by Find is good only until Reset or the next
// load.
std::map<std::string, std::unique_ptr<ExplodeEntry>> ExplodeLibrary::entries;

namespace {

// A missing element or one without text gives an empty string, never null. The text belongs to the
// document and must be used or copied while that lives.
const char* ChildText(const TiXmlElement& parent, const char* name)
{
    const TiXmlElement* child = parent.FirstChildElement(name);
    const char* text = child ? child->GetText() : nullptr;
    return text ? text : "";
}

}  // namespace

ExplodeEntry::ExplodeEntry() = default;
ExplodeEntry::~ExplodeEntry() = default;

ExplodeEntry* ExplodeLibrary::Find(const char* name)
{
    if (!name) return nullptr;
    const auto it = entries.find(name);
    return it != entries.end() ? it->second.get() : nullptr;
}

void ExplodeLibrary::Reset()
{
    entries.clear();
}

void LoadExplodeLibrary()
{
    LoadExplodes(kExplodeListPath);
}

void LoadExplodes(const char* path)
{
    // Emptied before the path is looked at, so a null path or an unreadable list leaves an empty
    // table, not the former one.
    ExplodeLibrary::Reset();
    if (!path) return;
    TiXmlDocument document;
    if (!LoadXmlFromVfs(path, &document)) return;
    const TiXmlElement* root = FindDocumentRoot(document, kExplodeRoot);
    if (!root) return;
    for (const TiXmlElement* object = root->FirstChildElement("object"); object;
         object = object->NextSiblingElement("object")) {
        std::string name = ChildText(*object, "name");
        // A repeated name keeps the first entry, without reading the later file.
        if (ExplodeLibrary::entries.count(name)) continue;
        auto entry = std::make_unique<ExplodeEntry>();
        // A refused entry goes with its resources.
        if (!LoadExplodeDesc(entry.get(), ChildText(*object, "path"))) continue;
        // Copied before the next line moves the name away into the key.
        entry->name = name;
        ExplodeLibrary::entries.emplace(std::move(name), std::move(entry));
    }
}

// On false the entry may be half filled, with its manager already made, so the caller has to
// discard it.
bool LoadExplodeDesc(ExplodeEntry* entry, const char* path)
{
    if (!entry || !path) return false;
    TiXmlDocument document;
    if (!LoadXmlFromVfs(path, &document)) return false;
    const TiXmlElement* root = FindDocumentRoot(document, kExplodeRoot);
    if (!root) return false;
    const TiXmlElement* resource = root->FirstChildElement("Resource");
    const char* script = resource ? resource->GetText() : nullptr;
    if (!script || !*script) return false;
    entry->resourcePath = script;
    entry->resources = std::make_unique<hgeResourceManager>(script);
    for (const TiXmlElement* sprite = root->FirstChildElement("sprite"); sprite;
         sprite = sprite->NextSiblingElement("sprite")) {
        const char* name = ChildText(*sprite, "name");
        if (!*name) continue;
        // A name the resources do not know is passed over. Of three named sprites one found is
        // enough to keep the entry; with none found it is refused.
        if (hgeSprite* found = entry->resources->GetSprite(name)) entry->sprites.push_back(found);
    }
    return !entry->sprites.empty();
}

ExplodeEntry* ExplodeOfBody(b2Body* body)
{
    const CBodyEntity* entity = GetBodyEntity(body);
    // An empty name means none, even where the list loaded an entry without a name.
    if (!entity || entity->explosionName.empty()) return nullptr;
    return ExplodeLibrary::Find(entity->explosionName.c_str());
}

// Frees the managers but keeps the entries, so Find still returns them, with no sprites, until the
// list is loaded again. A second call skips those already released.
void ReleaseExplodeResources()
{
    for (auto& [name, entry] : ExplodeLibrary::entries) {
        if (!entry->resources) continue;
        entry->resources.reset();
        // The sprites went with their set; an empty list cannot be drawn from by mistake.
        entry->sprites.clear();
    }
}
