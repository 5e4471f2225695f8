#pragma once

#include "b2NullContact.h"
#include "b2PairManager.h"

class PhysWorld;

// Creates and destroys contacts from the broad phase's pair reports and recollides them each step.
class ContactManager : public PairCallback
{
public:
    ContactManager() = default;

    void* PairAdded(void* proxyUserData1, void* proxyUserData2) override;
    void PairRemoved(void* proxyUserData1, void* proxyUserData2, void* pairUserData) override;

    void DestroyContact(PhysContact* contact);
    void CleanContactList();
    void Collide();

    PhysWorld* world = nullptr;
    NullContact nullContact;
    uint8 destroyImmediate = 0;
    // Contacts flagged for destruction since the last clean-up (at least: one may have gone another way).
    int32 flaggedCount = 0;
    // Written by the puzzle mode before every step: no collision while set.
    uint8 simulationStopped = 0;
};
