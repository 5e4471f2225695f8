#pragma once
// The base of the game entities attached to physics bodies (gadgets and their parts).
// PLACEHOLDER until the puzzle mode is built: the render the shell's draw queue calls, drawing nothing here.
struct b2Body;

class CBaseEntity {
public:
    virtual ~CBaseEntity();
    virtual void Render();
};

// The entity attached to the body (its user-data word); null for a null body or a body without one.
CBaseEntity* GetBodyEntity(b2Body* body);
