#pragma once
// The markers of scene entrances: per world object, the particle system the find game shows over it. The find
// game fills the map (the particles are the particle registry's) and the sprite objects draw from it.
//
// Owner: the map itself holds each marker's particle, so that a marker goes back to the registry exactly once,
// whoever ends it: an entry taken out gives its particle back. The world takes out an object's entry when it
// destroys the object and every entry when it clears its fields or releases the location; the find game takes
// them all out when it rebuilds its markers and when it goes.
#include <map>

class CWorldObject;
class ParticleSystem;

const std::map<const CWorldObject*, ParticleSystem*>& EntranceMarkers();

// The marker over the object; null when it has none.
ParticleSystem* FindEntranceMarker(const CWorldObject* object);
// The object's marker becomes `marker`; one it had goes back to the registry.
void SetEntranceMarker(const CWorldObject* object, ParticleSystem* marker);
// Takes out the object's marker, giving it back; nothing when it has none.
void DropEntranceMarker(const CWorldObject* object);
// Takes out every marker, giving each back.
void DropEntranceMarkers();
