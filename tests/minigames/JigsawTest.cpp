// The jigsaw: the picture cut along the mask of the profile's difficulty, the pieces scattered and turned, dragged
// by the left button, turned by the wheel or the right button, snapping home when upright and near enough; the
// check boxes show the aids; a save keeps the placed pieces at the same difficulty; a new difficulty cuts anew.
#include <cmath>
#include <string>
#include <vector>

#include "CBaseListBox.h"
#include "CButton.h"
#include "CClassicPuzzle.h"
#include "CSettingDialog.h"
#include "CText.h"
#include "EngineGlobal.h"
#include "GameFactory.h"
#include "GameRandom.h"
#include "GuiEventRegistry.h"
#include "GuiLayout.h"
#include "GuiManager.h"
#include "MiniGameTestUtil.h"
#include "ProfileDialogs.h"
#include "ProfileManager.h"
#include "ScoreCounter.h"
#include "hgeSprite.h"

namespace {

// The masks and the picture are both built at this size, and JigsawXml repeats 200 and 100 as
// literals. The dividing lines, the expected corners and the probed pixels in the tests follow
// from it too, so a new size has to be carried through to them.
constexpr int kWidth = 200;
constexpr int kHeight = 100;

// White regions divided by black lines two pixels wide: down the middle, and across it when four are asked.
std::string MaskPng(bool four)
{
    std::vector<uint32_t> pixels(kWidth * kHeight, 0xFFFFFFFFu);
    // With a width of 200 the line takes columns 99 and 100 and leaves 99 white columns on either
    // side. The tests name the right-hand pieces by corner x = 100 and the lower ones by y = 50,
    // so a corner lies on the line's second pixel, not on the first white one at 101 or 51.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (x == 99 || x == 100 || (four && (y == 49 || y == 50))) pixels[static_cast<size_t>(y * kWidth + x)] = 0xFF000000u;
    return PngBytes(pixels, kWidth, kHeight);
}

// Four quarters in four colours, so that a single pixel read from the screen tells which part of
// the picture is drawn there: blue and green on the left, orange and yellow on the right, upper
// before lower.
std::string PicturePng()
{
    std::vector<uint32_t> pixels(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels[static_cast<size_t>(y * kWidth + x)] = x < 100 ? (y < 50 ? 0xFF2040C0u : 0xFF20C040u)
                                                                  : (y < 50 ? 0xFFC04020u : 0xFFC0C020u);
    return PngBytes(pixels, kWidth, kHeight);
}

// The defaults describe a puzzle that can be cut; a test replaces one argument to break one thing.
// rectCount is written to the size attribute apart from the rects text, so a caller who changes
// the number of rects must change both. The board stands at (100, 100), which makes screen (150,
// 125) picture pixel (50, 25).
std::string JigsawXml(const std::string& rects = "<rect><left>600</left><top>400</top><right>800</right><bottom>600</bottom></rect>",
                      int rectCount = 1, const std::string& mask1 = "Data/Test/mask4.png",
                      const std::string& picture = "Data/Test/picture.png")
{
    return "<Puzzle><back>Data/Test/back.png</back><back_delta><x>-10</x><y>-10</y></back_delta><Name_Puzzle>" + picture +
           "</Name_Puzzle><mask_alghorithm1>" + mask1 + "</mask_alghorithm1><mask_blur1>Data/Test/shade.png</mask_blur1>"
           "<mask_alghorithm2>Data/Test/mask2.png</mask_alghorithm2><mask_blur2></mask_blur2>"
           "<position><x>100</x><y>100</y></position><width>200</width><height>100</height>"
           "<position_mini><x>700</x><y>50</y></position_mini><scale_mini>0.5</scale_mini><alpha_back>60</alpha_back>"
           "<particle>par_sparkle</particle><particle_time>0.5</particle_time><rects size=\"" +
           std::to_string(rectCount) + "\">" + rects + "</rects></Puzzle>";
}

// Holds the shared files, HUD and profile, and the helpers that play the game by scripted mouse
// input. Tests set profile_ before StartGame, because the cut is made at the start and a later
// change of difficulty waits for the settings dialog's OK.
class Jigsaw : public MiniGameTest {
protected:
    void SetUp() override
    {
        // Runs first, since the HUD, the file set and the profile used below come from the base
        // fixture.
        MiniGameTest::SetUp();
        // The check boxes begin hidden, so a test that finds them visible proves the game showed
        // them. The dialog is a plain one without settings logic: firing its OK event changes
        // nothing in the profile by itself.
        LoadHud(Ctrl("<type>Button</type><name>Image</name><latch>1</latch><visible>0</visible>") +
                Ctrl("<type>Button</type><name>Picture</name><latch>1</latch><visible>0</visible>") +
                Ctrl("<type>Button</type><name>Cells</name><latch>1</latch><visible>0</visible>") +
                Ctrl("<type>Dialog</type><name>setting_dialog</name><visible>0</visible>"));
        vfs_.Add("Data/Test/picture.png", PicturePng());
        vfs_.Add("Data/Test/mask4.png", MaskPng(true));
        vfs_.Add("Data/Test/mask2.png", MaskPng(false));
        vfs_.Add("Data/Test/shade.png", PngBytes(std::vector<uint32_t>(kWidth * kHeight, 0xFFFFFFFFu), kWidth, kHeight));
        // The plate is 20 larger than the picture each way, and with the back_delta of -10 it
        // frames the board by 10 on every side.
        vfs_.Add("Data/Test/back.png", PngBytes(std::vector<uint32_t>(220 * 120, 0xFF303030u), 220, 120));
        vfs_.Add(kPath, JigsawXml());
        // Difficulty 0 cuts along the first mask into four pieces, difficulty 1 along the second
        // into two. With jigsaw_extra on, the pieces are also turned and must be brought upright
        // before they snap.
        profile_.settings.jigsaw_difficulty = 0;
        profile_.settings.jigsaw_extra = true;
    }
    static constexpr const char* kPath = "Data/Test/jigsaw.xml";
    // Forty points for a piece snapped home, so the four-piece puzzle is worth 160.
    std::vector<std::string> Params() const { return {"bonus_scores_true:40"}; }
    // Drags a piece by its centre to the point in steps, then lets go.
    void Drag(CClassicPuzzle& game, const PiecePoint& piece, hgeVector to)
    {
        // The start is copied before the run, because the piece moves during it and its entry
        // leaves loosePieces when it snaps.
        const LoosePiece& loose = game.loosePieces.at(piece);
        const hgeVector from(loose.x, loose.y);
        // The drag begins in the frame after the press.
        std::vector<ScriptedInput> script = {MoveAt(1, from.x, from.y), PressAt(2)};
        // Quarter steps on frames 4 to 7: from (450, 500) to (150, 125) the cursor passes x = 375,
        // 300, 225 and 150. The release waits until frame 9, so the piece has reached the target
        // before it is let go, and two more frames let the game act on it.
        for (int i = 1; i <= 4; ++i)
            script.push_back(MoveAt(3 + i, from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4));
        script.push_back(ReleaseAt(9));
        RunGame(game, 11, script);
    }
    // The loose pieces side by side below the board, so that none lies over another.
    static void SpreadOut(CClassicPuzzle& game)
    {
        // x and y are centres and a piece is about 100 wide, so steps of 110 leave gaps of about
        // 10: the four centres are 450, 560, 670 and 780. Without this the random scatter could
        // put another piece under the cursor and the drag would take the wrong one.
        float x = 450;
        for (auto& [corner, piece] : game.loosePieces) {
            piece.x = x;
            piece.y = 500;
            x += 110;
        }
    }
    // Needs upright pieces: the callers switch rotation off and run one frame first, as a turned
    // piece would not snap however well it is dragged.
    void PlaceAll(CClassicPuzzle& game)
    {
        SpreadOut(game);
        while (!game.loosePieces.empty()) {
            // The key is copied, and begin() is asked anew in each round, because the snap erases
            // this very entry.
            const PiecePoint piece = game.loosePieces.begin()->first;
            Drag(game, piece, game.HomeCentre(piece));
            // A failed assertion also returns from the helper; otherwise a piece that never snaps
            // would keep the loop going for ever.
            ASSERT_EQ(game.loosePieces.count(piece), 0u) << "one drag places it";
        }
    }
};

TEST_F(Jigsaw, PictureIsCutAlongTheMaskOfTheDifficultyAndScattered)
{
    struct Case {
        int difficulty;
        std::vector<PiecePoint> corners;
    };
    // The corners are listed by x and then by y, the order in which the game's map yields its
    // pieces, since the loop below compares them one after another.
    const Case cases[] = {
        {0, {{0, 0}, {0, 50}, {100, 0}, {100, 50}}},
        {1, {{0, 0}, {100, 0}}},
    };
    for (const Case& c : cases) {
        profile_.settings.jigsaw_difficulty = c.difficulty;
        CClassicPuzzle game;
        ASSERT_TRUE(StartGame(game, kPath, Params())) << c.difficulty;
        ASSERT_EQ(game.pieces.size(), c.corners.size());
        size_t i = 0;
        for (const auto& [corner, sprite] : game.pieces) {
            EXPECT_EQ(corner, c.corners[i++]);
            const LoosePiece& loose = game.loosePieces.at(corner);
            // The bounds are those of the default rect in JigsawXml, edges included, and they hold
            // for the centre of a piece, not its outline.
            EXPECT_GE(loose.x, 600);
            EXPECT_LE(loose.x, 800);
            EXPECT_GE(loose.y, 400);
            EXPECT_LE(loose.y, 600);
            // Turns count quarter turns from 1 to 4, and 4 stands for upright; there is no 0.
            EXPECT_GE(loose.turns, 1);
            EXPECT_LE(loose.turns, 4);
        }
        EXPECT_EQ(game.cutDifficulty, c.difficulty);
        EXPECT_FALSE(game.IsFinished());
    }
    // The kind is set by construction alone, with nothing loaded.
    CClassicPuzzle game;
    EXPECT_EQ(game.gameKind, GameKind::ClassicPuzzle);
}

TEST_F(Jigsaw, UprightPieceSnapsOnlyStrictlyWithinTwentyUnits)
{
    struct Case {
        const char* what;
        float offset;
        int turns;
        bool rotation;
        bool snaps;
        bool timeUp = false;
    };
    // The limit itself is outside: 19.9 snaps and 20 does not. The turned cases lie at or near
    // home, so the turn alone can be what keeps them loose.
    const Case cases[] = {
        {"upright and close", 19.9f, 4, true, true},
        {"exactly twenty away", 20.0f, 4, true, false},
        {"a quarter turn off", 0.0f, 1, true, false},
        {"half a turn off", 0.0f, 2, true, false},
        {"three quarters off", 5.0f, 3, true, false},
        {"turned, with rotation off in the profile", 5.0f, 1, false, true},
        {"snapped after the game's time ran out", 0.0f, 4, true, true, true},
    };
    for (const Case& c : cases) {
        profile_.settings.jigsaw_extra = c.rotation;
        CClassicPuzzle game;
        ASSERT_TRUE(StartGame(game, kPath, Params()));
        RunGame(game, 1, {MoveAt(1, 10, 10)});  // one draw: without rotation every piece stands upright
        const PiecePoint piece{100, 50};
        // Valid up to TrySnapPiece, which takes the entry out of the map when the piece snaps;
        // nothing below reads it after that call.
        LoosePiece& loose = game.loosePieces.at(piece);
        const hgeVector home = game.HomeCentre(piece);
        // A 3-4-5 split, so that the distance equals the offset: 20 gives 12 across and 16 down,
        // and the root of 144 + 256 is 20. A test along one axis would not tell a true distance
        // from a check of each axis.
        loose.x = home.x + c.offset * 0.6f;
        loose.y = home.y + c.offset * 0.8f;
        // Without rotation the upright position given by the draw is left alone.
        if (c.rotation) loose.turns = c.turns;
        // The whole time budget is used up, which takes the points away but not the snap.
        if (c.timeUp) game.elapsed = static_cast<float>(kTimeBudget);
        // TrySnapPiece works on the selected piece, so choosing it by hand replaces the press and
        // drag.
        game.selectedPiece = piece;
        game.TrySnapPiece();
        EXPECT_EQ(game.placedPieces.count(piece), c.snaps ? 1u : 0u) << c.what;
        EXPECT_EQ(game.loosePieces.count(piece), c.snaps ? 0u : 1u) << c.what;
        // The cases expect 40 or 0 and not a running sum, which relies on the count beginning
        // again with each StartGame.
        EXPECT_EQ(ScoreCounter.total, c.snaps && !c.timeUp ? 40 : 0) << c.what;
    }
}

TEST_F(Jigsaw, WheelAndRightButtonTurnThePieceUnderTheCursor)
{
    CClassicPuzzle game;
    ASSERT_TRUE(StartGame(game, kPath, Params()));
    const PiecePoint piece{0, 0};
    // The reference is kept through the runs below. At (500, 300) the piece is far outside the
    // twenty units around its home, so turning it upright does not snap it and its entry stays in
    // the map.
    LoosePiece& loose = game.loosePieces.at(piece);
    // The others well away, so that nothing lies over it.
    for (auto& [corner, other] : game.loosePieces)
        if (!(corner == piece)) other.x = 100;
    loose.x = 500;
    loose.y = 300;
    struct Case {
        int turns;
        ScriptedInput input;
        int expected;
    };
    // A notch up lowers the turns by one and a notch down raises them, wrapping at the ends: 1
    // goes to 4 and 4 goes to 1. The other two cases check the plain step.
    const Case cases[] = {
        {1, WheelAt(2, 1), 4},
        {4, WheelAt(2, -1), 1},
        {3, WheelAt(2, -1), 4},
        {2, WheelAt(2, 1), 1},
    };
    for (const Case& c : cases) {
        loose.turns = c.turns;
        RunGame(game, 3, {MoveAt(1, 500, 300), c.input});
        EXPECT_EQ(loose.turns, c.expected) << c.turns;
    }
    loose.turns = 4;
    // PressAt and ReleaseAt script the left button, so the key is replaced in both; a press of one
    // button with the release of the other would not be a click.
    ScriptedInput right = PressAt(2);
    right.key = HGEK_RBUTTON;
    ScriptedInput up = ReleaseAt(4);
    up.key = HGEK_RBUTTON;
    RunGame(game, 5, {MoveAt(1, 500, 300), right, up});
    EXPECT_EQ(loose.turns, 1) << "a right click is a notch down";
    // Turned a quarter, the long piece covers less to its side and more above and below.
    EXPECT_FALSE(game.PickPiece(500 + 40, 300)) << "turned: 40 to the side is off the piece";
    EXPECT_TRUE(game.PickPiece(500, 300 + 40));
    // Upright again, it reaches about 50 to the side and 25 up and down, and the two answers
    // change places.
    loose.turns = 4;
    EXPECT_TRUE(game.PickPiece(500 + 40, 300));
    EXPECT_FALSE(game.PickPiece(500, 300 + 40));
}

TEST_F(Jigsaw, DraggedPiecesSnapHomeUntilThePuzzleIsDone)
{
    profile_.settings.jigsaw_extra = false;
    CClassicPuzzle game;
    ASSERT_TRUE(StartGame(game, kPath, Params()));
    // This frame stands the pieces upright, which PlaceAll depends on.
    RunGame(game, 1);
    PlaceAll(game);
    EXPECT_TRUE(game.IsFinished());
    EXPECT_EQ(game.placedPieces.size(), 4u);
    EXPECT_EQ(ScoreCounter.total, 160);
    // One more frame draws the finished board with the cursor away from it, before pixels are
    // read.
    RunGame(game, 1, {MoveAt(1, 900, 700)});
    // The placed pieces show the picture at its place.
    EXPECT_TRUE(SameColour(PixelAt(150, 125), 0xFF2040C0u));
    // Screen (250, 175) is picture pixel (150, 75), in the lower right quarter. Together with the
    // upper left one it shows that opposite pieces went to their own places.
    EXPECT_TRUE(SameColour(PixelAt(250, 175), 0xFFC0C020u));
}

// Nothing is found from a list: the HUD tells what to do in its place, and keeps telling it after the map, which
// hides the text, was shown over the game.
TEST_F(Jigsaw, TheHudTellsWhatToDoInPlaceOfTheList)
{
    // Set before the start so that the game finds it in its record.
    record_.game_desc = "Drag the pieces home";
    CClassicPuzzle game;
    ASSERT_TRUE(StartGame(game, kPath, Params()));
    // Without a panel the cast receives null and gives null, so the assertion below covers a
    // missing panel as well as a missing or different control.
    auto* place = dynamic_cast<CText*>(game.hudPanel ? game.hudPanel->GetChild("place_desc") : nullptr);
    ASSERT_NE(place, nullptr);
    // Hides the text as the map does; a single frame has to bring it back.
    place->SetVisible(false);
    RunGame(game, 1);
    EXPECT_TRUE(place->IsVisible());
    EXPECT_EQ(place->GetText(), "Drag the pieces home");
    ASSERT_NE(game.findListBox, nullptr);
    EXPECT_FALSE(game.findListBox->IsVisible());
}

// The HUD's count of what is left to find counts the pieces not yet home, each one placed taking one off, and
// says nothing left of a previous game's count.
TEST_F(Jigsaw, TheHudCountsThePiecesLeft)
{
    profile_.settings.jigsaw_extra = false;
    CClassicPuzzle game;
    ASSERT_TRUE(StartGame(game, kPath, Params()));
    auto* remaining = static_cast<CText*>(game.remainingText);
    ASSERT_NE(remaining, nullptr);
    // A leftover count that the first frame must overwrite. It differs from the expected 4, so an
    // untouched text fails.
    remaining->SetText("9");
    RunGame(game, 1);
    EXPECT_EQ(remaining->GetText(), "4") << "at the start";
    SpreadOut(game);
    for (const char* left : {"3", "2", "1", "0"}) {
        const PiecePoint piece = game.loosePieces.begin()->first;
        Drag(game, piece, game.HomeCentre(piece));
        EXPECT_EQ(remaining->GetText(), left);
    }
}

TEST_F(Jigsaw, CheckBoxesStartTickedAndStoreThePlayersChoice)
{
    // Stored as unticked, to show that the start ignores the profile, and checked again at the end
    // to show that starting ticked does not write to it.
    profile_.settings.jigsaw_image = false;
    CClassicPuzzle game;
    ASSERT_TRUE(StartGame(game, kPath, Params()));
    EXPECT_TRUE(game.showImage && game.showPicture && game.showCells) << "whatever the profile holds";
    for (const char* name : {"Image", "Picture", "Cells"}) {
        auto* box = dynamic_cast<CButton*>(FindGuiControl(kLayoutHiding, name));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->IsVisible() && box->IsEnabled()) << name;
        EXPECT_EQ(box->GetState(), CClassicPuzzle::kTickedState) << name;
    }
    CBaseGui* cells = FindGuiControl(kLayoutHiding, "Cells");
    // The events are fired directly in place of mouse clicks. Unlatching switches the aid off and
    // a click switches it on, and both go through to the profile at once.
    GuiEventRegistry::Fire(kControlEventChannel, kGuiUnlatched, cells);
    EXPECT_FALSE(game.showCells);
    EXPECT_FALSE(profile_.settings.jigsaw_cells);
    GuiEventRegistry::Fire(kControlEventChannel, kGuiClick, cells);
    EXPECT_TRUE(game.showCells);
    EXPECT_TRUE(profile_.settings.jigsaw_cells);
    EXPECT_FALSE(profile_.settings.jigsaw_image) << "only a click changes the profile";

    // The faint picture shows where the pieces go, at its alpha over the back plate.
    RunGame(game, 1, {MoveAt(1, 900, 700)});
    // Picture pixel (20, 20), in the blue quarter. The loose pieces were scattered around x = 600
    // and beyond, so the faint picture over the plate is what can be seen here.
    const DWORD faint = PixelAt(120, 120);
    EXPECT_NE(faint, 0xFF303030u);
    EXPECT_TRUE(SameColour(faint, 0xFF303030u, 60)) << std::hex << faint;
}

TEST_F(Jigsaw, PlacedPiecesSurviveASaveAtTheSameDifficultyOnly)
{
    profile_.settings.jigsaw_extra = false;
    CClassicPuzzle game;
    ASSERT_TRUE(StartGame(game, kPath, Params()));
    RunGame(game, 1);
    SpreadOut(game);
    // Two opposite corners, so the restore has to bring back particular pieces and not merely the
    // first two of the map.
    Drag(game, {0, 0}, game.HomeCentre({0, 0}));
    Drag(game, {100, 50}, game.HomeCentre({100, 50}));
    ASSERT_EQ(game.placedPieces.size(), 2u);
    GameResult saved;
    game.SaveState(&saved);

    CClassicPuzzle restored;
    ASSERT_TRUE(StartGame(restored, kPath, Params(), &saved));
    EXPECT_EQ(restored.placedPieces.size(), 2u);
    EXPECT_EQ(restored.placedPieces.count({0, 0}), 1u);
    EXPECT_EQ(restored.loosePieces.size(), 2u);
    // The remaining pieces of the restored game need their frame to stand upright too.
    RunGame(restored, 1);
    PlaceAll(restored);
    EXPECT_TRUE(restored.IsFinished());

    profile_.settings.jigsaw_difficulty = 1;
    CClassicPuzzle other;
    // Restore is called directly here, without StartGame, so the record is given the path of the
    // description by hand.
    saved.spare_text = kPath;
    // A state that does not fit is no failure: the game is cut at the present difficulty and
    // begins with both pieces loose.
    EXPECT_TRUE(other.Restore(saved, false)) << "the cut succeeds";
    EXPECT_TRUE(other.placedPieces.empty()) << "a state of another difficulty is ignored";
    EXPECT_EQ(other.loosePieces.size(), 2u);
}

TEST_F(Jigsaw, NewDifficultyInTheSettingsCutsThePictureAgain)
{
    profile_.settings.jigsaw_extra = false;
    CClassicPuzzle game;
    ASSERT_TRUE(StartGame(game, kPath, Params()));
    RunGame(game, 1);
    SpreadOut(game);
    Drag(game, {0, 0}, game.HomeCentre({0, 0}));
    ASSERT_EQ(game.placedPieces.size(), 1u);
    CBaseGui* settings = FindGuiControl(kLayoutHiding, "setting_dialog");
    // The OK event arrives whether or not anything was changed, so the game has to compare the
    // difficulties itself, or each OK would throw away the player's progress.
    GuiEventRegistry::Fire(kControlEventChannel, kGuiDialogOk, settings);
    EXPECT_EQ(game.placedPieces.size(), 1u) << "the same difficulty changes nothing";
    // The profile is changed first and the event follows, as the game reads the new difficulty
    // when the event comes.
    profile_.settings.jigsaw_difficulty = 1;
    GuiEventRegistry::Fire(kControlEventChannel, kGuiDialogOk, settings);
    EXPECT_TRUE(game.placedPieces.empty());
    EXPECT_EQ(game.loosePieces.size(), 2u);
    EXPECT_EQ(game.cutDifficulty, 1);
}

TEST_F(Jigsaw, TheSettingsDialogsOkKeepsTheCutAndItsPlacedPiecesForTheNextRestore)
{
    // The class must be registered before the HUD is loaded, so that the class_name there can
    // produce a CSettingDialog and not a plain dialog.
    RegisterProfileDialogs();
    LoadHud(Ctrl("<class_name>CSettingDialog</class_name><type>Dialog</type><name>setting_dialog</name>"
                 "<visible>0</visible>"));
    auto* settings = dynamic_cast<CSettingDialog*>(FindGuiControl(kLayoutHiding, "setting_dialog"));
    ASSERT_NE(settings, nullptr);
    // Not the 0 of SetUp, so a dialog that wrote a default back on OK would be noticed.
    profile_.settings.jigsaw_difficulty = 1;
    profile_.settings.jigsaw_extra = false;
    CClassicPuzzle game;
    ASSERT_TRUE(StartGame(game, kPath, Params()));
    ASSERT_EQ(game.loosePieces.size(), 2u) << "the second difficulty's cut";
    RunGame(game, 1);
    SpreadOut(game);
    Drag(game, {0, 0}, game.HomeCentre({0, 0}));
    ASSERT_EQ(game.placedPieces.size(), 1u);

    // Opened and accepted with nothing touched: the dialog has to take up the profile's difficulty
    // on opening, or closing it would store another one and cut the picture anew.
    settings->Open();
    settings->Close(true);
    EXPECT_EQ(profile_.settings.jigsaw_difficulty, 1) << "the player's difficulty stays";
    EXPECT_EQ(game.cutDifficulty, 1);
    EXPECT_EQ(game.placedPieces.size(), 1u) << "the same difficulty cuts nothing again";

    GameResult saved;
    game.SaveState(&saved);
    CClassicPuzzle restored;
    ASSERT_TRUE(StartGame(restored, kPath, Params(), &saved));
    EXPECT_EQ(restored.placedPieces.size(), 1u) << "the saved mode is the profile's, so the piece comes back";
    EXPECT_EQ(restored.loosePieces.size(), 1u);
}

TEST_F(Jigsaw, PuzzlesThatCannotBeCutAreRefused)
{
    vfs_.Add("Data/Test/black.png", PngBytes(std::vector<uint32_t>(kWidth * kHeight, 0xFF000000u), kWidth, kHeight));
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // The reason is the piece of log text that must appear next to the file's name, so a case
    // passes when it is refused for its own fault and not for some other.
    const Case cases[] = {
        {"no cutting mask", JigsawXml(std::string("<rect><left>0</left><top>0</top><right>9</right><bottom>9</bottom></rect>"), 1,
                                      "Data/Test/none.png"),
         "no cutting mask"},
        {"no picture", JigsawXml("<rect><left>0</left><top>0</top><right>9</right><bottom>9</bottom></rect>", 1,
                                 "Data/Test/mask4.png", "Data/Test/none.png"),
         "no picture"},
        {"a mask without regions", JigsawXml("<rect><left>0</left><top>0</top><right>9</right><bottom>9</bottom></rect>", 1,
                                             "Data/Test/black.png"),
         "no piece"},
        {"pieces with nowhere to lie", JigsawXml("", 0), "no area"},
        {"the cell-field description", PuzzleXml(400, 300, 12, 0, 0), "no cutting mask"},
    };
    for (const Case& c : cases) {
        vfs_.Add("Data/Test/bad.xml", c.text);
        // Cleared for each case, since the cases share one file name and an earlier message could
        // otherwise satisfy the check.
        log_.clear();
        CClassicPuzzle game;
        EXPECT_FALSE(StartGame(game, "Data/Test/bad.xml", Params())) << c.what;
        EXPECT_TRUE(LogHas("Data/Test/bad.xml") && LogHas(c.reason)) << c.what;
        // A refused game has no loose pieces, which is also how a finished puzzle looks, so it is
        // run to show that the empty state does not count as a win.
        RunGame(game, 2);
        EXPECT_FALSE(game.IsFinished()) << c.what << ": no loose piece wins no refused game";
    }
    // The difficulty that chooses the mask is kept in the profile, so without one there is nothing
    // to cut by.
    ProfileManager::SetCurrentProfileForTesting(nullptr);
    CClassicPuzzle game;
    EXPECT_FALSE(StartGame(game, kPath, Params())) << "without a profile";
    EXPECT_FALSE(game.Init());
}

TEST_F(Jigsaw, APictureSavedWholeIsCutAfreshNotWonAgain)
{
    profile_.settings.jigsaw_extra = false;
    CClassicPuzzle game;
    ASSERT_TRUE(StartGame(game, kPath, Params()));
    RunGame(game, 1);
    PlaceAll(game);
    ASSERT_TRUE(game.IsFinished());
    GameResult saved;
    game.SaveState(&saved);

    CClassicPuzzle again;
    // Taken over as saved, the state would have no loose piece and the game would end at once. It
    // is set aside, and the start still succeeds.
    EXPECT_TRUE(StartGame(again, kPath, Params(), &saved)) << "loaded afresh";
    RunGame(again, 2);
    EXPECT_FALSE(again.IsFinished()) << "no win on the first frames";
    EXPECT_TRUE(again.placedPieces.empty());
    EXPECT_EQ(again.loosePieces.size(), 4u);
    // The first game earned 160, so 0 shows both that the count began again and that no placed
    // piece was paid for twice.
    EXPECT_EQ(ScoreCounter.total, 0);
    EXPECT_TRUE(LogHas("already won"));
}

}  // namespace
