#pragma once
// The find-pair game on a hidden-object scene: every placed object carries a pair number (the scene's
// "hide_mutex_secret"). A click on one object and then on another of the same number removes both with their
// found effect for 50 points; any other second click drops the selection. Won once no object with a
// description that is not a decoration is left. The list of objects to find is hidden; the HUD's "place_desc"
// tells what to do in its place, as the other find variants without a list do. It is a find game: the
// scene's loading, drawing, hint and timer are the find game's; the clicks, the end test and the saved state are
// its own.
#include <string>

#include "CFindObject.h"
#include "PlaceDescription.h"

class CWorldObject;

class CFindPairMiniGame : public CFindObject {
public:
    static constexpr int kPairScore = 50;

    CFindPairMiniGame();

    // The find game's, then the list of objects to find hidden and the description shown; answers true.
    bool Init() override;
    // The game base's clocks, then the pairs' clicks (not the find game's).
    bool Update(float dt) override;
    bool IsComplete() override { return playable && IsAllPaired(); }
    bool IsFinished() override { return allPaired; }
    bool IsFailed() override { return false; }
    // The find game's scene file. False, with a line in the log, when it cannot be read or holds an object
    // that has no partner and so could never be removed.
    bool Load(const TGame& game) override;
    // The find game's capture, kept as the state text alone: the scene text is emptied. Answers true.
    bool SaveState(GameResult* result) override;
    // The saved scene placed over the world.
    bool Restore(const GameResult& result, bool flag) override;

    // Removes both objects when their pair numbers are equal; drops the selection in every case.
    void TryPair(CWorldObject* a, CWorldObject* b);
    // No object with a description that is not a decoration is left in the world.
    bool IsAllPaired() const;
    // The objects still in the world that count for the end (no decorations).
    int ObjectsLeft() const;
    // Whether every object that counts has another object of its pair number in the world.
    bool EveryObjectHasAPartner(std::string* lonely) const;

    CWorldObject* hoveredObject = nullptr;
    CWorldObject* firstObject = nullptr;
    bool allPaired = false;
    bool lastLeftDown = false;
    bool playable = false;
    PlaceDescription placeDesc;
};
