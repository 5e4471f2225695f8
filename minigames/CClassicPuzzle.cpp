/*
 * Cuts a picture into piece sprites, scatters them and runs the dragging, turning and snapping
 * until no piece is loose. Load and Restore read a description and pass through BuildJigsaw, which
 * fills the map that owns the piece sprites. The loose and placed maps use the same corner keys
 * and borrow its pointers, and a snap moves an entry from one to the other. Update reads the mouse
 * and changes the maps, and Render draws them. The difficulty comes from the current profile, so
 * without one no puzzle is cut, and closing the settings with another difficulty deals again from
 * scratch.
 */
#include "CClassicPuzzle.h"

#include <cmath>
#include <vector>

#include "CButton.h"
#include "CText.h"
#include "EngineGlobal.h"
#include "GameFactory.h"
#include "GameRandom.h"
#include "GameResult.h"
#include "GuiEventRegistry.h"
#include "GuiLayout.h"
#include "GuiManager.h"
#include "MiniGameParams.h"
#include "MiniGameStateFormat.h"
#include "MiniGameTrace.h"
#include "ParticleRegistry.h"
#include "ParticleSystem.h"
#include "ProfileManager.h"
#include "ScoreAccumulator.h"
#include "SpriteDrawing.h"
#include "TextHelpers.h"
#include "Utilities.h"
#include "VfsInterface.h"
#include "ViewTransform.h"
#include "hgeSprite.h"

namespace {

// A whole file of the file-system module, given back when this goes.
class VfsFile {
public:
    explicit VfsFile(const std::string& path)
    {
        // An empty path or a missing file module leaves the bytes null, so callers test Bytes()
        // and need no separate check of the path.
        if (!path.empty() && g_Vfs && g_Vfs->LoadFile) bytes_ = g_Vfs->LoadFile(path.c_str(), &size_);
    }
    ~VfsFile()
    {
        if (bytes_ && g_Vfs && g_Vfs->FreeFile) g_Vfs->FreeFile(&bytes_);
    }
    // A copy would hold the same buffer and free it a second time, so copying is ruled out.
    VfsFile(const VfsFile&) = delete;
    VfsFile& operator=(const VfsFile&) = delete;
    const void* Bytes() const { return bytes_; }
    int Size() const { return static_cast<int>(size_); }

private:
    void* bytes_ = nullptr;
    DWORD size_ = 0;
};

// A sprite over the whole of a new texture of the image, or null when the bytes are no image.
hgeSprite* WholeImageSprite(const VfsFile& file, bool clearWhite)
{
    if (!file.Bytes()) return nullptr;
    ImageInfo info;
    HTEXTURE texture = CreateTextureFromMemory(file.Bytes(), file.Size(), &info);
    if (!texture) return nullptr;
    if (clearWhite) ClearColorKey(texture, 1.0f, 1.0f, 1.0f);
    // The size comes from the image's own width and height, since a texture can be larger than the
    // image loaded into it.
    return new hgeSprite(texture, 0, 0, static_cast<float>(info.Width), static_cast<float>(info.Height));
}

void FreeSprite(hgeSprite*& sprite)
{
    if (!sprite) return;
    // The texture handle is read from the sprite, so it must be freed before the sprite is
    // deleted. Setting the caller's pointer to null makes a second call harmless.
    if (g_Hge) g_Hge->Texture_Free(sprite->GetTexture());
    delete sprite;
    sprite = nullptr;
}

// The check boxes' callbacks: ticked (a click that latches) and unticked (a click that unlatches).
template <void (CClassicPuzzle::*Set)(bool), bool Value>
void OnBox(void* /*source*/, void* listener)
{
    (static_cast<CClassicPuzzle*>(listener)->*Set)(Value);
}

// The game's flag and the profile's choice, written to the profile's file at once.
void StoreAid(bool* flag, bool ProfileSettings::*choice, bool value)
{
    *flag = value;
    // Without a profile the aid still switches for this game, but nothing is stored.
    if (PlayerProfile* profile = ProfileManager::GetCurrentProfile()) {
        profile->settings.*choice = value;
        profile->WriteProfileFile();
    }
}

void OnSettings(void* /*source*/, void* listener)
{
    static_cast<CClassicPuzzle*>(listener)->OnSettingsClosed();
}

}  // namespace

CClassicPuzzle::CClassicPuzzle()
{
    gameKind = GameKind::ClassicPuzzle;
}

CClassicPuzzle::~CClassicPuzzle()
{
    ReleasePieces();
    ParticleRegistry::ReleaseParticleEffect(snapEffect);
    // The subscriptions hold this object as a bare pointer, so they must go before it does.
    GuiEventRegistry::RemoveListener(this);
}

bool CClassicPuzzle::Init()
{
    CBaseGame::Init();
    // Nothing to find in a list: the HUD tells what to do in its place.
    placeDesc.Init(*this);
    pieceScore = IntParam(*this, kScoreParam);
    if (CBaseGui* settings = FindGuiControl(kLayoutHiding, kSettingsDialogName))
        GuiEventRegistry::Subscribe(kControlEventChannel, kGuiDialogOk, settings, this, OnSettings);
    // The base setup and the settings subscription are already done at this point; only the boxes
    // and the trace are skipped.
    if (!ProfileManager::GetCurrentProfile()) return false;
    SetUpBox(kImageBoxName, &showImage, OnBox<&CClassicPuzzle::SetShowImage, true>,
             OnBox<&CClassicPuzzle::SetShowImage, false>);
    SetUpBox(kPictureBoxName, &showPicture, OnBox<&CClassicPuzzle::SetShowPicture, true>,
             OnBox<&CClassicPuzzle::SetShowPicture, false>);
    SetUpBox(kCellsBoxName, &showCells, OnBox<&CClassicPuzzle::SetShowCells, true>,
             OnBox<&CClassicPuzzle::SetShowCells, false>);
    TraceLoosePieces();
    return true;
}

void CClassicPuzzle::SetUpBox(const char* name, bool* flag, void (*on)(void*, void*), void (*off)(void*, void*))
{
    CBaseGui* box = FindGuiControl(kLayoutHiding, name);
    if (!box) return;
    box->SetVisible(true);
    box->SetEnabled(true);
    // A control that is not a CButton gets no ticked look but is still subscribed below.
    if (auto* button = dynamic_cast<CButton*>(box)) button->SetState(kTickedState);
    *flag = true;  // the boxes start ticked, whatever the profile holds
    GuiEventRegistry::Subscribe(kControlEventChannel, kGuiClick, box, this, on);
    GuiEventRegistry::Subscribe(kControlEventChannel, kGuiUnlatched, box, this, off);
}

bool CClassicPuzzle::Update(float dt)
{
    const bool flying = CBaseGame::Update(dt);
    placeDesc.Show(*this);
    hgeVector mouse;
    GetVirtualMousePos(&mouse.x, &mouse.y);
    const bool left = g_Hge->Input_GetKeyState(HGEK_LBUTTON);
    const bool right = g_Hge->Input_GetKeyState(HGEK_RBUTTON);
    int wheel = g_Hge->Input_GetMouseWheel();
    // A right press counts as one wheel step, and only on the frame the button goes down, so
    // holding it does not spin the piece.
    if (wheel == 0 && right && !lastRightDown) wheel = -1;

    switch (dragState) {
    case 0:
        // The pick is renewed on each hovering frame, so the wheel can turn a piece without a
        // press. From the press on, the selection stays fixed even when the cursor passes over
        // other pieces.
        selectedPiece = PickPiece(mouse.x, mouse.y);
        if (left && selectedPiece) dragState = 1;
        break;
    case 1:
        if (left) {
            dragState = 2;
        } else {
            selectedPiece.reset();
            dragState = 0;
        }
        break;
    case 2:
        // The difference is old minus new because MovePiece subtracts it: a cursor going from 100
        // to 110 passes -10, and the piece moves by +10.
        if (selectedPiece) MovePiece(*selectedPiece, lastMouse.x - mouse.x, lastMouse.y - mouse.y);
        // The last movement is applied before the release is noticed; the snap is then tried on
        // the next frame, from the final position.
        if (!left) dragState = 3;
        break;
    default:
        TrySnapPiece();
        selectedPiece.reset();
        dragState = 0;
        break;
    }
    lastMouse = mouse;
    lastLeftDown = left;
    lastRightDown = right;
    // What is left to find, as the other find games count it: here the pieces not yet home.
    if (remainingText) remainingText->SetText(FormatString("%d", static_cast<int>(loosePieces.size())));

    if (snapEffect) {
        snapEffect->Update(dt);
        snapEffectTimer -= dt;
        // The timer keeps falling below zero, so Stop is called on each later frame until a new
        // snap sets the timer again.
        if (snapEffectTimer <= 0.0f) snapEffect->Stop(false);
    }
    if (selectedPiece && wheel != 0) {
        const auto loose = loosePieces.find(*selectedPiece);
        if (loose != loosePieces.end()) {
            int& turns = loose->second.turns;
            // Turns stay within 1 to 4. A wheel step of -1 takes 4 to 5, which wraps to 1, and a
            // step of +1 takes 1 to 0, which wraps to 4.
            turns -= wheel;
            if (turns > kUpright) turns = 1;
            if (turns < 1) turns = kUpright;
        }
    }
    return flying;
}

void CClassicPuzzle::Render()
{
    const hgeVector& at = desc.position;
    if (backSprite) DrawSprite(backSprite, at.x + desc.back_delta.x, at.y + desc.back_delta.y, 0.0f, 1.0f, 0.0f);
    if (showImage && pictureSprite)
        DrawSprite(pictureSprite, at.x - 1, at.y - 1, 0.0f, 1.0f, 0.0f,
                   static_cast<DWORD>(desc.alpha_back & 0xFF) << 24 | 0xFFFFFFu);
    if (showCells && maskSprite) DrawSprite(maskSprite, at.x - 1, at.y - 1, 0.0f, 1.0f, 0.0f);
    // Placed pieces are drawn before the loose ones, so a piece at home does not cover one still
    // to be placed.
    for (const auto& [corner, sprite] : placedPieces)
        DrawSprite(sprite, at.x + static_cast<float>(corner.x), at.y + static_cast<float>(corner.y), 0.0f, 1.0f, 0.0f,
                   0xFFFFFFFFu);
    const bool rotation = RotationOn();
    for (auto& [corner, piece] : loosePieces) {
        // With rotation off, turns are put back to upright on each frame. This undoes any wheel
        // step before the next Update can try a snap, and the pieces stay upright if rotation is
        // switched on later.
        if (!rotation) piece.turns = kUpright;
        const float w = piece.sprite->GetWidth(), h = piece.sprite->GetHeight();
        // The hot spot is moved to the middle so that the piece turns about its centre, then put
        // back to the corner, because the same sprite is drawn from its top-left corner once
        // placed.
        piece.sprite->SetHotSpot(w / 2, h / 2);
        DrawSprite(piece.sprite, piece.x, piece.y, static_cast<float>(piece.turns) * kQuarterTurn, 1.0f, 0.0f);
        piece.sprite->SetHotSpot(0, 0);
    }
    if (showPicture && pictureSprite)
        DrawSprite(pictureSprite, desc.position_mini.x, desc.position_mini.y, 0.0f, desc.scale_mini, 0.0f);
    if (snapEffect) {
        snapEffect->MoveTo(snapEffectPos.x, snapEffectPos.y, false);
        snapEffect->Render();
    }
}

bool CClassicPuzzle::Load(const TGame& game)
{
    // Kept before the description is read, because BuildJigsaw names this path in the log when it
    // refuses.
    path_ = game.path;
    playable = LoadDesc(game.path.c_str());
    return playable;
}

bool CClassicPuzzle::SaveState(GameResult* result)
{
    SaveMiniGameState(result, [this](std::string* text) { return Serialize(text); });
    return false;
}

bool CClassicPuzzle::Restore(const GameResult& result, bool /*flag*/)
{
    path_ = result.spare_text;
    playable = LoadDesc(result.spare_text.c_str());
    // The result is ignored on purpose of the flow: an unreadable state or one of another
    // difficulty leaves the fresh scatter in play.
    if (playable) Deserialize(result.game_state.c_str());
    // A picture saved whole was paid already: restored, it would be won again on its first frame. Refused, so the
    // flow deals it afresh.
    if (IsFinished()) {
        g_Hge->System_Log("Mini-game: the saved state of %s is already won; dealt afresh", result.spare_text.c_str());
        return playable = false;
    }
    return playable;
}

bool CClassicPuzzle::Serialize(std::string* text)
{
    TPairStrExVec state;
    state.mode = cutDifficulty;
    // Only the home corners of placed pieces are saved. Loose pieces get new positions and turns
    // when the game is restored.
    for (const auto& [corner, sprite] : placedPieces) state.vector.push_back({corner.x, corner.y});
    return WriteMiniGameState(state, text);
}

bool CClassicPuzzle::Deserialize(const char* text)
{
    const PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    TPairStrExVec state;
    if (!profile || !ReadMiniGameState(text, &state)) return false;
    // Another difficulty cuts along another mask, so the saved corners would not name the same
    // pieces.
    if (state.mode != profile->settings.jigsaw_difficulty) return false;
    for (const TPairStr& pair : state.vector) {
        const PiecePoint corner{pair.first, pair.second};
        const auto piece = pieces.find(corner);
        // A corner that the present cut does not have is skipped, and a repeated one changes
        // nothing the second time.
        if (piece == pieces.end()) continue;
        placedPieces[corner] = piece->second;
        loosePieces.erase(corner);
    }
    return true;
}

bool CClassicPuzzle::LoadDesc(const char* path)
{
    if (!path || !LoadClassicPuzzleDesc(path, &desc)) {
        g_Hge->System_Log("Jigsaw: cannot read the description %s", path ? path : "");
        return false;
    }
    return BuildJigsaw();
}

bool CClassicPuzzle::BuildJigsaw()
{
    auto refuse = [this](const std::string& reason) {
        g_Hge->System_Log("Jigsaw: %s refused: %s", path_.c_str(), reason.c_str());
        // A refusal can come after some sprites were made, so everything is released. The caller
        // then stores false in playable, which keeps the empty loose map from counting as a win.
        ReleasePieces();
        return false;
    };
    ReleasePieces();
    const VfsFile picture(desc.Name_Puzzle);
    const PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    if (!profile) return refuse("no current profile");
    cutDifficulty = profile->settings.jigsaw_difficulty;
    const std::string* maskPath = nullptr;
    const std::string* shadingPath = nullptr;
    // Both pointers start null. A missing mask refuses the puzzle below, while missing shading is
    // passed on to the cut as null bytes.
    JigsawDifficultyImages(desc, cutDifficulty, &maskPath, &shadingPath);
    const VfsFile mask(maskPath ? *maskPath : std::string());
    const VfsFile shading(shadingPath ? *shadingPath : std::string());
    if (!mask.Bytes()) return refuse("no cutting mask \"" + (maskPath ? *maskPath : std::string()) + "\"");
    if (!picture.Bytes()) return refuse("no picture \"" + desc.Name_Puzzle + "\"");
    const VfsFile back(desc.back);

    pictureSprite = WholeImageSprite(picture, false);
    // The background is optional: when it cannot be loaded the sprite is null and Render leaves it
    // out.
    backSprite = WholeImageSprite(back, false);
    maskSprite = WholeImageSprite(mask, true);
    CutPiecesByMask(mask.Bytes(), mask.Size(), picture.Bytes(), picture.Size(), shading.Bytes(), shading.Size(),
                    &pieces);
    if (pieces.empty()) return refuse("the mask cuts no piece out of the picture");
    if (desc.rects.empty()) return refuse("no area to scatter the pieces over");

    // One seed for the whole scatter.
    SeedGameRandom(GameRandomClock());
    for (const auto& [corner, sprite] : pieces) {
        LoosePiece piece;
        piece.sprite = sprite;
        piece.turns = RandomInt(1, kUpright, false);
        const TRECT& area = desc.rects[static_cast<size_t>(RandomInt(0, static_cast<int>(desc.rects.size()) - 1, false))];
        piece.x = static_cast<float>(RandomInt(area.left, area.right, false));
        piece.y = static_cast<float>(RandomInt(area.top, area.bottom, false));
        loosePieces[corner] = piece;
    }
    // The effect is not freed by ReleasePieces, so a new cut at another difficulty reuses the one
    // already created.
    if (!snapEffect) {
        snapEffect = ParticleRegistry::CreateParticleEffect(desc.particle.c_str(), this, 0, true);
        if (snapEffect && snapEffect->info.sprite) snapEffect->info.sprite->SetBlendMode(0);
    }
    return true;
}

void CClassicPuzzle::ReleasePieces()
{
    // This map alone owns the piece sprites; the placed and loose maps hold the same pointers and
    // are just cleared. The selection and drag state go too, since they refer to a piece that no
    // longer exists.
    for (auto& [corner, sprite] : pieces) FreeSprite(sprite);
    pieces.clear();
    placedPieces.clear();
    loosePieces.clear();
    selectedPiece.reset();
    dragState = 0;
    FreeSprite(pictureSprite);
    FreeSprite(maskSprite);
    FreeSprite(backSprite);
}

std::optional<PiecePoint> CClassicPuzzle::PickPiece(float x, float y) const
{
    // Runs backwards through the drawing order, so where pieces overlap the one on top wins.
    for (auto it = loosePieces.rbegin(); it != loosePieces.rend(); ++it) {
        const LoosePiece& piece = it->second;
        const float w = piece.sprite->GetWidth(), h = piece.sprite->GetHeight();
        const float angle = static_cast<float>(piece.turns) * kQuarterTurn;
        // The point in the piece's own upright frame, from its top-left corner.
        const float dx = x - piece.x, dy = y - piece.y;
        // Turning by the negative angle undoes the piece's rotation. For a 40 by 60 piece centred
        // at (100, 100) with one turn, the point (100, 110) has dx 0 and dy 10, which gives (30,
        // 30) in the upright piece.
        const float c = std::cos(-angle), s = std::sin(-angle);
        const hgeVector local(c * dx - s * dy + w / 2, s * dx + c * dy + h / 2);
        if (SpriteHitTest(piece.sprite, &local, 0.0f, kPickAlphaThreshold, false)) return it->first;
    }
    return std::nullopt;
}

void CClassicPuzzle::MovePiece(const PiecePoint& piece, float dx, float dy)
{
    const auto loose = loosePieces.find(piece);
    if (loose == loosePieces.end()) return;
    loose->second.x -= dx;
    loose->second.y -= dy;
}

void CClassicPuzzle::TrySnapPiece()
{
    if (!selectedPiece) return;
    const auto loose = loosePieces.find(*selectedPiece);
    if (loose == loosePieces.end() || loose->second.turns != kUpright) return;
    const hgeVector home = HomeCentre(loose->first);
    // The limit itself does not snap: a piece 12 and 16 units off is exactly 20 away and stays
    // loose, while 12 and 15 units off is about 19.2 and snaps.
    if (std::hypot(loose->second.x - home.x, loose->second.y - home.y) >= kSnapDistance) return;
    // The sprite pointer and corner are copied before the erase, which makes the iterator invalid.
    placedPieces[loose->first] = loose->second.sprite;
    loosePieces.erase(loose);
    snapEffectPos = home;
    snapEffectTimer = desc.particle_time;
    if (snapEffect) {
        // Moved first, so that the burst starts at home and not where the effect last stood.
        snapEffect->MoveTo(home.x, home.y, false);
        snapEffect->Fire();
    }
    AddScore(pieceScore, false);
}

void CClassicPuzzle::OnSettingsClosed()
{
    const PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    // Closing the dialog with the difficulty unchanged keeps the progress; a change drops the
    // placed pieces as well as the loose ones.
    if (!profile || profile->settings.jigsaw_difficulty == cutDifficulty) return;
    ReleasePieces();
    playable = BuildJigsaw();
    TraceLoosePieces();
}

void CClassicPuzzle::TraceLoosePieces() const
{
    std::string text;
    for (const auto& [corner, piece] : loosePieces) {
        const hgeVector home = HomeCentre(corner);
        // Each piece gives five values, such as "412.0 300.5 2 160.0 110.0", with " / " between
        // pieces.
        text += FormatString("%s%.1f %.1f %d %.1f %.1f", text.empty() ? "" : " / ", piece.x, piece.y, piece.turns,
                             home.x, home.y);
    }
    TraceMiniGame("jigsaw-pieces", text);
}

void CClassicPuzzle::SetShowImage(bool show)
{
    StoreAid(&showImage, &ProfileSettings::jigsaw_image, show);
}

void CClassicPuzzle::SetShowPicture(bool show)
{
    StoreAid(&showPicture, &ProfileSettings::jigsaw_picture, show);
}

void CClassicPuzzle::SetShowCells(bool show)
{
    StoreAid(&showCells, &ProfileSettings::jigsaw_cells, show);
}

hgeVector CClassicPuzzle::HomeCentre(const PiecePoint& piece) const
{
    const auto found = pieces.find(piece);
    const float w = found == pieces.end() ? 0.0f : found->second->GetWidth();
    const float h = found == pieces.end() ? 0.0f : found->second->GetHeight();
    // With the picture at (100, 50), a 60 by 40 piece whose corner is (30, 40) has its centre at
    // (160, 110). An unknown corner counts as a piece of no size, so the corner's own position
    // comes back.
    return hgeVector(desc.position.x + static_cast<float>(piece.x) + w / 2,
                     desc.position.y + static_cast<float>(piece.y) + h / 2);
}

bool CClassicPuzzle::RotationOn() const
{
    // Render asks this on each frame, so a changed rotation choice takes effect without a new cut.
    const PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    return !profile || profile->settings.jigsaw_extra;
}
