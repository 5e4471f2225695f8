#pragma once
// Every particle effect of the game is a private copy of a system declared in the particle script. A copy may
// be registered under a key (owner, id): asking again with that key gives the same system. Systems go back
// through the registry.
//
// Whoever received a registered system holds it until they give it back; giving it back ends its registration
// (asking again with the key makes a new one) and the system is destroyed once the last of its holders has
// given it back, so nobody is left with a destroyed system and nothing is kept after its last holder. A
// pointer the registry did not hand out, or no longer knows, is ignored. Safe from the main and loader threads.
#include <cstddef>

class ParticleSystem;

class ParticleRegistry {
public:
    ParticleRegistry() = delete;

    static constexpr const char* kScriptPath = "data/Scripts/Particles/main.res";

    // Opens the particle script once; later calls do nothing.
    static void LoadParticleEffects();

    // The system registered under (owner, id) when there is one, whatever the name; otherwise a copy of the
    // declared system of that name, registered under the key when asked. Null for a null or undeclared name,
    // or before the script is loaded.
    static ParticleSystem* CreateParticleEffect(const char* name, const void* owner, int id, bool registered);

    // Gives a system back: an unregistered one is destroyed; a registered one leaves the registry and is
    // destroyed when no other holder of it remains.
    static void ReleaseParticleEffect(ParticleSystem* system);

    // Destroys every registered system and empties the registry. The address of a system that holders still
    // had stays taken until each has given it back, so their late releases reach nothing else.
    static void Clear();

    // Closes the script, then Clear, and frees what Clear kept (shut-down, and tests).
    static void Release();

    static bool IsLoaded();
    static size_t RegisteredCount();
    // Systems handed out and not yet destroyed, registered or not (tests).
    static size_t LiveCount();
};
