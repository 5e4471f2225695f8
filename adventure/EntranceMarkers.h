#pragma once
// The markers of scene entrances: per world object, the particle system the find game shows over it. The
// find game fills the map (the particles are the particle registry's); the world empties it when it clears
// its fields or releases the location, and forgets an object's entry when it destroys the object.
#include <map>

class CWorldObject;
class ParticleSystem;

std::map<const CWorldObject*, ParticleSystem*>& EntranceMarkers();

// The marker over the object; null when it has none.
ParticleSystem* FindEntranceMarker(const CWorldObject* object);
