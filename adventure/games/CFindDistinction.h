#pragma once
// The differences find game, game kind 4: two pictures side by side, field 0 on the left and field 1 on the
// right. A click on either picture finds a difference placed at the same spot of the other; the pointer stays
// on the right-hand picture, and a second pointer is drawn at the same spot of the other. No list: the game's
// description text tells what to look for. The game keeps its state only as its own game state.
#include "CFindObject.h"
#include "PlaceDescription.h"

class CFindDistinction : public CFindObject {
public:
    static constexpr int kRightField = 1;
    // Every row of the list counts when a click is matched.
    static constexpr int kEveryRow = 10000;

    CFindDistinction();

    bool Init() override;
    bool Update(float dt) override;
    void Render() override;
    // The live scene in the result's game state only; the answer is false even when it is kept.
    bool SaveState(GameResult* result) override;
    bool SaveExtraState(GameResult* /*result*/) override { return false; }
    // The game state put back over the live objects, whatever the restart asks.
    bool Restore(const GameResult& result, bool restart) override;
    bool KeepsSceneState() override { return false; }
    // An object at the point, or one placed at the same spot of another field.
    CWorldObject* ObjectAtPoint(float x, float y) override;
    int32_t GetActiveCount() override { return kEveryRow; }

    PlaceDescription placeDesc;
};
