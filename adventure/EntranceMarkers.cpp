#include "EntranceMarkers.h"

std::map<const CWorldObject*, ParticleSystem*>& EntranceMarkers()
{
    static std::map<const CWorldObject*, ParticleSystem*> markers;
    return markers;
}

ParticleSystem* FindEntranceMarker(const CWorldObject* object)
{
    auto it = EntranceMarkers().find(object);
    return it == EntranceMarkers().end() ? nullptr : it->second;
}
