/*
 * Adds a place description to the find game, set up after the base Init and shown after each base
 * Update.
 */
#include "CCoincidenceObjects.h"

#include "GameFactory.h"

CCoincidenceObjects::CCoincidenceObjects()
{
    gameKind = GameKind::CoincidenceObjects;
}

bool CCoincidenceObjects::Init()
{
    CFindObject::Init();
    placeDesc.Init(*this);
    return true;
}

bool CCoincidenceObjects::Update(float dt)
{
    const bool flying = CFindObject::Update(dt);
    placeDesc.Show(*this);
    return flying;
}
