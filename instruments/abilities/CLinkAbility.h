#pragma once
// A gadget the player links to a partner body: a teleport entrance to its exit, a lever to what it switches, a
// gear to the gear it drives, a transformer to its socket. Holds the link and runs the link gesture that the
// placement starts and ends; the gadgets refine which partners they take.
#include "BodyHandle.h"
#include "CBaseAbility.h"

class CLinkAbility : public CBaseAbility {
public:
    // Forgets a partner that has left the world.
    void Update(float dt) override;
    // The link a level description restored: the body's linked body.
    void Init() override;
    // Every frame of the gesture: the old link goes, the body under the mouse becomes the candidate.
    void BeginLink() override;
    bool IsLinkable() override;
    // The player's click: the candidate becomes the partner, both ways when it is linkable.
    void EndLink() override;
    virtual bool CanLinkTo(b2Body* other);
    // Takes the partner the body's linked body names, as Init does, for a level whose bodies were linked after
    // they were made; the gadgets put their linked look back with it.
    virtual void RestoreLink();

    // The first ability of the body's entity that takes links; null for none.
    static CBaseAbility* FindLinkable(b2Body* body);
    // The link ability among them, whose partner a link sets; null when the linkable one holds no partner.
    static CLinkAbility* FindLinkAbility(b2Body* body);

    BodyHandle candidate;
    BodyHandle partner;
};

// RestoreLink on every link ability of the body's entity.
void RestoreBodyLinks(b2Body* body);
