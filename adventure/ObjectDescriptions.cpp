// The hidden-object world's description library: the current location's object descriptions bound to the
// sprites of its resource set, the instrument descriptions, and the global objects assembled from parts.

#include <algorithm>
#include <functional>

#include "EngineGlobal.h"
#include "EntranceMarkers.h"
#include "HiddenObjectWorld.h"
#include "ObjectListDocument.h"
#include "hgeResourceManager.h"

namespace {

hgeSprite* SpriteOf(hgeResourceManager* set, const std::string& name)
{
    return set && !name.empty() ? set->GetSprite(name.c_str()) : nullptr;
}

}  // namespace

void HiddenObjectWorld::SwitchLocation(const char* listPath, const char* scriptPath)
{
    if (!listPath || currentObjectList_ == listPath) return;
    byType_.clear();
    byName_.clear();
    objectResources_.reset();
    objectResources_ = std::make_unique<hgeResourceManager>(scriptPath);
    currentObjectList_ = listPath;
    LoadObjectList(listPath, false);
}

void HiddenObjectWorld::LoadInstruments()
{
    instrumentResources_ = std::make_unique<hgeResourceManager>(kInstrumentResourcesPath);
    LoadGlobalObjects(kGlobalObjectListPath);
    std::vector<std::string> paths;
    const ObjectListStatus status = ReadObjectListStatus(kInstrumentListPath, &paths);
    // The physics mode keeps the instrument list as its own body list: a document of another kind names no
    // descriptions here, and is no reason to release the location.
    if (status == ObjectListStatus::OtherRoot) return;
    if (status == ObjectListStatus::Listed) LoadDescriptions(paths, true);
    if (instruments_.empty()) {
        if (g_Hge) g_Hge->System_Log("%s: no instrument description; the location is released", kInstrumentListPath);
        ReleaseLocation();
    }
}

void HiddenObjectWorld::ReleaseLocation()
{
    byType_.clear();
    byName_.clear();
    objectResources_.reset();
    instruments_.clear();
    // Copied first: destroying takes each object out of every set. An object may stand in more than one set,
    // so the copy keeps each address once and is never looked up in the sets again (their order reads the
    // objects, and a destroyed one must not be read).
    walk_.clear();
    walk_.insert(walk_.end(), fading_.begin(), fading_.end());
    walk_.insert(walk_.end(), removal_.begin(), removal_.end());
    walk_.insert(walk_.end(), deferred_.begin(), deferred_.end());
    std::sort(walk_.begin(), walk_.end(), std::less<CWorldObject*>());
    walk_.erase(std::unique(walk_.begin(), walk_.end()), walk_.end());
    for (CWorldObject* object : walk_) Destroy(object);
    walk_.clear();
    fading_.clear();
    removal_.clear();
    deferred_.clear();
    instrumentResources_.reset();
    currentObjectList_.clear();
    DropEntranceMarkers();
}

bool HiddenObjectWorld::LoadObjectList(const char* path, bool instruments)
{
    if (!path) return false;
    std::vector<std::string> paths;
    if (!ReadObjectList(path, &paths)) return false;
    LoadDescriptions(paths, instruments);
    return instruments ? !instruments_.empty() : !byName_.empty();
}

void HiddenObjectWorld::LoadDescriptions(const std::vector<std::string>& paths, bool instruments)
{
    std::vector<THidingObjectDesc> read;
    LoadObjectDescFiles(paths, &read);
    hgeResourceManager* set = instruments ? instrumentResources_.get() : objectResources_.get();
    if (!set) return;
    for (THidingObjectDesc& record : read) {
        auto desc = std::make_unique<THidingObjectDesc>(std::move(record));
        desc->clickable = true;
        desc->silhouette_object = SpriteOf(set, desc->sprite_silhouette);
        desc->left_gui_norm_sprite = SpriteOf(set, desc->left_gui_norm_spt);
        desc->left_gui_back_sprite = SpriteOf(set, desc->left_gui_back_spt);
        if (NeedsObjectSprite(*desc)) {
            desc->sprite_object = SpriteOf(set, desc->sprite);
            if (!desc->sprite_object) continue;
        }
        if (instruments) {
            instruments_[desc->name] = std::move(desc);
            continue;
        }
        // A description that takes the place of another of its name must not stay behind under its type.
        if (auto old = byName_.find(desc->name); old != byName_.end())
            std::erase_if(byType_, [&](const auto& entry) { return entry.second == old->second.get(); });
        byType_[desc->type] = desc.get();
        byName_[desc->name] = std::move(desc);
    }
}

bool HiddenObjectWorld::LoadHidingObjectDesc(const char* path, THidingObjectDesc* desc)
{
    return path && desc && LoadKeptObjectDesc(path, desc);
}

bool HiddenObjectWorld::LoadGlobalObjects(const char* path)
{
    if (!path) return false;
    std::vector<TGlobalObject> read;
    if (!LoadGlobalObjectList(path, &read)) return false;
    // Every scene start reads the list again: its records take the place of the last reading's.
    globalObjects_ = std::move(read);
    partOwners_.clear();
    for (const TGlobalObject& object : globalObjects_)
        for (const std::string& part : object.parts) partOwners_[part] = object.name;
    return true;
}

THidingObjectDesc* HiddenObjectWorld::GetDescription(const char* name) const
{
    if (!name) return nullptr;
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

THidingObjectDesc* HiddenObjectWorld::GetDescriptionByType(const char* typeName) const
{
    if (!typeName) return nullptr;
    auto it = byType_.find(typeName);
    return it == byType_.end() ? nullptr : it->second;
}

hgeSprite* HiddenObjectWorld::GetSprite(const char* name) const
{
    return name ? SpriteOf(objectResources_.get(), name) : nullptr;
}

hgeSprite* HiddenObjectWorld::GetInstrumentSprite(const char* name) const
{
    return name ? SpriteOf(instrumentResources_.get(), name) : nullptr;
}

const TGlobalObject* HiddenObjectWorld::GetGlobalObjectOf(const CWorldObject* object) const
{
    const THidingObjectDesc* desc = object ? object->GetDescription() : nullptr;
    if (!desc) return nullptr;
    auto owner = partOwners_.find(desc->name);
    if (owner == partOwners_.end()) return nullptr;
    for (const TGlobalObject& record : globalObjects_)
        if (record.name == owner->second) return &record;
    return nullptr;
}
