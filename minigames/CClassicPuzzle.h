#pragma once
// The jigsaw: a picture cut into irregular pieces along the regions of the mask the player's jigsaw difficulty
// picks, the pieces scattered over the description's areas, each turned by quarter turns. The left button drags
// a piece, the wheel or the right button turns the piece under the cursor, and an upright piece dropped within
// 20 units of its home snaps there for the game's points. Won once no piece is loose. The HUD's check boxes
// "Image", "Picture" and "Cells" show the faint picture, its miniature and the cuts.
#include <map>
#include <optional>
#include <string>

#include "CBaseGame.h"
#include "ImageTools.h"
#include "PlaceDescription.h"
#include "PuzzleFormat.h"
#include "hgeVector.h"

class ParticleSystem;
class hgeSprite;

// A piece not yet placed: the screen position of its centre and its quarter turns (4 is upright).
struct LoosePiece {
    hgeSprite* sprite = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    int turns = 4;
};

class CClassicPuzzle : public CBaseGame {
public:
    static constexpr float kQuarterTurn = 1.5707964f;
    static constexpr int kUpright = 4;
    static constexpr float kSnapDistance = 20.0f;
    static constexpr float kPickAlphaThreshold = 0.5f;
    static constexpr const char* kScoreParam = "bonus_scores_true";
    static constexpr const char* kSettingsDialogName = "setting_dialog";
    static constexpr const char* kImageBoxName = "Image";
    static constexpr const char* kPictureBoxName = "Picture";
    static constexpr const char* kCellsBoxName = "Cells";
    // The latched look of a ticked box.
    static constexpr int kTickedState = 2;

    CClassicPuzzle();
    ~CClassicPuzzle() override;

    // False without a current profile (the boxes are then not set up).
    bool Init() override;
    bool Update(float dt) override;
    void Render() override;
    bool IsComplete() override { return IsFinished(); }
    bool IsFinished() override { return playable && loosePieces.empty(); }
    bool IsFailed() override { return false; }
    // The description and a fresh cut; false, with a line in the log, when no puzzle can be cut from it.
    bool Load(const TGame& game) override;
    bool SaveState(GameResult* result) override;
    // The description and a fresh cut, then the placed pieces of the saved state when it was made at the same
    // difficulty; answers whether the cut succeeded.
    bool Restore(const GameResult& result, bool flag) override;
    bool KeepsSceneState() override { return false; }
    bool CanEnd() override { return true; }
    bool IsSkippable() override { return true; }

    virtual bool Serialize(std::string* text);
    virtual bool Deserialize(const char* text);

    bool LoadDesc(const char* path);
    bool BuildJigsaw();
    void ReleasePieces();
    // The loose piece under the point, the one drawn on top first.
    std::optional<PiecePoint> PickPiece(float x, float y) const;
    void MovePiece(const PiecePoint& piece, float dx, float dy);
    void TrySnapPiece();
    // Closing the settings dialog with another difficulty cuts the picture again.
    void OnSettingsClosed();
    // The check boxes: the game's aid and the profile's choice, written at once.
    void SetShowImage(bool show);
    void SetShowPicture(bool show);
    void SetShowCells(bool show);
    // The screen position of a piece's centre at home.
    hgeVector HomeCentre(const PiecePoint& piece) const;
    // Whether pieces may be turned: the profile's rotation choice (on without a profile).
    bool RotationOn() const;
    // The loose pieces to the trace, in drawing order: centre, turns and home centre of each.
    void TraceLoosePieces() const;

    TClassicPuzzleDesc desc;
    PieceMap pieces;  // every piece of the cut by its home corner; owns the sprites and their textures
    std::map<PiecePoint, LoosePiece> loosePieces;  // drawn in this order, picked in the reverse
    std::map<PiecePoint, hgeSprite*> placedPieces;
    hgeSprite* pictureSprite = nullptr;  // each of the three owns its texture
    hgeSprite* maskSprite = nullptr;
    hgeSprite* backSprite = nullptr;
    ParticleSystem* snapEffect = nullptr;  // the particle registry's
    hgeVector snapEffectPos;
    float snapEffectTimer = 0.0f;
    int pieceScore = 0;
    int cutDifficulty = 0;
    int dragState = 0;  // 0 hover, 1 pressed, 2 dragging, 3 dropped
    std::optional<PiecePoint> selectedPiece;
    hgeVector lastMouse;
    bool lastLeftDown = false;
    bool lastRightDown = false;
    bool showImage = false;
    bool showPicture = false;
    bool showCells = false;
    bool playable = false;  // the last Load or Restore cut a puzzle
    PlaceDescription placeDesc;  // the HUD's "place_desc" in place of the empty list

private:
    void SetUpBox(const char* name, bool* flag, void (*on)(void*, void*), void (*off)(void*, void*));
    std::string path_;
};
