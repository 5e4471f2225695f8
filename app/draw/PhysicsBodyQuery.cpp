/*
 * Forwards each body query to one installed function pointer; with none installed the caller's
 * vector comes back empty.
 */
#include "PhysicsBodyQuery.h"

namespace {

PhysicsBodyReader g_reader = nullptr;

}  // namespace

void InstallPhysicsBodyReader(PhysicsBodyReader reader)
{
    g_reader = reader;
}

bool HasPhysicsBodyReader()
{
    return g_reader != nullptr;
}

void CollectPhysicsBodies(std::vector<PhysicsBodyView>* out)
{
    if (!out) return;
    out->clear();
    if (g_reader) g_reader(out);
}
