// The find-pair game on a hidden-object scene: two objects of one pair number clicked one after the other leave
// with their found effect for 50 points; anything else drops the selection; decorations never take part; the game
// is won once only decorations are left, also after a save and a restore.
#include <string>
#include <vector>

#include "CBaseListBox.h"
#include "CFindPairMiniGame.h"
#include "CText.h"
#include "CWorldObject.h"
#include "EngineGlobal.h"
#include "GameFactory.h"
#include "MiniGameTestUtil.h"
#include "ScenePlacer.h"
#include "ScoreCounter.h"

namespace {

// The number in hide_mutex_secret is what the game matches two objects by. The lamp gets 0 and
// belongs to no pair.
std::string Pair(const std::string& name, float x, float y, int number)
{
    return SceneObjectXml(name, 0, x, y, "<hide_mutex_secret>" + std::to_string(number) + "</hide_mutex_secret>");
}

class FindPair : public MiniGameTest {
protected:
    void SetUp() override
    {
        MiniGameTest::SetUp();
        LoadHud();
        AddSprite("spt_red", 40, 40, 0xFFC02020);
        AddSprite("spt_blue", 40, 40, 0xFF2020C0);
        AddSprite("spt_glow", 40, 40, 0xFFFFFF80);
        AddSprite("spt_lamp", 40, 40, 0xFF808080);
        AddDescription({.name = "red", .type = "red", .sprite = "spt_red"});
        AddDescription({.name = "blue", .type = "blue", .sprite = "spt_blue", .silhouette = "spt_glow"});
        AddDescription({.name = "lamp", .type = "lamp", .sprite = "spt_lamp", .decor = true});
        SwitchToTestLocation();
        // Five objects: two reds with number 1, two blues with number 2 and the lamp. The counts
        // of 5, 3 and 1 left, and the two pairs on the HUD, all follow from this scene.
        vfs_.Add(kPath, SceneXml({SceneFieldXml(0, 0, 0, 1024, 768,
                                                {Pair("red", 100, 100, 1), Pair("red", 300, 100, 1),
                                                 Pair("blue", 100, 300, 2), Pair("blue", 300, 300, 2),
                                                 Pair("lamp", 500, 100, 0)})}));
    }
    static constexpr const char* kPath = "Data/Test/pairs.xml";
    // Takes the corner an object was placed at. The sprites are 40 wide and high, so adding 20
    // hits the middle.
    void Click(CFindPairMiniGame& game, float x, float y) { ClickGame(game, x + 20, y + 20); }
    // Adds up the objects of every field in the shared world, so it also sees what an earlier game
    // left there. Tests that start a second game clear the fields first.
    int Placed() const
    {
        int count = 0;
        for (const auto& [index, field] : HiddenObjectWorld::Instance().Fields()) count += static_cast<int>(field.objects.size());
        return count;
    }
    CWorldObject* At(float x, float y) { return World().ObjectAtPoint(x + 20, y + 20); }
};

TEST_F(FindPair, EqualNumbersLeaveTogetherOtherClicksDropTheSelection)
{
    CFindPairMiniGame game;
    ASSERT_TRUE(StartGame(game, kPath, {}));
    EXPECT_EQ(game.gameKind, GameKind::FindPairMiniGame);
    EXPECT_FALSE(game.findListBox->IsVisible());
    // Looked up while all five objects are in place, so the selection can be compared with the
    // object itself.
    CWorldObject* red = At(100, 100);
    CWorldObject* blue = At(100, 300);
    struct Case {
        const char* what;
        std::vector<std::pair<float, float>> clicks;
        CWorldObject* first;
    };
    const Case cases[] = {
        {"one click selects", {{100, 100}}, red},
        {"the selected one again keeps it", {{100, 100}, {100, 100}}, red},
        {"another number drops it, and is not selected itself", {{100, 100}, {100, 300}}, nullptr},
        {"empty space drops it", {{100, 100}, {700, 600}}, nullptr},
        {"a decoration drops it", {{100, 100}, {500, 100}}, nullptr},
        {"a decoration is never selected", {{500, 100}}, nullptr},
        {"after a drop the next click selects anew", {{100, 100}, {700, 600}, {100, 300}}, blue},
    };
    for (const Case& c : cases) {
        // One game serves all the cases, so the selection is dropped by hand between them. None of
        // the cases completes a pair, which is why all five objects and a score of 0 remain at the
        // end.
        game.firstObject = nullptr;
        for (const auto& [x, y] : c.clicks) Click(game, x, y);
        EXPECT_EQ(game.firstObject, c.first) << c.what;
        EXPECT_EQ(Placed(), 5) << c.what;
    }
    EXPECT_EQ(ScoreCounter.total, 0);

    game.firstObject = nullptr;
    Click(game, 100, 100);
    Click(game, 300, 100);
    // Both objects have left the scene as soon as the second click is done, without waiting for
    // the found effect to end.
    EXPECT_EQ(Placed(), 3);
    EXPECT_FALSE(World().ContainsObject(red));
    EXPECT_EQ(ScoreCounter.total, 50);
    EXPECT_EQ(game.scoreTotal, 50);
    EXPECT_FALSE(game.IsFinished());
    // The blues are clicked in the other order than they were placed: either one of a pair may
    // come first.
    Click(game, 300, 300);
    Click(game, 100, 300);
    EXPECT_TRUE(game.IsFinished()) << "only the lamp, a decoration, is left";
    EXPECT_TRUE(game.IsComplete());
}

// The list of objects to find makes no sense for pairs: the HUD tells what to do in its place, and keeps telling
// it after the map, which hides the text, was shown over the game.
TEST_F(FindPair, TheHudTellsWhatToDoInPlaceOfTheList)
{
    record_.game_desc = "Click two gems of one colour";
    CFindPairMiniGame game;
    ASSERT_TRUE(StartGame(game, kPath, {}));
    auto* place = dynamic_cast<CText*>(game.hudPanel ? game.hudPanel->GetChild("place_desc") : nullptr);
    ASSERT_NE(place, nullptr);
    // Stands in for the map, which hides the text. A single frame must bring it back.
    place->SetVisible(false);
    RunGame(game, 1);
    EXPECT_TRUE(place->IsVisible());
    EXPECT_EQ(place->GetText(), "Click two gems of one colour");
    ASSERT_NE(game.findListBox, nullptr);
    EXPECT_FALSE(game.findListBox->IsVisible());
}

// The HUD's count of what is left to find counts the pairs still in the scene (a decoration is none), and says
// nothing left of a previous game's count.
TEST_F(FindPair, TheHudCountsThePairsLeft)
{
    CFindPairMiniGame game;
    ASSERT_TRUE(StartGame(game, kPath, {}));
    auto* remaining = static_cast<CText*>(game.remainingText);
    ASSERT_NE(remaining, nullptr);
    // A count left over from an earlier game, which the first frame has to replace.
    remaining->SetText("7");
    const struct {
        const char* what;
        std::vector<std::pair<float, float>> clicks;
        const char* left;
    } cases[] = {
        {"at the start", {}, "2"},
        {"after a wrong pair", {{100, 100}, {100, 300}}, "2"},
        {"after the reds", {{100, 100}, {300, 100}}, "1"},
        {"after the blues", {{300, 300}, {100, 300}}, "0"},
    };
    // The clicks add up over one game. The wrong pair drops its selection, so the reds after it
    // start from nothing selected and the count goes 2, 2, 1, 0.
    for (const auto& c : cases) {
        for (const auto& [x, y] : c.clicks) Click(game, x, y);
        RunGame(game, 1);
        EXPECT_EQ(remaining->GetText(), c.left) << c.what;
    }
}

TEST_F(FindPair, HoldingTheButtonCountsOnlyThePress)
{
    CFindPairMiniGame game;
    ASSERT_TRUE(StartGame(game, kPath, {}));
    // Pressed over one red, held while the mouse goes to the other.
    RunGame(game, 6, {MoveAt(1, 120, 120), PressAt(2), MoveAt(4, 320, 120)});
    EXPECT_EQ(Placed(), 5);
    EXPECT_EQ(game.firstObject, At(100, 100));
}

TEST_F(FindPair, HoveredAndSelectedObjectsAreHighlighted)
{
    CFindPairMiniGame game;
    ASSERT_TRUE(StartGame(game, kPath, {}));
    Click(game, 100, 100);  // a red, which has no silhouette: it keeps its sprite
    // The blue is merely hovered, yet it is drawn with its silhouette. The selected red keeps its
    // own colour although the mouse has left it.
    RunGame(game, 1, {MoveAt(1, 320, 320)});  // over a blue, which has one
    EXPECT_TRUE(SameColour(PixelAt(120, 120), 0xFFC02020));
    EXPECT_TRUE(SameColour(PixelAt(320, 320), 0xFFFFFF80));
    EXPECT_TRUE(SameColour(PixelAt(120, 320), 0xFF2020C0)) << "the other blue as it is";
}

TEST_F(FindPair, PointsComeOnlyWhileTheGameHasTime)
{
    CFindPairMiniGame game;
    ASSERT_TRUE(StartGame(game, kPath, {}));
    // Uses up the whole time budget. The pair can still be taken, but the shared score gets
    // nothing for it.
    game.elapsed = static_cast<float>(kTimeBudget);
    Click(game, 100, 100);
    Click(game, 300, 100);
    EXPECT_EQ(Placed(), 3);
    EXPECT_EQ(ScoreCounter.total, 0);
    EXPECT_EQ(game.scoreTotal, 50) << "the game's own tally still grows";
}

TEST_F(FindPair, GameSavedMidwayIsRestoredWithItsPairsGone)
{
    CFindPairMiniGame game;
    ASSERT_TRUE(StartGame(game, kPath, {}));
    Click(game, 100, 100);
    Click(game, 300, 100);
    RunGame(game, 60);  // the found effects end
    GameResult saved;
    // Old text that saving has to clear: the scene of this game goes into game_state, and
    // scene_state must come back empty.
    saved.scene_state = "old";
    EXPECT_TRUE(game.SaveState(&saved));
    EXPECT_TRUE(saved.scene_state.empty());
    EXPECT_NE(saved.game_state.find("<Scene>"), std::string::npos);

    // The world is shared between games. Without this the first game's objects could be mistaken
    // for restored ones.
    World().ClearFields();
    CFindPairMiniGame restored;
    ASSERT_TRUE(StartGame(restored, kPath, {}, &saved));
    // The two blues and the lamp. Taking the blues then wins, so the restored objects still carry
    // their pair numbers.
    EXPECT_EQ(Placed(), 3) << "the reds stay gone";
    Click(restored, 100, 300);
    Click(restored, 300, 300);
    EXPECT_TRUE(restored.IsFinished());

    GameResult broken;
    // A state with another root than the scene's, while the path is good, so it is the state that
    // fails the restore.
    broken.game_state = "<Puzzle/>";
    CFindPairMiniGame other;
    broken.spare_text = kPath;
    EXPECT_FALSE(other.Restore(broken, false));
}

TEST_F(FindPair, ScenesThatCannotBeClearedAreRefusedAtLoadAndAtRestoreAndDecorationsAloneAreDone)
{
    // The red has number 1 to itself, so the scene could never be cleared, even though the two
    // blues do make a pair.
    const std::string lonely = SceneXml({SceneFieldXml(0, 0, 0, 1024, 768, {Pair("red", 100, 100, 1), Pair("blue", 300, 100, 2),
                                                                            Pair("blue", 500, 100, 2)})});
    const std::string decor = SceneXml({SceneFieldXml(0, 0, 0, 1024, 768, {Pair("lamp", 100, 100, 0)})});
    vfs_.Add("Data/Test/lonely.xml", lonely);
    vfs_.Add("Data/Test/decor.xml", decor);
    struct Case {
        const char* path;
        std::string scene;
        bool loads;
        const char* log;
    };
    // The flag is used twice: whether the game loads, and whether it is finished after one frame.
    // A refused game must not count as won, while decorations alone leave nothing to do.
    const Case cases[] = {
        {"Data/Test/none.xml", "", false, "cannot read"},
        {"Data/Test/lonely.xml", lonely, false, "\"red\" has no partner"},
        {"Data/Test/decor.xml", decor, true, nullptr},
    };
    for (const Case& c : cases) {
        log_.clear();
        CFindPairMiniGame game;
        EXPECT_EQ(StartGame(game, c.path, {}), c.loads) << c.path;
        if (c.log) {
            EXPECT_TRUE(LogHas(c.path) && LogHas(c.log)) << c.path;
        }
        RunGame(game, 1);
        EXPECT_EQ(game.IsFinished(), c.loads) << c.path;

        // The same scene saved as a game's state is refused as it loads.
        World().ClearFields();
        log_.clear();
        GameResult saved;
        saved.spare_text = c.path;
        saved.game_state = c.scene;
        // A scene of decorations alone has every pair taken: it is not restored but loaded, and done as loaded.
        CFindPairMiniGame restored;
        EXPECT_FALSE(restored.Restore(saved, false)) << c.path;
        // With no file there is no scene text either, so the saved state is empty and no log line
        // is expected of it.
        if (c.log && !c.scene.empty()) {
            EXPECT_TRUE(LogHas(c.path) && LogHas(c.log)) << c.path;
        }
        World().ClearFields();
        CFindPairMiniGame started;
        // Given a state it can't use, the start falls back to the description, so the outcome has
        // to be the same as without a state.
        EXPECT_EQ(StartGame(started, c.path, {}, &saved), c.loads) << c.path;
        RunGame(started, 1);
        EXPECT_EQ(started.IsFinished(), c.loads) << c.path;
        // Leaves the shared world empty for the next case.
        World().ClearFields();
    }
}

TEST_F(FindPair, AGameSavedWithEveryPairTakenIsDealtAfreshNotWonAgain)
{
    CFindPairMiniGame game;
    ASSERT_TRUE(StartGame(game, kPath, {}));
    Click(game, 100, 100);
    Click(game, 300, 100);
    Click(game, 100, 300);
    Click(game, 300, 300);
    RunGame(game, 60);
    ASSERT_TRUE(game.IsFinished());
    GameResult saved;
    game.SaveState(&saved);
    // A score above 0 goes along with the won state, so the 0 checked below shows that the fresh
    // deal does not take it over.
    saved.score = ScoreCounter.total;
    ASSERT_GT(saved.score, 0);

    World().ClearFields();
    CFindPairMiniGame again;
    EXPECT_TRUE(StartGame(again, kPath, {}, &saved)) << "loaded afresh";
    // A win would show here if the emptied scene had been taken over, since a game with no pairs
    // left is finished on its first frame.
    RunGame(again, 2);
    EXPECT_FALSE(again.IsFinished()) << "no win on the first frames";
    EXPECT_EQ(Placed(), 5) << "every pair back";
    EXPECT_EQ(ScoreCounter.total, 0);
    EXPECT_TRUE(LogHas("already won"));
}

}  // namespace
