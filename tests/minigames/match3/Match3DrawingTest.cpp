// What the match-3 game draws under and over its pieces, and its start and end: the cell backgrounds by kind and
// layers left, the border in its own colour, the find counters' fill, the intro zoom, the pieces of a stretched
// line cut at the board's end with their copies coming in at the other, and at the level end the artefact given
// and the board leaving.
#include <string>
#include <vector>

#include "Match3TestUtil.h"
#include "Match3Services.h"
#include "PlayerBlockIndex.h"

namespace {

using namespace Match3;

constexpr DWORD kBack = kMatch3BackColour;
constexpr DWORD kCheck2 = kMatch3CheckColour;
constexpr DWORD kFrame = kMatch3BorderColour;

class Match3Drawing : public Match3Test {
protected:
    Match3BoardSpec Spec()
    {
        Match3BoardSpec boardSpec;
        boardSpec.width = 4;
        boardSpec.height = 3;
        boardSpec.words = "1 4 4 6\n1 1 1 1\n0 1 1 1";
        boardSpec.iterations = "0 2 6 0\n0 0 0 0\n0 0 0 0";
        boardSpec.head = "<border_spt>m3_border</border_spt>";
        boardSpec.lists = "<find_counters_interface_pos size=\"1\"><counter><position><x>40</x><y>40</y></position>"
                     "<counter_type>red</counter_type></counter></find_counters_interface_pos>";
        boardSpec.extra = "<back_counter_spt>m3_back</back_counter_spt><back_counter_check_spt2>m3_check2"
                     "</back_counter_check_spt2>";
        return boardSpec;
    }
    // A pixel near a cell's top-left corner, where no piece is drawn.
    DWORD CornerPixel(int col, int row)
    {
        hgeVector corner;
        Board().CellCorner(Board().CellIndex(col, row), &corner);
        return PixelAt(static_cast<int>(corner.x) + 4, static_cast<int>(corner.y) + 4);
    }
};

TEST_F(Match3Drawing, CellBackgroundsByKindAndLayersLeft)
{
    ASSERT_TRUE(StartBoard(Spec(), {"no_spawn:1"}));
    Lay({});
    RunGame(*game_, 60);
    EXPECT_TRUE(SameColour(CornerPixel(0, 0), kBack, 12)) << std::hex << CornerPixel(0, 0);
    EXPECT_TRUE(SameColour(CornerPixel(1, 0), kCheck2, 12)) << "two layers left";
    EXPECT_TRUE(SameColour(CornerPixel(2, 0), 0xFF000000, 12)) << "six layers left: no background";
    EXPECT_TRUE(SameColour(CornerPixel(3, 0), 0xFF000000, 12)) << "a gap";
    EXPECT_TRUE(SameColour(CornerPixel(0, 2), 0xFF000000, 12)) << "no cell";
    // The border lies half a cell around the board.
    hgeVector corner;
    Board().CellCorner(0, &corner);
    EXPECT_TRUE(SameColour(PixelAt(static_cast<int>(corner.x) - 28, static_cast<int>(corner.y) - 28), kFrame, 12));
    EXPECT_TRUE(SameColour(PixelAt(static_cast<int>(corner.x) - 36, static_cast<int>(corner.y) - 36), 0xFF000000, 12));
}

TEST_F(Match3Drawing, TheFindCounterFillsToItsShare)
{
    ASSERT_TRUE(StartBoard(Spec(), {"no_spawn:1", "finds:red#4*"}));
    Board().findCounters["red"].count = 2;
    RunGame(*game_, 2);
    // The fill sprite (16 x 16) shows its lower half over the frame.
    EXPECT_TRUE(SameColour(PixelAt(44, 44), 0xFF404040, 12)) << std::hex << PixelAt(44, 44);
    EXPECT_TRUE(SameColour(PixelAt(44, 52), 0xFFE0E000, 12)) << std::hex << PixelAt(44, 52);
    EXPECT_TRUE(SameColour(PixelAt(44, 60), 0xFF000000, 12)) << "the half shown keeps its size: " << std::hex
                                                             << PixelAt(44, 60);
    Board().findCounters["red"] = {5, 0};
    RunGame(*game_, 2);
    EXPECT_TRUE(SameColour(PixelAt(44, 44), 0xFFE0E000, 12)) << "a target of 0 counts as reached";
}

TEST_F(Match3Drawing, TheIntroGrowsTheBoardPastItsSizeAndBack)
{
    ASSERT_TRUE(StartBoard(Spec(), {"no_spawn:1"}));
    Board().introRunning = true;
    Board().introDelay = kIntroDelay;
    Board().introStage = 0;
    RunGame(*game_, 30);
    EXPECT_EQ(Board().boardScale, 0.0f) << "nothing shows in the first 0.6 seconds";
    float largest = 0.0f;
    for (int i = 0; i < 120 && Board().introRunning; ++i) {
        RunGame(*game_, 1);
        largest = std::max(largest, Board().boardScale);
    }
    EXPECT_FALSE(Board().introRunning);
    EXPECT_NEAR(largest, 1.1f, 0.02f);
    EXPECT_EQ(Board().boardScale, 1.0f);
}

TEST_F(Match3Drawing, AtTheLevelEndTheArtefactIsGivenAndTheBoardLeaves)
{
    UseMatch3Sounds();
    ASSERT_TRUE(StartBoard(Spec(), {"no_spawn:1", "bonus_artefact:gem"}));
    Lay({"RGRB", "GBYG", ".YGY"});
    RunGame(*game_, 1);
    static bool waiting = false;
    waiting = true;
    SetLevelEndReader([] { return waiting; });
    RunGame(*game_, 60);
    EXPECT_TRUE(game_->IsFinished());
    EXPECT_EQ(profile_.progress.GetLocationRecord(CurrentPlayerIndex).inventory["gem"], 0) << "not before 1.5 s";
    RunGame(*game_, 60);
    EXPECT_EQ(profile_.progress.GetLocationRecord(CurrentPlayerIndex).inventory["gem"], 1);
    EXPECT_EQ(Plays("end_level_artefact"), 1);
    RunGame(*game_, 240);
    EXPECT_EQ(Board().boardScale, 0.0f) << "the pieces have left and the board has shrunk away";
    for (const auto& [cell, piece] : Board().pieces) EXPECT_TRUE(piece->x < 0 || piece->x > 1000);
    SetLevelEndReader(nullptr);
}

// A pixel of a test piece: its frames are shades of blue alone.
bool IsPiecePixel(DWORD c)
{
    return (c & 0x00FFFF00u) == 0 && (c & 0xFFu) > 20;
}

TEST_F(Match3Drawing, AStretchedPieceIsCutAtTheBoardsEndAndComesInAtTheOther)
{
    Match3BoardSpec boardSpec;
    boardSpec.width = 4;
    boardSpec.height = 3;
    ASSERT_TRUE(StartBoard(boardSpec, {"game_type:3", "no_spawn:1"}));
    Lay({"RGBY", "GBYR", "YRGB"});
    RunGame(*game_, 2);
    // Row 1 pressed on its last piece and pulled right by 30 once the drag has begun.
    const hgeVector at = Centre(3, 1);
    RunGame(*game_, 30, {MoveAt(1, at.x, at.y), PressAt(2), MoveAt(4, at.x + 10, at.y), MoveAt(6, at.x + 40, at.y)});
    ASSERT_EQ(Board().stretchState, StretchState::Dragging);
    const float right = kMatch3CentreX + 2 * kMatch3Cell, left = kMatch3CentreX - 2 * kMatch3Cell;
    // In every frame of the pieces' animations, whatever frame it shows.
    for (int frame = 0; frame < 40; frame += 5) {
        RunGame(*game_, 5);
        const std::vector<DWORD> screen = LastScreen();
        auto pixel = [&screen](int x, int y) { return screen.at(static_cast<size_t>(y) * kGuiScreenWidth + x); };
        int beyond = 0, before = 0, inside = 0, copy = 0;
        for (int y = static_cast<int>(at.y) - 10; y <= static_cast<int>(at.y) + 10; ++y) {
            for (int x = static_cast<int>(right) + 1; x < static_cast<int>(right) + 24; ++x) beyond += IsPiecePixel(pixel(x, y));
            for (int x = static_cast<int>(left) - 24; x < static_cast<int>(left) - 1; ++x) before += IsPiecePixel(pixel(x, y));
            inside += IsPiecePixel(pixel(static_cast<int>(right) - 2, y));
            copy += IsPiecePixel(pixel(static_cast<int>(left) + 1, y));
        }
        EXPECT_EQ(beyond, 0) << "nothing of the piece past the board's right end, frame " << frame;
        EXPECT_EQ(before, 0) << "nor of its copy before the left end, frame " << frame;
        EXPECT_GT(inside, 0) << "the piece up to the right end, frame " << frame;
        EXPECT_GT(copy, 0) << "its copy from the left end, frame " << frame;
    }
    RunGame(*game_, 4, {ReleaseAt(1)});
}

}  // namespace
