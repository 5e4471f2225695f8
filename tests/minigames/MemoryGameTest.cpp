// The memory game: a board of face-down objects of the location laid out on its grid in the world; turning two
// of one kind over takes both off for 100 points, another kind turns the first back; won once the board is empty,
// also after a save and a restore.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "AchievementList.h"
#include "CMemoryGame.h"
#include "CSpriteWorldObject.h"
#include "CText.h"
#include "EngineGlobal.h"
#include "GameFactory.h"
#include "MiniGameTestUtil.h"
#include "ScoreCounter.h"

namespace {

// Every pair entry gives a name and how many pairs of it to deal, so three entries of count 1 need
// six places, which the default grid of 3 x 2 just holds.
std::string MemoryXml(const std::vector<std::pair<std::string, int>>& pairs, int width = 3, int height = 2)
{
    std::vector<std::string> items;
    for (const auto& [name, count] : pairs)
        items.push_back("<name>" + name + "</name><cnt>" + std::to_string(count) + "</cnt>");
    // The field's own size is written as zero; what the tests count on is its position and the
    // 60-unit segments. Place 5 on a grid four wide then lies at 160, 160.
    return "<TWordsDesc><Puzzle>" + FieldXml(0, 0, 0, 100, 100) + "</Puzzle>" +
           ListXml("Memory_Desc", "object_pair", items) + "<width>" + std::to_string(width) + "</width><height>" +
           std::to_string(height) + "</height><width_segment>60</width_segment><height_segment>60</height_segment>"
           "</TWordsDesc>";
}

// The cast is unchecked and the pointer is read at once, so the object must be a sprite object and
// not null: callers keep emptied places away from it. It answers with the side wanted, not with
// how far a turn has been drawn.
bool Open(const CWorldObject* object)
{
    return static_cast<const CSpriteWorldObject*>(object)->faceUpWanted;
}

class MemoryGame : public MiniGameTest {
protected:
    void SetUp() override
    {
        MiniGameTest::SetUp();
        LoadHud();
        AddSprite("spt_apple", 40, 40, 0xFF30C030);
        AddSprite("spt_pear", 40, 40, 0xFFC0C030);
        // Both apples share a type but not a name, so a game that matched by name would fail the
        // tests that pair them.
        AddDescription({.name = "apple_red", .type = "apple", .sprite = "spt_apple"});
        AddDescription({.name = "apple_green", .type = "apple", .sprite = "spt_apple"});
        AddDescription({.name = "pear", .type = "pear", .sprite = "spt_pear"});
        SwitchToTestLocation();
        // Six objects on eight places leave two places of the 4 x 2 grid unused, so the board's
        // size has to follow from the pairs and not from the grid.
        vfs_.Add(kPath, MemoryXml({{"apple_red", 1}, {"apple_green", 1}, {"pear", 1}}, 4, 2));
    }
    static constexpr const char* kPath = "Data/Test/memory.xml";

    // Places count row by row on a grid four wide, so this fits only descriptions of that width.
    // Place 5 gives column 1 and row 1 and is clicked at 180, 180. The click runs its own five
    // frames, so its effect can be checked right after.
    void Click(CMemoryGame& game, int place)
    {
        ClickGame(game, 100 + 60 * (place % 4) + 20, 100 + 60 * (place / 4) + 20);
    }
    // Gives the type, not the name, and an empty string for an emptied place. The place must lie
    // within the board.
    static std::string KindAt(const CMemoryGame& game, int place)
    {
        const CWorldObject* object = game.board[static_cast<size_t>(place)];
        return object ? object->GetDescription()->type : "";
    }
    // The places of one pair of the kind still on the board.
    static std::pair<int, int> PairOf(const CMemoryGame& game, const std::string& kind)
    {
        std::vector<int> places;
        for (int i = 0; i < static_cast<int>(game.board.size()); ++i)
            if (KindAt(game, i) == kind) places.push_back(i);
        // With four apples these are the first two in board order, whichever names they have.
        // Fewer than two gives -1 twice, which must not be used as a place.
        return places.size() >= 2 ? std::pair{places[0], places[1]} : std::pair{-1, -1};
    }
};

TEST_F(MemoryGame, BoardTakesTheWorldAndLiesFaceDownOnItsGrid)
{
    // An object in another field stands for the scene that was there before; starting the game has
    // to clear both the object and field 3.
    WorldField* old = AddField(3, 0, 0, 500, 500);
    PlaceSprite(old, "pear", 700, 700);
    const int before = CWorldObject::LiveCount();
    CMemoryGame game;
    ASSERT_TRUE(StartGame(game, kPath, {}));
    EXPECT_EQ(CWorldObject::LiveCount(), before - 1 + 6) << "the scene's object deleted, six made";
    ASSERT_EQ(World().Fields().size(), 1u);
    EXPECT_EQ(World().Fields().begin()->first, 0);
    ASSERT_EQ(game.board.size(), 6u) << "two places a pair, on a grid of 4 x 2";
    // Only the numbers of each kind are checked, so the test holds whichever place an object was
    // dealt to.
    int apples = 0, pears = 0;
    for (int place = 0; place < 6; ++place) {
        const CWorldObject* object = game.board[static_cast<size_t>(place)];
        ASSERT_NE(object, nullptr);
        EXPECT_FALSE(Open(object));
        EXPECT_EQ(object->x, 100 + 60 * (place % 4));
        EXPECT_EQ(object->y, 100 + 60 * (place / 4));
        (KindAt(game, place) == "apple" ? apples : pears)++;
    }
    // Two come from the apple_red pair and two from the apple_green one.
    EXPECT_EQ(apples, 4);
    EXPECT_EQ(pears, 2);
    // The text is read after a frame has run; it counts pairs, so six objects show as 3.
    RunGame(game, 1);
    EXPECT_EQ(static_cast<CText*>(game.remainingText)->GetText(), "3");
    EXPECT_EQ(game.gameKind, GameKind::MemoryGame);
}

TEST_F(MemoryGame, TwoOfAKindLeaveTheBoardOthersTurnTheFirstBack)
{
    CMemoryGame game;
    ASSERT_TRUE(StartGame(game, kPath, {}));
    // These numbers stay good for the whole test, because a pair taken off leaves null at its
    // places and the others do not move up.
    const auto [pearA, pearB] = PairOf(game, "pear");
    const auto [appleA, appleB] = PairOf(game, "apple");

    Click(game, pearA);
    EXPECT_TRUE(Open(game.board[static_cast<size_t>(pearA)]));
    Click(game, pearA);
    EXPECT_FALSE(Open(game.board[static_cast<size_t>(pearA)])) << "the first clicked again turns back";
    EXPECT_EQ(game.firstOpen, game.board[static_cast<size_t>(pearA)]) << "and stays the first";

    Click(game, appleA);  // another kind: the pear turns back, the apple is the new first
    EXPECT_FALSE(Open(game.board[static_cast<size_t>(pearA)]));
    EXPECT_TRUE(Open(game.board[static_cast<size_t>(appleA)]));
    EXPECT_EQ(game.firstOpen, game.board[static_cast<size_t>(appleA)]);
    EXPECT_EQ(ScoreCounter.total, 0);

    // Kept now because the next click empties the place. Afterwards the pointer serves only as an
    // address to look for in the world and must not be read through.
    CWorldObject* a = game.board[static_cast<size_t>(appleA)];
    Click(game, appleB);  // apple_red and apple_green are both apples
    EXPECT_EQ(game.board[static_cast<size_t>(appleA)], nullptr);
    EXPECT_EQ(game.board[static_cast<size_t>(appleB)], nullptr);
    EXPECT_FALSE(World().ContainsObject(a)) << "gone with its found effect";
    EXPECT_EQ(game.firstOpen, nullptr);
    EXPECT_EQ(ScoreCounter.total, 100);
    EXPECT_EQ(game.scoreTotal, 100);
    EXPECT_EQ(static_cast<CText*>(game.remainingText)->GetText(), "2");

    // Empty places and a click beside the board do nothing.
    Click(game, appleA);
    // The grid covers 100 to 340 across and 100 to 220 down, so this point misses it both ways.
    ClickGame(game, 900, 50);
    EXPECT_EQ(game.firstOpen, nullptr);
    EXPECT_FALSE(game.IsFinished());
}

TEST_F(MemoryGame, EachCardTurnedUpIsTracedWithItsPlaceAndObjectOnlyWhenItTurnsUp)
{
    std::vector<std::string> traced;
    // Set before the game starts, so that a deal giving away its cards would be caught. The prefix
    // is 12 characters long, and what is kept after it is the place and the name, such as "3
    // pear".
    g_Hge->System_SetTraceSink([&traced](const char* line) {
        if (std::string(line).rfind("memory-card ", 0) == 0) traced.emplace_back(line + 12);
    });
    CMemoryGame game;
    ASSERT_TRUE(StartGame(game, kPath, {}));
    EXPECT_TRUE(traced.empty()) << "the deal is not shown";
    const auto [pearA, pearB] = PairOf(game, "pear");
    const auto [appleA, appleB] = PairOf(game, "apple");
    // Either apple may lie here, and the trace carries the name rather than the type, so it is
    // looked up on the board.
    const std::string appleName = game.board[static_cast<size_t>(appleA)]->GetDescription()->name;
    Click(game, pearA);
    Click(game, pearA);  // turned back: nothing shows
    Click(game, appleA);
    Click(game, pearB);
    Click(game, pearA);  // the pair leaves
    Click(game, pearA);  // an empty place
    // The sink writes to the local list by reference; taking it off here keeps later engine lines
    // away from it.
    g_Hge->System_SetTraceSink(nullptr);
    const std::string pearAt = std::to_string(pearA) + " pear", pearBAt = std::to_string(pearB) + " pear";
    // Six clicks give four lines: the pear, the apple, the second pear, and the first pear again
    // as it completes the pair. Turning back and clicking an empty place add none.
    EXPECT_EQ(traced, (std::vector<std::string>{pearAt, std::to_string(appleA) + " " + appleName, pearBAt, pearAt}));
}

TEST_F(MemoryGame, TheEndAndSpeedAchievementsComeWithTheClearedBoardNotAtTheStart)
{
    // The scores 7 and 5 differ from each other and from the 100 of a pair, so the final total
    // shows which award was paid and how often.
    vfs_.Add("Data/Test/achievements.xml", "<Achievements><Resources>Data/Test/gui.res</Resources>"
                                           "<achievement><name>done</name><score>7</score></achievement>"
                                           "<achievement><name>quick</name><score>5</score></achievement>"
                                           "</Achievements>");
    ASSERT_TRUE(AchievementList::Instance().LoadAchievements("Data/Test/achievements.xml"));
    CMemoryGame game;
    ASSERT_TRUE(StartGame(game, kPath, {"achievements:end#1%done|speed$1000#1000%quick"}));
    // Ten frames on an untouched board give both conditions the chance to fire too early.
    RunGame(game, 10);
    EXPECT_TRUE(game.awardedHere.empty()) << "nothing is done yet";
    EXPECT_EQ(ScoreCounter.total, 0);
    // Apples come twice because there are four of them. The pair is looked up anew in each round,
    // since the places of the one before are empty by then.
    for (const char* kind : {"pear", "apple", "apple"}) {
        const auto [a, b] = PairOf(game, kind);
        Click(game, a);
        Click(game, b);
    }
    RunGame(game, 5);
    EXPECT_TRUE(game.IsFinished());
    EXPECT_EQ(game.awardedHere, (std::set<std::string>{"done", "quick"}));
    // 312 in all. The set above cannot show an award given twice, but the sum would.
    EXPECT_EQ(ScoreCounter.total, 300 + 7 + 5) << "the pairs, then each award once";
    AchievementList::Instance().Release();
}

TEST_F(MemoryGame, ClearedBoardWinsAlsoAfterASaveAndARestore)
{
    CMemoryGame game;
    ASSERT_TRUE(StartGame(game, kPath, {}));
    const auto [pearA, pearB] = PairOf(game, "pear");
    Click(game, pearA);
    Click(game, pearB);
    Click(game, PairOf(game, "apple").first);  // left face up: the save turns it down
    GameResult saved;
    game.SaveState(&saved);
    // Six objects less the two pears: emptied places are not written.
    EXPECT_NE(saved.game_state.find("<Serialize size=\"4\">"), std::string::npos) << saved.game_state;
    // The name has to be saved, because the type alone would not tell a green apple from a red
    // one.
    EXPECT_NE(saved.game_state.find("<type_obj>apple_green</type_obj>"), std::string::npos) << "the object's name";
    std::vector<std::string> kinds;
    // Emptied places are recorded too, as empty strings, so the comparison below also proves that
    // the gaps stay where they were.
    for (int i = 0; i < 6; ++i) kinds.push_back(KindAt(game, i));

    CMemoryGame restored;
    ASSERT_TRUE(StartGame(restored, kPath, {}, &saved));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(KindAt(restored, i), kinds[static_cast<size_t>(i)]) << i;
        // The pears' places are null in the restored board, and Open reads through its pointer.
        if (restored.board[static_cast<size_t>(i)]) {
            EXPECT_FALSE(Open(restored.board[static_cast<size_t>(i)]));
        }
    }
    for (int pair = 0; pair < 2; ++pair) {
        const auto [a, b] = PairOf(restored, "apple");
        Click(restored, a);
        Click(restored, b);
    }
    EXPECT_TRUE(restored.IsFinished());
    // StartGame sets the total to 0 and adds the score of the saved result, which this test leaves
    // unset, so only two pairs of 100 count here.
    EXPECT_EQ(ScoreCounter.total, 200) << "the restored game's own pairs";
}

// Each state is tried twice: by Restore alone for its verdict, then through StartGame, which deals
// a new board with Load when the state is refused. That is why the start has to succeed in every
// case.
TEST_F(MemoryGame, SavedBoardsThatCannotBeClearedStartAfresh)
{
    struct Case {
        const char* what;
        std::string text;
        bool restores;
        int objects;
    };
    const Case cases[] = {
        {"a kind without its partner", "<Serialize size=\"1\"><block><type_obj>pear</type_obj><index>2</index></block></Serialize>", false, 6},
        {"another game's state", "<Serialize><int_array size=\"0\"/></Serialize>", false, 6},
        // Won and paid already: restored, it would be won again on its first frame.
        {"every pair found", "<Serialize size=\"0\"></Serialize>", false, 6},
        {"places off the board are skipped",
         "<Serialize size=\"2\"><block><type_obj>pear</type_obj><index>1</index></block>"
         "<block><type_obj>pear</type_obj><index>40</index></block></Serialize>",
         true, 1},
    };
    for (const Case& c : cases) {
        CMemoryGame game;
        GameResult saved;
        saved.game_state = c.text;
        // Restore finds the description by this path. StartGame sets it itself, but here Restore
        // is called directly.
        saved.spare_text = kPath;
        EXPECT_EQ(game.Restore(saved, false), c.restores) << c.what;
        CMemoryGame started;
        ASSERT_TRUE(StartGame(started, kPath, {}, &saved)) << c.what;
        // Objects are counted, not pairs, so a fresh deal gives 6 where the HUD text says 3.
        EXPECT_EQ(started.ObjectsLeft(), c.objects) << c.what;
    }
}

TEST_F(MemoryGame, DescriptionsWithoutABoardAreRefusedAtLoadAndAtRestore)
{
    // The reason is a piece of the log line expected, which proves that the description was
    // refused for the right cause and not just refused.
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // Four pairs need 8 places where 3 x 2 gives 6. A grid of 0 x 0 has no place for even one
    // pair, so it fails by the same check. The plum is well formed but has no description in the
    // fixture.
    const Case cases[] = {
        {"no objects", MemoryXml({}), "no objects"},
        {"more objects than places", MemoryXml({{"pear", 4}}, 3, 2), "more objects"},
        {"no grid", MemoryXml({{"pear", 1}}, 0, 0), "more objects"},
        {"objects the location lacks", MemoryXml({{"plum", 1}}), "none of its objects"},
    };
    for (const Case& c : cases) {
        vfs_.Add("Data/Test/bad.xml", c.text);
        // Two cases share a reason, so a line left from the one before could pass for this one's.
        log_.clear();
        CMemoryGame game;
        EXPECT_FALSE(StartGame(game, "Data/Test/bad.xml", {})) << c.what;
        EXPECT_TRUE(LogHas("Data/Test/bad.xml") && LogHas(c.reason)) << c.what;
        // The board of a refused game is empty from the start, and an empty board is also what a
        // won game has; the frames give the game a chance to mix them up.
        RunGame(game, 2);
        EXPECT_FALSE(game.IsFinished()) << c.what << ": an empty board wins no refused game";

        // Restored from a board with every pair found, the same description is refused the same way.
        GameResult saved;
        saved.spare_text = "Data/Test/bad.xml";
        saved.game_state = "<Serialize size=\"0\"></Serialize>";
        log_.clear();
        CMemoryGame restored;
        // Called directly, since StartGame would go on to Load, whose own log line would satisfy
        // the check below even if Restore had written nothing.
        EXPECT_FALSE(restored.Restore(saved, false)) << c.what;
        EXPECT_TRUE(LogHas("Data/Test/bad.xml") && LogHas(c.reason)) << c.what;
        RunGame(restored, 2);
        EXPECT_FALSE(restored.IsFinished()) << c.what;
    }
}

}  // namespace
