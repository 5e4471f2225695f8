#pragma once
// A physics level's bodies, joints, goal and instrument counts come from a physics scene document (root "Scene",
// the records the level save captures): its one world is built into the live world with the description
// conversion. The arrangement the player set up is kept the same way, captured at Go and built again at Stop.
#include "PhysicsSceneFormat.h"

// Builds the scene's world into the live world: the goal circle, every body (but the two ground bodies the
// world has of its own) with its entity and its instrument's abilities, the bodies' parents and links, the
// joints whose bodies were built, and the remaining count of every instrument (0 for those the scene does not
// list). A body written with its parts inside it (as a compound instrument's body file has them) gets them built
// as its children, each with its part's abilities, and the joints written with it; a capture writes them back
// as bodies of their own under their parent. False, building nothing, without a live world or a world in the scene,
// and for a scene CheckPhysicsScene refuses (logged with `source`, the scene's file or where it came from).
bool BuildPhysicsScene(const TB2Scene& scene, const char* source = "kept by the level");
// The document, from the disk or the file-system module, built in; false (the path logged) when it cannot be
// read.
bool LoadPhysicsLevelScene(const char* path);
