/*
 * Keeps one map from world object to marker particle and gives a particle back to the registry
 * when its entry is taken out. Keys are compared as addresses, so the objects are never read.
 */
#include "EntranceMarkers.h"

#include "ParticleRegistry.h"

namespace {

std::map<const CWorldObject*, ParticleSystem*>& Markers()
{
    // Built on first use, so it is ready whichever code asks first.
    static std::map<const CWorldObject*, ParticleSystem*> markers;
    return markers;
}

}  // namespace

const std::map<const CWorldObject*, ParticleSystem*>& EntranceMarkers()
{
    return Markers();
}

ParticleSystem* FindEntranceMarker(const CWorldObject* object)
{
    auto it = Markers().find(object);
    return it == Markers().end() ? nullptr : it->second;
}

void SetEntranceMarker(const CWorldObject* object, ParticleSystem* marker)
{
    DropEntranceMarker(object);
    if (marker) Markers()[object] = marker;
}

void DropEntranceMarker(const CWorldObject* object)
{
    auto it = Markers().find(object);
    if (it == Markers().end()) return;
    ParticleSystem* marker = it->second;
    // Erased before the release, so a call that comes back here during it finds no entry and
    // cannot release the marker again.
    Markers().erase(it);
    ParticleRegistry::ReleaseParticleEffect(marker);
}

void DropEntranceMarkers()
{
    // Taken out first: a release that reached the map again would find nothing to give back twice.
    std::map<const CWorldObject*, ParticleSystem*> markers;
    markers.swap(Markers());
    for (auto& [object, marker] : markers) ParticleRegistry::ReleaseParticleEffect(marker);
}
