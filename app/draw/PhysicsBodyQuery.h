#pragma once
// The live physics world's bodies as the guided hints look at them: the body list of the puzzle mode's current
// world, read by name and position. The puzzle mode builds on the shell and installs the reader at start-up;
// until then, and while no physics world exists (every hidden-object game), there are no bodies.
#include <string>
#include <vector>

struct PhysicsBodyView {
    const std::string* name = nullptr;  // the body's, valid until the world next changes
    float x = 0.0f, y = 0.0f;           // world units
};

// Appends the bodies of the world's list, in list order, leaving out those whose flag byte is set.
using PhysicsBodyReader = void (*)(std::vector<PhysicsBodyView>* out);

// Replaces the reader (null removes it).
void InstallPhysicsBodyReader(PhysicsBodyReader reader);
bool HasPhysicsBodyReader();
// Empties the vector, then fills it through the reader.
void CollectPhysicsBodies(std::vector<PhysicsBodyView>* out);
