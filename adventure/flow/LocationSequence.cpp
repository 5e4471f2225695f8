/*
 * Holds the ordered list of locations and the free-play room in file-level variables that the
 * static methods share. Load fills both, and the lookups then scan the list from the front, so
 * file order is playing order and the first of two equal names wins. Pointers and references
 * handed out refer to this storage, so entries must not be kept across a reload or Reset.
 */
#include "LocationSequence.h"

#include <cstdlib>

#include "LocationFormat.h"
#include "XmlDocument.h"

namespace {

std::vector<LocationEntry> g_entries;
TGlobalMapDesc g_locationsRoom;

// Null means the child is missing, "" that it is there without text; so a level without a name is
// skipped, while one with an empty name is kept.
const char* ChildText(const TiXmlElement& element, const char* name)
{
    const TiXmlElement* child = element.FirstChildElement(name);
    if (!child) return nullptr;
    const char* text = child->GetText();
    return text ? text : "";
}

}  // namespace

bool LocationSequence::Load(const char* path)
{
    ReadLevels(path);
    g_locationsRoom = TGlobalMapDesc();
    return g_locationsRoom.LoadRoomFile(kGlobalMapLocationsPath);
}

bool LocationSequence::ReadLevels(const char* path)
{
    g_entries.clear();
    if (!path) return false;
    TiXmlDocument document;
    if (!LoadXmlFromVfs(path, &document)) return false;
    const TiXmlElement* root = document.RootElement();
    if (!root) return false;
    // The list may be the root itself or a direct child of another root.
    const TiXmlElement* levels = root->ValueStr() == "Levels" ? root : root->FirstChildElement("Levels");
    if (!levels) return false;
    for (const TiXmlElement* level = levels->FirstChildElement("Level"); level;
         level = level->NextSiblingElement("Level")) {
        const char* name = ChildText(*level, "name");
        if (!name) continue;
        LocationEntry entry;
        entry.name = name;
        // "1" gives true; "0", empty or non-numeric text gives false, as does a missing element
        // through the default.
        if (const char* miniGame = ChildText(*level, "mini_game")) entry.mini_game = std::atoi(miniGame) != 0;
        g_entries.push_back(std::move(entry));
    }
    return true;
}

const LocationEntry* LocationSequence::First()
{
    return g_entries.empty() ? nullptr : &g_entries.front();
}

const LocationEntry* LocationSequence::FindByName(const std::string& name)
{
    for (const LocationEntry& entry : g_entries)
        if (entry.name == name) return &entry;
    return nullptr;
}

std::string LocationSequence::NextLocationName(const TPlayerBlockDesc& block)
{
    return NextLocationName(block.Name);
}

std::string LocationSequence::NextLocationName(const std::string& name)
{
    // Comparing i + 1 avoids size() - 1, which would wrap on an empty list. With A, B, C, the name
    // B gives C, and C gives an empty string.
    for (size_t i = 0; i + 1 < g_entries.size(); ++i)
        if (g_entries[i].name == name) return g_entries[i + 1].name;
    return std::string();
}

bool LocationSequence::CollectOpenLocations(const std::string& name, std::set<std::string>* out)
{
    if (g_entries.empty() || !out) return false;
    for (const LocationEntry& entry : g_entries) {
        // Inserted before the test so the named location is included: for A, B, C and the name B
        // the set gains A and B. What the set held before stays in it.
        out->insert(entry.name);
        if (entry.name == name) return true;
    }
    // The whole list has been inserted by now, so it is emptied before the first name goes in.
    out->clear();
    out->insert(g_entries.front().name);
    return false;
}

const TGlobalMapDesc& LocationSequence::GetLocationsRoom()
{
    return g_locationsRoom;
}

const std::vector<LocationEntry>& LocationSequence::Entries()
{
    return g_entries;
}

void LocationSequence::Reset()
{
    g_entries.clear();
    g_locationsRoom = TGlobalMapDesc();
}
