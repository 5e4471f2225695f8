#pragma once
// The base of the mini-games played on a rectangular field of square cells: the map of cells and the pieces in
// them with their three pictures, the swap of two pieces with its flight and particle effect, the flight speed
// and particle parameters, and the saved state of the cell layout. The games decide what a click does and when
// the game is won.
#include <map>
#include <string>
#include <vector>

#include "CBaseGame.h"
#include "FieldGeometry.h"
#include "PuzzleFormat.h"
#include "hgeVector.h"

class CText;
class ParticleSystem;
class hgeSprite;

// The pictures of a piece, one per layer.
namespace LayerIndex {
enum : int {
    Active = 0,    // "active_image": the piece is home, and every piece in flight
    Inactive = 1,  // "inactive_image": the piece is away from home
    Over = 2,      // "over_image": under the mouse or selected
};
}

// One cell: the piece in it and the piece's pictures by layer, owned by the cell map.
struct FieldCell {
    int pieceId = -1;
    std::map<int, hgeSprite*> layers;
};

// One piece in flight from its old cell to its new one.
struct MoveRecord {
    hgeSprite* sprite = nullptr;  // not owned
    int pieceId = -1;             // -1 for the letter tiles
    hgeVector start;
    hgeVector current;
    hgeVector target;
    ParticleSystem* particle = nullptr;  // the particle registry's, or null
};

using CellMap = std::map<CellKey, FieldCell>;
using FieldLayout = std::map<CellKey, int>;  // cell -> piece id

class CFieldMiniGame : public CBaseGame {
public:
    static constexpr float kDefaultMoveSpeed = 1000.0f;
    static constexpr const char* kOperationSound = "mini_games_operations";
    static constexpr const char* kParticleParam = "particle";
    static constexpr const char* kMoveSpeedParam = "effect_coeff";
    static constexpr const char* kParticleDxParam = "effect_dx";
    static constexpr const char* kParticleDyParam = "effect_dy";

    CFieldMiniGame() = default;
    ~CFieldMiniGame() override;

    // The base's, then the flight parameters; an absent "effect_coeff" makes the speed 0.
    bool Init() override;
    // The base's clocks, then the flights.
    bool Update(float dt) override;
    // The flights.
    void Render() override;
    bool IsFailed() override { return false; }
    // Stores Serialize's text in the record's state text (the record keeps its text when there is none);
    // answers false, as every cell-field game does.
    bool SaveState(GameResult* result) override;
    bool SaveExtraState(GameResult* /*result*/) override { return true; }
    bool CanEnd() override { return true; }
    bool IsSkippable() override { return true; }

    // --- The cell-field operations ---
    virtual void RebuildField() {}
    // Exchanges the cells of two pieces and starts their flights; how many of the two are home after it.
    // Running flights end first, and the sound plays, also when a piece is on no cell (then 0).
    virtual int SwapCells(int pieceA, int pieceB, const TMiniGameField& field);
    // The state text: one item per cell in key order. False when no text could be made.
    virtual bool Serialize(std::string* text);
    // Reads a state text into pendingLayout (entries already there stay); false, nothing applied, for a null
    // text, one that does not parse or one of another format.
    virtual bool Deserialize(const char* text);
    // Gives every flight's particle system back to the registry.
    virtual void ReleaseMoveParticles();
    virtual bool ShufflesField() { return true; }
    virtual std::string GetExtraText() { return std::string(); }

    // Deletes every cell's pictures and empties the map.
    void ClearField();
    // Appends a flight with the registry's particle system of the game (shared by all flights).
    void AddFlight(hgeSprite* sprite, int pieceId, const hgeVector& from, const hgeVector& to);
    bool IsInFlight(int pieceId) const;
    // The cell holding the piece, or null.
    FieldCell* CellOfPiece(int pieceId, CellKey* key = nullptr);

    float moveSpeed = kDefaultMoveSpeed;  // flight speed, in units of 333 per second
    float moveProgress = 0.0f;            // percent of the way the first flight has done
    CellMap cells;
    FieldLayout pendingLayout;  // read by Deserialize, used by Restore
    std::string particleName;
    std::vector<MoveRecord> moves;
    hgeVector particleOffset;
    // Whether the last Load or Restore built a game that can be won; a refused game never reports a win.
    bool playable = false;

protected:
    void UpdateFlights(float dt);
    void RenderFlights();
};

