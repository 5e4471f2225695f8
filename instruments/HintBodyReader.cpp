#include "HintBodyReader.h"

#include "PhysicsBodyQuery.h"
#include "PhysicsWorldHolder.h"
#include "b2Body.h"
#include "b2World.h"

namespace {

// Prototypes stand for the instruments themselves and are nothing the player made or moved.
void ReadBodies(std::vector<PhysicsBodyView>* out)
{
    PhysWorld* world = PhysicsWorldHolder::world;
    if (!world) return;
    for (b2Body* body = world->bodyList; body; body = body->next) {
        if (body->prototype) continue;
        out->push_back(PhysicsBodyView{&body->name, body->position.x, body->position.y});
    }
}

}  // namespace

void InstallHintBodyReader()
{
    InstallPhysicsBodyReader(&ReadBodies);
}
