#pragma once
// The coinciding-objects find game, game kind 3: no list; the game's description text tells what to find, and
// the objects are found as in the find game.
#include "CFindObject.h"
#include "PlaceDescription.h"

class CCoincidenceObjects : public CFindObject {
public:
    CCoincidenceObjects();

    bool Init() override;
    bool Update(float dt) override;

    PlaceDescription placeDesc;
};
