#include "ParticleRegistry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "ParticleSystem.h"
#include "hgeResourceManager.h"

namespace {

using Key = std::pair<uintptr_t, int>;  // owner's address, then id

// What the registry knows of a system it handed out and that still exists.
struct Handed {
    bool registered = false;
    Key key{};
    int holders = 0;  // callers that received it under its key and have not given it back
};

struct State {
    std::mutex mutex;
    std::unique_ptr<hgeResourceManager> resources;
    std::map<Key, ParticleSystem*> keys;
    std::unordered_map<ParticleSystem*, Handed> handed;
    // Systems destroyed by Clear while holders still had them: their memory is kept, with the count of those
    // holders, until each has given them back, so that no new system takes the address and an old holder's
    // late release cannot destroy it.
    std::unordered_map<void*, int> cleared;

    void Destroy(ParticleSystem* system)
    {
        handed.erase(system);
        delete system;
    }
};

State& TheState()
{
    static State state;
    return state;
}

}  // namespace

void ParticleRegistry::LoadParticleEffects()
{
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    if (!s.resources) s.resources = std::make_unique<hgeResourceManager>(kScriptPath);
}

ParticleSystem* ParticleRegistry::CreateParticleEffect(const char* name, const void* owner, int id, bool registered)
{
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    if (!name || !s.resources) return nullptr;
    const Key key(reinterpret_cast<uintptr_t>(owner), id);
    if (auto it = s.keys.find(key); it != s.keys.end()) {
        ++s.handed[it->second].holders;
        return it->second;
    }
    ParticleSystem* declared = s.resources->GetParticleSystem(name);
    if (!declared) return nullptr;
    auto* system = new ParticleSystem(*declared);  // shares the declared system's sprite
    Handed& h = s.handed[system];
    if (registered) {
        h = {true, key, 1};
        s.keys.emplace(key, system);
    }
    return system;
}

void ParticleRegistry::ReleaseParticleEffect(ParticleSystem* system)
{
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    if (auto dead = s.cleared.find(system); dead != s.cleared.end()) {
        if (--dead->second <= 0) {
            ::operator delete(dead->first);
            s.cleared.erase(dead);
        }
        return;
    }
    auto it = s.handed.find(system);
    if (!system || it == s.handed.end()) return;
    Handed& h = it->second;
    if (h.registered) {
        s.keys.erase(h.key);
        h.registered = false;
    }
    if (--h.holders <= 0) s.Destroy(system);
}

void ParticleRegistry::Clear()
{
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    for (auto& [key, system] : s.keys) {
        const int holders = s.handed[system].holders;
        if (holders <= 0) {
            s.Destroy(system);
            continue;
        }
        s.handed.erase(system);
        system->~ParticleSystem();
        s.cleared[system] += holders;
    }
    s.keys.clear();
}

void ParticleRegistry::Release()
{
    {
        State& s = TheState();
        std::lock_guard lock(s.mutex);
        s.resources.reset();
    }
    Clear();
    // Without the script no new system is made, so no address can be taken again: the kept memory goes.
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    for (auto& [memory, holders] : s.cleared) ::operator delete(memory);
    s.cleared.clear();
}

bool ParticleRegistry::IsLoaded()
{
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.resources != nullptr;
}

size_t ParticleRegistry::RegisteredCount()
{
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.keys.size();
}

size_t ParticleRegistry::LiveCount()
{
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.handed.size();
}
