#pragma once
// What a physics scene read from data or from a level save must hold before its bodies are built: no more
// bodies and joints than a level may have, every number finite and of a size the engine can step, the bodies
// and the goal inside the world box, and parent links that end (a cycle would make every walk of a body's tree
// run without end).
#include <string>

#include "PhysicsSceneFormat.h"

// Beyond this magnitude a value comes from damage (the binding saturates too large numbers to the float's
// largest), not from a level.
inline constexpr float kMaxPhysicsValue = 1e20f;

// False, with what is wrong in *problem, for a scene its level must not be built from. The world box is the
// scene's own when it has one, else the live world's when there is one.
bool CheckPhysicsScene(const TB2Scene& scene, std::string* problem);
