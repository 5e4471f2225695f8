/*
 * Reads target declarations from XML and keeps, in one global map, an engine target and a sprite
 * over its texture for each name. Load completes a record before it enters the map. Find hands out
 * pointers into the map, which stay usable because Restore, ReleaseStorage and FreeAll change the
 * records in place and only Clear erases them. The size and flag left in a freed record are what
 * its target is made from again.
 */
#include "RenderTargetList.h"

#include <exception>
#include <map>
#include <new>
#include <string>

#include <tinyxml.h>

#include "EngineGlobal.h"
#include "XmlDocument.h"

namespace {

std::map<std::string, RenderTargetDesc, std::less<>> g_targets;

// A missing attribute or one that is no integer counts as 0, so an item without Width is dropped
// by the size check in Load.
int IntAttribute(const TiXmlElement* item, const char* name)
{
    int value = 0;
    return item->QueryIntAttribute(name, &value) == TIXML_SUCCESS ? value : 0;
}

// A side beyond the cap is cut to it, with a line in the log naming the list and the target.
int CappedSide(int side, const char* path, const char* name, const char* which)
{
    if (side <= RenderTargetList::kMaxSide) return side;
    if (g_Hge)
        g_Hge->System_Log("%s: the %s %d of the render target \"%s\" is more than %d pixels; it has %d", path, which,
                          side, name, RenderTargetList::kMaxSide, RenderTargetList::kMaxSide);
    return RenderTargetList::kMaxSide;
}

void FreeTarget(RenderTargetDesc& desc)
{
    if (g_Hge && desc.target) g_Hge->Target_Free(desc.target);
    // Zeroing the handle makes a repeated call harmless, as when Clear follows an earlier FreeAll.
    desc.target = 0;
    desc.sprite.reset();
}

// Target and sprite of the record's size; false (and neither) when the engine gives no target.
bool CreateTarget(RenderTargetDesc& desc)
{
    desc.target = g_Hge ? g_Hge->Target_Create(desc.width, desc.height, true, desc.original) : 0;
    if (!desc.target) return false;
    desc.sprite.reset(new (std::nothrow) hgeSprite(g_Hge->Target_GetTexture(desc.target), 0.0f, 0.0f,
                                                   static_cast<float>(desc.width), static_cast<float>(desc.height)));
    // A target whose sprite cannot be allocated is given back, so a record has both or neither and
    // users need to test only one.
    if (desc.sprite) return true;
    FreeTarget(desc);
    return false;
}

}  // namespace

bool RenderTargetList::LoadDefault()
{
    return Load(kRenderTargetListPath);
}

bool RenderTargetList::Load(const char* path)
{
    if (!path) return false;
    try {
        TiXmlDocument document;
        if (!LoadXmlFromVfs(path, &document)) return false;
        const TiXmlElement* targets = document.FirstChildElement("Targets");
        if (!targets) return false;
        for (const TiXmlElement* item = targets->FirstChildElement("Item"); item;
             item = item->NextSiblingElement("Item")) {
            const char* name = item->Attribute("name");
            if (!name) continue;
            RenderTargetDesc desc;
            desc.width = CappedSide(IntAttribute(item, "Width"), path, name, "width");
            desc.height = CappedSide(IntAttribute(item, "Height"), path, name, "height");
            desc.original = IntAttribute(item, "Original") != 0;
            if (desc.width <= 0 || desc.height <= 0 || !CreateTarget(desc)) continue;
            // The earlier target of a repeated name is freed; its record, which a user may hold, takes the new one.
            auto [it, inserted] = g_targets.try_emplace(name);
            // This must come before the move below, which overwrites the old handle and would
            // leave nothing to free the old target by.
            if (!inserted) FreeTarget(it->second);
            it->second = std::move(desc);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

RenderTargetDesc* RenderTargetList::Find(const char* name)
{
    if (!name) return nullptr;
    auto it = g_targets.find(std::string_view(name));
    return it == g_targets.end() ? nullptr : &it->second;
}

void RenderTargetList::Restore()
{
    // Two passes, so that no old target is still held while the new ones are made. A target that
    // cannot be made again stays 0 in its record, and the next Restore tries it once more.
    for (auto& [name, desc] : g_targets) FreeTarget(desc);
    for (auto& [name, desc] : g_targets) CreateTarget(desc);
}

void RenderTargetList::ReleaseStorage(const char* name)
{
    RenderTargetDesc* desc = Find(name);
    if (!desc || !desc->target) return;
    FreeTarget(*desc);
    CreateTarget(*desc);
}

void RenderTargetList::FreeAll()
{
    for (auto& [name, desc] : g_targets) FreeTarget(desc);
}

void RenderTargetList::Clear()
{
    FreeAll();
    g_targets.clear();
}
