#pragma once
// The fragment sprite sets bodies fall apart into: one entry per explosion name, each with the resource set its
// sprites come from.
#include <map>
#include <memory>
#include <string>
#include <vector>

struct b2Body;
class hgeResourceManager;
class hgeSprite;

inline constexpr const char* kExplodeListPath = "data/Scripts/ExplodeCrash/Explodes.xml";
inline constexpr const char* kExplodeRoot = "ExplodeCrash";

struct ExplodeEntry {
    ExplodeEntry();
    ~ExplodeEntry();
    ExplodeEntry(const ExplodeEntry&) = delete;
    ExplodeEntry& operator=(const ExplodeEntry&) = delete;

    std::vector<hgeSprite*> sprites;  // in file order; owned by resources
    std::unique_ptr<hgeResourceManager> resources;
    std::string resourcePath;
    std::string name;
};

class ExplodeLibrary {
public:
    // Null for a null or unknown name.
    static ExplodeEntry* Find(const char* name);
    // Drops every entry with its resources (tests, and the start of each load).
    static void Reset();

    static std::map<std::string, std::unique_ptr<ExplodeEntry>> entries;  // by name, walked in name order
};

// The library from its standard list.
void LoadExplodeLibrary();
// Rebuilds the library from the list; a missing list (or one without its root) leaves it empty.
void LoadExplodes(const char* path);
// The description file into the entry; true when at least one of its sprites was found.
bool LoadExplodeDesc(ExplodeEntry* entry, const char* path);
// The entry the body's entity names; null without body, entity or a known name.
ExplodeEntry* ExplodeOfBody(b2Body* body);
// Frees every entry's resources; the entries stay, without sprites, until the next load.
void ReleaseExplodeResources();
