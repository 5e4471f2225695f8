// PLACEHOLDER bodies of the find game's special-object rules (entrances, close-up windows, take-away objects,
// composite parts, inventory targets, locked and secret objects): until they are built no object is special,
// so every rule leaves the frame as it is. Each is replaced by its rule when that is built.
#include "CFindObject.h"

bool CFindObject::CollectEntrances(WorldObjectSet* /*entrances*/)
{
    return false;
}

bool CFindObject::ApplyTakeAwayRule(FindFrame& /*frame*/)
{
    return false;
}

bool CFindObject::ApplySubLocationEntranceRule(FindFrame& /*frame*/)
{
    return false;
}

bool CFindObject::ApplyCloseUpWindowRule(FindFrame& /*frame*/)
{
    return false;
}

bool CFindObject::FindOpenClickText(FindFrame& /*frame*/)
{
    return false;
}

void CFindObject::ApplyCompositePickUp(FindFrame& /*frame*/) {}

void CFindObject::ApplyDropRules(FindFrame& /*frame*/) {}

void CFindObject::ApplySecretReveal(FindFrame& /*frame*/) {}

void CFindObject::UpdateSecretCountdown(float /*dt*/) {}

void CFindObject::UpdateWindowCompletion(CWorldObject* /*found*/) {}
