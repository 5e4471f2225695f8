/*
 * Keeps the descriptors of a resource set in one list per kind and hands out the objects they
 * make. Construction parses a script, which fills the lists. A typed getter then goes through
 * GetObject, which finds the descriptor by name and calls its Get, and casts the result to the
 * type its kind stands for. The destructor frees the objects through the same descriptors.
 */
#include "hgeResourceManager.h"

#include "EngineGlobal.h"

hgeResourceManager::hgeResourceManager(const char* scriptname) : host_(&EngineScriptHost())
{
    Build(scriptname);
}

hgeResourceManager::hgeResourceManager(const char* scriptname, ScriptHost& host) : host_(&host)
{
    Build(scriptname);
}

void hgeResourceManager::Build(const char* scriptname)
{
    if (!scriptname) return;
    RScript::Parse(this, nullptr, scriptname);
    // The script records only guard one construction against parsing a script twice.
    lists_[ResKind::Script].clear();
}

hgeResourceManager::~hgeResourceManager()
{
    // Free has to be called explicitly before the lists are cleared, because destroying a
    // descriptor does not release its object.
    for (auto& list : lists_) {
        for (auto& d : list) d->Free();
        list.clear();
    }
}

// The first descriptor with the name wins, and the comparison is case-sensitive.
ResDesc* hgeResourceManager::Find(int kind, std::string_view name) const
{
    if (kind < 0 || kind >= ResKind::Count) return nullptr;
    for (const auto& d : lists_[kind])
        if (d->name == name) return d.get();
    return nullptr;
}

// Takes ownership; a descriptor with a kind out of range is destroyed on return. Duplicate names
// are not rejected, but a later one stays hidden behind the first in Find.
void hgeResourceManager::Add(int kind, std::unique_ptr<ResDesc> desc)
{
    if (kind < 0 || kind >= ResKind::Count || !desc) return;
    lists_[kind].push_back(std::move(desc));
}

size_t hgeResourceManager::Count(int kind) const
{
    return kind >= 0 && kind < ResKind::Count ? lists_[kind].size() : 0;
}

// A null or unknown name gives 0, which the pointer getters return as null. The cast in each
// getter is unchecked, so its kind and return type must match.
uintptr_t hgeResourceManager::GetObject(int kind, const char* name)
{
    if (!name) return 0;
    ResDesc* d = Find(kind, name);
    return d ? d->Get(this) : 0;
}

HTEXTURE hgeResourceManager::GetTexture(const char* name, int resgroup)
{
    if (!name) return 0;
    // For a texture that is already listed, resgroup is ignored.
    if (ResDesc* d = Find(ResKind::Texture, name)) return static_cast<HTEXTURE>(d->Get(this));
    if (!g_Hge) return 0;
    // An undeclared name is tried as a file name. A failed load is not recorded, so the next call
    // tries again.
    HTEXTURE tex = g_Hge->Texture_Load(name, 0, false);
    if (!tex) return 0;
    auto d = std::make_unique<RTexture>();
    d->name = name;
    d->filename = name;
    d->resgroup = resgroup;
    // Storing the handle lets later calls find this texture by name, and hands its release to the
    // destructor.
    d->handle = tex;
    Add(ResKind::Texture, std::move(d));
    return tex;
}

hgeSprite* hgeResourceManager::GetSprite(const char* name)
{
    return reinterpret_cast<hgeSprite*>(GetObject(ResKind::Sprite, name));
}

FrameAnimation* hgeResourceManager::GetAnimation(const char* name)
{
    return reinterpret_cast<FrameAnimation*>(GetObject(ResKind::Animation, name));
}

BitmapFont* hgeResourceManager::GetFont(const char* name)
{
    return reinterpret_cast<BitmapFont*>(GetObject(ResKind::Font, name));
}

ParticleSystem* hgeResourceManager::GetParticleSystem(const char* name)
{
    return reinterpret_cast<ParticleSystem*>(GetObject(ResKind::Particle, name));
}

hgeDistortionMesh* hgeResourceManager::GetDistortionMesh(const char* name)
{
    return reinterpret_cast<hgeDistortionMesh*>(GetObject(ResKind::Distortion, name));
}

StringTable* hgeResourceManager::GetStringTable(const char* name)
{
    return reinterpret_cast<StringTable*>(GetObject(ResKind::StringTable, name));
}

void* hgeResourceManager::GetResource(const char* name)
{
    return reinterpret_cast<void*>(GetObject(ResKind::Resource, name));
}

// Effects are kept in the Sound list.
HEFFECT hgeResourceManager::GetEffect(const char* name)
{
    return static_cast<HEFFECT>(GetObject(ResKind::Sound, name));
}

HMUSIC hgeResourceManager::GetMusic(const char* name)
{
    return static_cast<HMUSIC>(GetObject(ResKind::Music, name));
}

HSTREAM hgeResourceManager::GetStream(const char* name)
{
    return static_cast<HSTREAM>(GetObject(ResKind::Stream, name));
}

HTARGET hgeResourceManager::GetTarget(const char* name)
{
    return static_cast<HTARGET>(GetObject(ResKind::Target, name));
}
