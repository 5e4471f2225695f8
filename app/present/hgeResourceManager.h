#pragma once
// A resource set: the descriptors of one resource script and the scripts it includes, one list per kind.
// Objects are made at the first lookup, shared by everyone who looks them up, and freed with the set.
#include <memory>
#include <string_view>
#include <vector>

#include "Engine.h"
#include "ResourceScript.h"

class hgeSprite;
class hgeDistortionMesh;
class FrameAnimation;
class BitmapFont;
class ParticleSystem;
class StringTable;

class hgeResourceManager {
public:
    // An empty set without a script; with one, the script is parsed through the engine's resource loading
    // and its messages go to the engine's log.
    explicit hgeResourceManager(const char* scriptname = nullptr);
    hgeResourceManager(const char* scriptname, ScriptHost& host);
    ~hgeResourceManager();
    hgeResourceManager(const hgeResourceManager&) = delete;
    hgeResourceManager& operator=(const hgeResourceManager&) = delete;

    // A declared texture, or else the file of that name loaded and kept under that name; 0 when it fails.
    HTEXTURE GetTexture(const char* name, int resgroup = 0);
    hgeSprite* GetSprite(const char* name);
    FrameAnimation* GetAnimation(const char* name);
    BitmapFont* GetFont(const char* name);
    ParticleSystem* GetParticleSystem(const char* name);
    hgeDistortionMesh* GetDistortionMesh(const char* name);
    StringTable* GetStringTable(const char* name);
    void* GetResource(const char* name);
    HEFFECT GetEffect(const char* name);
    HMUSIC GetMusic(const char* name);
    HSTREAM GetStream(const char* name);
    HTARGET GetTarget(const char* name);

    // The parser's side, and what tests inspect.
    ResDesc* Find(int kind, std::string_view name) const;
    void Add(int kind, std::unique_ptr<ResDesc> desc);
    size_t Count(int kind) const;
    ScriptHost& Host() const { return *host_; }

private:
    void Build(const char* scriptname);
    uintptr_t GetObject(int kind, const char* name);

    ScriptHost* host_;
    std::vector<std::unique_ptr<ResDesc>> lists_[ResKind::Count];
};
