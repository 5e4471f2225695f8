#pragma once
// The instruments a player places: their templates, prototypes and the resource set of their sprites.
// PLACEHOLDER until the library is built: the resource set and the sprite lookup the entities use, and the
// global pointer the hosting scene sets.
#include <memory>

class hgeResourceManager;
class hgeSprite;

class InstrumentLibrary {
public:
    InstrumentLibrary();
    ~InstrumentLibrary();
    InstrumentLibrary(const InstrumentLibrary&) = delete;
    InstrumentLibrary& operator=(const InstrumentLibrary&) = delete;

    // Replaces the resource set by a new one on the script; a null path is ignored.
    void LoadResources(const char* path);
    // Null without resources or name.
    hgeSprite* GetSprite(const char* name) const;

private:
    std::unique_ptr<hgeResourceManager> resources_;
};

// Made and deleted by the physics scene; null outside it.
extern InstrumentLibrary* g_InstrumentLibrary;
