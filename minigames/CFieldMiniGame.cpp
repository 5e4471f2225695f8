/*
 * Moves pieces between the cells of a field: SwapCells exchanges the contents of two map cells at
 * once and leaves a flight record for each piece, which Update advances and Render draws until all
 * have landed. The map thus holds the final layout while the pictures are still under way. Records
 * borrow their sprites from the cells and their particle system from the registry, so the
 * particles go back before the records are cleared. Serialize writes the layout as keys and piece
 * ids; Deserialize only fills pendingLayout and leaves the cells alone.
 */
#include "CFieldMiniGame.h"

#include <utility>

#include "CText.h"
#include "GameResult.h"
#include "GuiSound.h"
#include "MiniGameParams.h"
#include "MiniGameStateFormat.h"
#include "MiniGameTrace.h"
#include "Motion.h"
#include "ParticleRegistry.h"
#include "ParticleSystem.h"
#include "SpriteDrawing.h"
#include "TextHelpers.h"
#include "hgeSprite.h"

// Virtual dispatch does not reach derived classes during destruction, so the qualified call names
// the version that runs in any case.
CFieldMiniGame::~CFieldMiniGame()
{
    CFieldMiniGame::ReleaseMoveParticles();
    ClearField();
}

bool CFieldMiniGame::Init()
{
    CBaseGame::Init();
    particleName = GetParam(kParticleParam);
    moveSpeed = FloatParam(*this, kMoveSpeedParam);
    particleOffset = hgeVector(FloatParam(*this, kParticleDxParam), FloatParam(*this, kParticleDyParam));
    return true;
}

bool CFieldMiniGame::Update(float dt)
{
    const bool flying = CBaseGame::Update(dt);
    UpdateFlights(dt);
    return flying;
}

void CFieldMiniGame::Render()
{
    RenderFlights();
}

bool CFieldMiniGame::SaveState(GameResult* result)
{
    SaveMiniGameState(result, [this](std::string* text) { return Serialize(text); });
    return false;
}

int CFieldMiniGame::SwapCells(int pieceA, int pieceB, const TMiniGameField& field)
{
    // The records hold the only pointers to their particle systems here, so the release has to
    // come before moves.clear().
    ReleaseMoveParticles();
    PlayGuiSound(kOperationSound);
    moves.clear();

    CellKey keyA, keyB;
    FieldCell* cellA = CellOfPiece(pieceA, &keyA);
    FieldCell* cellB = CellOfPiece(pieceB, &keyB);
    if (!cellA || !cellB || cellA == cellB) return 0;

    // Only the contents change places, the keys stay: from here on cellA, still at keyA, holds
    // piece b. The home tests below therefore ask whether piece b belongs at keyA and piece a at
    // keyB.
    std::swap(cellA->pieceId, cellB->pieceId);
    std::swap(cellA->layers, cellB->layers);
    const int homes = (HomeCellOf(cellA->pieceId, field) == keyA ? 1 : 0) +
                      (HomeCellOf(cellB->pieceId, field) == keyB ? 1 : 0);

    // Piece a now sits in a's old cell's partner, and the other way round.
    auto layer0 = [](const FieldCell& cell) {
        const auto found = cell.layers.find(LayerIndex::Active);
        return found == cell.layers.end() ? nullptr : found->second;
    };
    // After the swap the pictures of piece a are in cellB, yet its flight starts at the corner of
    // keyA, where the player last saw it.
    AddFlight(layer0(*cellB), pieceA, CellCorner(keyA, field), CellCorner(keyB, field));
    AddFlight(layer0(*cellA), pieceB, CellCorner(keyB, field), CellCorner(keyA, field));
    return homes;
}

bool CFieldMiniGame::Serialize(std::string* text)
{
    TMiniGameFieldState state;
    state.reserve(cells.size());
    for (const auto& [key, cell] : cells) state.push_back({key.first, key.second, cell.pieceId});
    return WriteMiniGameState(state, text);
}

bool CFieldMiniGame::Deserialize(const char* text)
{
    TMiniGameFieldState state;
    if (!ReadMiniGameState(text, &state)) return false;
    for (const TMiniGameFieldSerialize& item : state) pendingLayout[{item.x, item.y}] = item.i;
    return true;
}

void CFieldMiniGame::ReleaseMoveParticles()
{
    for (MoveRecord& move : moves) {
        // Every flight made its own request to the registry, so each record gives its system back
        // once, even when several share the same one.
        ParticleRegistry::ReleaseParticleEffect(move.particle);
        move.particle = nullptr;
    }
}

void CFieldMiniGame::ClearField()
{
    for (auto& [key, cell] : cells)
        for (auto& [layer, sprite] : cell.layers) delete sprite;
    cells.clear();
}

void CFieldMiniGame::AddFlight(hgeSprite* sprite, int pieceId, const hgeVector& from, const hgeVector& to)
{
    MoveRecord move;
    move.sprite = sprite;
    move.pieceId = pieceId;
    move.start = move.current = from;
    move.target = to;
    // The registry answers every request of this game with the one system.
    move.particle = ParticleRegistry::CreateParticleEffect(particleName.c_str(), this, 0, true);
    if (move.particle) {
        if (move.particle->info.sprite) move.particle->info.sprite->SetBlendMode(0);
        move.particle->Fire();
    }
    moves.push_back(move);
}

bool CFieldMiniGame::IsInFlight(int pieceId) const
{
    for (const MoveRecord& move : moves)
        if (move.pieceId == pieceId) return true;
    return false;
}

FieldCell* CFieldMiniGame::CellOfPiece(int pieceId, CellKey* key)
{
    for (auto& [cellKey, cell] : cells) {
        if (cell.pieceId != pieceId) continue;
        if (key) *key = cellKey;
        return &cell;
    }
    return nullptr;
}

void CFieldMiniGame::UpdateFlights(float dt)
{
    bool allArrived = true;
    for (size_t i = 0; i < moves.size(); ++i) {
        MoveRecord& move = moves[i];
        if (move.particle) move.particle->Update(dt);
        bool moving = false;
        // Without a speed a flight would never arrive: it lands at once.
        if (moveSpeed > 0.0f)
            moving = MovePointToward(&move.current, &move.target, moveSpeed);
        else
            move.current = move.target;
        if (moving) allArrived = false;
        if (i == 0) {
            // The first flight stands for all: 50 units done of 200 give 25 percent. A flight with
            // no distance counts as complete, which also avoids a division by zero.
            const float whole = (move.target - move.start).Length();
            moveProgress = whole > 0.0f ? (move.current - move.start).Length() / whole * 100.0f : 100.0f;
        }
    }
    // Landed flights stay in the list until the last one arrives, so they keep being drawn at
    // their targets and IsInFlight still answers true for them.
    if (allArrived && !moves.empty()) {
        ReleaseMoveParticles();
        moves.clear();
    }
}

void CFieldMiniGame::RenderFlights()
{
    // Percent to alpha: 50 gives 127 after truncation. The particles therefore grow more opaque as
    // the flight nears its end.
    const int alpha = static_cast<int>(moveProgress * 2.55f);
    for (const MoveRecord& move : moves) {
        DrawSprite(move.sprite, move.current.x, move.current.y, 0.0f, 1.0f, 0.0f);
        if (!move.particle) continue;
        move.particle->MoveTo(move.current.x + particleOffset.x, move.current.y + particleOffset.y, false);
        move.particle->Render(alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha));
    }
}
