#pragma once
// The pairs find game, game kind 7: objects are found two at a time. The first click on an object of a listed
// type selects it (and counts as a wrong click); a click on another object of the same type finds both, for one
// score. No list is shown: the game's description text tells what to pair.
#include <map>
#include <string>

#include "CFindObject.h"
#include "PlaceDescription.h"

class CFindPairObject : public CFindObject {
public:
    ~CFindPairObject() override;

    // False unless the list holds an entry and some type has a pair placed.
    bool Init() override;
    bool Update(float dt) override;
    // With a selection of the object's type the pair is complete (the selection leaves with its effect); without
    // one the object becomes the selection. False but for a completed pair.
    bool IsInFindList(const CWorldObject* object) override;
    // At least two placed objects of the type; they become its entry of the pair map.
    bool IsFindable(const FindEntry& entry) override;
    // The pairs placed of the description's type.
    bool CountInstances(const THidingObjectDesc* description, int32_t* count) override;
    // Counts the type; no money, sound or achievement.
    void OnFound(CWorldObject* object) override;
    // With a selection, the selection's partner.
    CWorldObject* ChooseHintTarget() override;

    PlaceDescription placeDesc;
    std::map<std::string, WorldObjectSet> pairs;
    // The first half of a pair; checked against the world before use.
    CWorldObject* selected = nullptr;

private:
    // The selection while the world still holds it; cleared otherwise.
    CWorldObject* Selection();
};
