#pragma once

#include "b2Contact.h"

// Stands for every pair that must not collide.
class NullContact : public PhysContact
{
public:
    NullContact() = default;

    ContactManifold* GetManifolds() override { return nullptr; }
    void Evaluate() override {}
};
