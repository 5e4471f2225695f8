// The open-safe game: each dial steps through its states when its picture is clicked; the HUD button opens the
// safe only when every dial shows its required state; the dials' states survive a save and a restore.
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AchievementList.h"
#include "CButton.h"
#include "COpenSafeGame.h"
#include "EngineGlobal.h"
#include "GameFactory.h"
#include "GuiLayout.h"
#include "GuiManager.h"
#include "MiniGameTestUtil.h"
#include "ScoreCounter.h"

namespace {

// Drives COpenSafeGame frame by frame through scripted mouse input and checks what it stores,
// draws, plays, logs and pays. The helpers write a safe as XML text into the test's file system;
// StartGame loads that text, clicks step the dials, and OnTemplateButton tries the combination.
// The expected colours come from one-coloured pictures, one colour a state, so a single pixel
// tells which state a dial shows. Saved games go through SaveState or are written by hand, then
// enter a second game object, so nothing can leak over from the first.
const uint32_t kStateColours[] = {0xFF4040C0, 0xFF40C040, 0xFFC04040};

// A picture's colour drawn in the colour: channel by channel, multiplied.
uint32_t Tinted(uint32_t picture, uint32_t colour)
{
    // The loop covers only the three colour channels, so the result starts opaque; its integer
    // division rounds down, and a channel multiplied by 0xFF keeps its value.
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= (((picture >> shift) & 0xFFu) * ((colour >> shift) & 0xFFu) / 255u) << shift;
    return out;
}

// The required state is not checked against the number of states: need 3 with the default three
// states (0 to 2) gives a dial that can never be right, which the refusal tests use.
std::string Dial(float x, float y, int need, int states = 3)
{
    std::vector<std::string> names;
    for (int i = 0; i < states; ++i) names.push_back("dial_" + std::to_string(i));
    std::ostringstream out;
    out << ListXml("States", "action", names) << "<position><x>" << x << "</x><y>" << y << "</y></position><need_state>"
        << need << "</need_state>";
    return out.str();
}

// An empty list of dials is allowed and gives a safe that has nothing to set.
std::string SafeXml(const std::vector<std::string>& dials, const std::string& over = "safe_over")
{
    return "<TWordsDesc><Puzzle>" + FieldXml(0, 0, 0, 600, 400) +
           "<inactive_image>safe_idle</inactive_image><active_image>safe_on</active_image><over_image>" + over +
           "</over_image></Puzzle>" + ListXml("Sprites_Desc_States", "Sprite", dials) + "</TWordsDesc>";
}

// Holds a safe of two dials with three states each, the first required at state 2 and the second
// at state 1. Both start at state 0, so the combination is two clicks on the first and one on the
// second.
class OpenSafe : public MiniGameTest {
protected:
    void SetUp() override
    {
        MiniGameTest::SetUp();
        // The button starts hidden, so a test that finds it visible proves that the game showed
        // it.
        LoadHud(Ctrl("<type>Button</type><name>template_btn</name><visible>0</visible>"));
        for (int i = 0; i < 3; ++i) AddSprite("dial_" + std::to_string(i), 40, 40, kStateColours[i]);
        AddSprite("safe_idle", 80, 30, 0xFF808080);
        AddSprite("safe_on", 80, 30, 0xFFA0A0A0);
        AddSprite("safe_over", 80, 30, 0xFFC0C0C0);
        SwitchToTestLocation();
        vfs_.Add(kPath, SafeXml({Dial(100, 100, 2), Dial(200, 100, 1)}));
    }
    static constexpr const char* kPath = "Data/Test/safe.xml";
    void ClickDial(COpenSafeGame& game, int dial)
    {
        // Dials are 40 by 40 with their corners at x 100 and 200, y 100, so this hits the middle:
        // dial 1 is clicked at 220, 120.
        ClickGame(game, 120 + 100 * dial, 120);
    }
    // The fixture's combination dialled, then OPEN.
    void OpenWithTheCombination(COpenSafeGame& game)
    {
        // The clicks count from state 0. On a dial already turned they would overshoot: dial 0
        // standing at 1 would end at 0, not 2.
        ClickDial(game, 0);
        ClickDial(game, 0);
        ClickDial(game, 1);
        game.OnTemplateButton();
    }
    // Reads the states in the order in which the description lists the dials, which is also the
    // order of the saved values.
    std::vector<int> States(const COpenSafeGame& game)
    {
        std::vector<int> out;
        for (const TSpriteStates& dial : game.wordsDesc.Sprites_Desc_States) out.push_back(dial.current_state);
        return out;
    }
};

TEST_F(OpenSafe, DialsStepThroughTheirStatesAndShowThem)
{
    COpenSafeGame game;
    ASSERT_TRUE(StartGame(game, kPath, {}));
    // The third click wraps from the last state, 2, back to 0; the second dial must stay at 0
    // throughout.
    const std::vector<std::vector<int>> expected = {{1, 0}, {2, 0}, {0, 0}, {1, 0}};
    for (const std::vector<int>& states : expected) {
        ClickDial(game, 0);
        EXPECT_EQ(States(game), states);
    }
    EXPECT_TRUE(SameColour(PixelAt(120, 120), kStateColours[1]));
    EXPECT_TRUE(SameColour(PixelAt(220, 120), kStateColours[0]));
    // The first dial ends at x 140 and the second begins at 200, so 170 touches neither.
    ClickGame(game, 170, 120);  // between the dials
    EXPECT_EQ(States(game), (std::vector<int>{1, 0}));
    // The press is never released during these 30 frames; a game that read the button's state
    // instead of its press would step the dial many times.
    RunGame(game, 30, {MoveAt(1, 120, 120), PressAt(2)});
    EXPECT_EQ(States(game), (std::vector<int>{2, 0})) << "holding the button counts once";
    EXPECT_EQ(ScoreCounter.total, 0);
}

TEST_F(OpenSafe, TheClockRunsAsInEveryGameForTheHudAndTheLevelEnd)
{
    COpenSafeGame game;
    ASSERT_TRUE(StartGame(game, kPath, {}));
    // At 60 frames a second this is about 2.17 seconds. The time left falls by whole seconds,
    // hence exactly 2 below, while the clocks may differ by up to three frames.
    RunGame(game, 130);
    EXPECT_NEAR(game.elapsed, 130 / 60.0f, 0.05f);
    EXPECT_NEAR(game.flowElapsed, 130 / 60.0f, 0.05f) << "the time the level end shows";
    EXPECT_EQ(game.GetTimeLeft(), kTimeBudget - 2);
}

TEST_F(OpenSafe, AWrongTryIsHeardAndShownAndARightOneOpensWithItsAchievement)
{
    UseSounds({COpenSafeGame::kWrongTrySound});
    vfs_.Add("Data/Test/achievements.xml", "<Achievements><Resources>Data/Test/gui.res</Resources><achievement><name>"
                                           "opened</name><score>9</score></achievement></Achievements>");
    ASSERT_TRUE(AchievementList::Instance().LoadAchievements("Data/Test/achievements.xml"));
    COpenSafeGame game;
    // The parameter ties the achievement to the end of the game, so it may be awarded only by the
    // opening and not by a try.
    ASSERT_TRUE(StartGame(game, kPath, {"achievements:end#1%opened"}));
    RunGame(game, 2);
    EXPECT_TRUE(SameColour(PixelAt(120, 120), kStateColours[0]));

    // Both dials still stand at 0, where 2 and 1 are required.
    game.OnTemplateButton();
    EXPECT_FALSE(game.IsFinished());
    EXPECT_EQ(Plays(COpenSafeGame::kWrongTrySound), 1) << "a wrong try is heard";
    // The pixels come from the drawn screen, so frames must run before the tint can be seen.
    RunGame(game, 2);
    EXPECT_TRUE(SameColour(PixelAt(120, 120), Tinted(kStateColours[0], COpenSafeGame::kWrongTryColour)))
        << "and shown on the dials";
    // Two thirds of a second later the tint has to be gone, with the dial's state unchanged.
    RunGame(game, 40);
    EXPECT_TRUE(SameColour(PixelAt(120, 120), kStateColours[0])) << "for a moment";
    EXPECT_TRUE(game.awardedHere.empty());

    // Works only because the wrong try left the dials at 0; the helper's clicks count from there.
    OpenWithTheCombination(game);
    EXPECT_TRUE(game.IsFinished());
    EXPECT_EQ(Plays(COpenSafeGame::kWrongTrySound), 1) << "the right try is no wrong one";
    EXPECT_EQ(game.awardedHere, (std::set<std::string>{"opened"}));
    // The list is shared by the whole program, so it is emptied here lest later tests find this
    // achievement.
    AchievementList::Instance().Release();
}

TEST_F(OpenSafe, ButtonOpensTheSafeOnlyAtTheRequiredStates)
{
    COpenSafeGame game;
    ASSERT_TRUE(StartGame(game, kPath, {}));
    // The cast gives null both for a missing control and for one that is no button, so one
    // assertion covers both.
    auto* button = dynamic_cast<CButton*>(FindGuiControl(kLayoutHiding, "template_btn"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->IsVisible());
    EXPECT_TRUE(button->IsEnabled());
    // The button takes its place from the puzzle's field, 600 and 400 in SafeXml, and not from the
    // HUD's layout.
    EXPECT_EQ(button->GetX(), 600);
    EXPECT_EQ(button->GetY(), 400);
    EXPECT_EQ(button->GetImageSetCount(), 3u) << "the field's three pictures";

    game.OnTemplateButton();
    EXPECT_FALSE(game.IsFinished());
    // Two clicks put the first dial right while the second still stands at 0, which shows that one
    // matching dial is not enough.
    ClickDial(game, 0);
    ClickDial(game, 0);
    game.OnTemplateButton();
    EXPECT_FALSE(game.IsFinished()) << "the second dial is still wrong";
    ClickDial(game, 1);
    game.OnTemplateButton();
    EXPECT_TRUE(game.IsFinished());
    EXPECT_TRUE(game.IsComplete());

    // With no dials there is none that could be wrong, so the first press has to open the safe.
    vfs_.Add("Data/Test/empty.xml", SafeXml({}));
    COpenSafeGame bare;
    ASSERT_TRUE(StartGame(bare, "Data/Test/empty.xml", {}));
    bare.OnTemplateButton();
    EXPECT_TRUE(bare.IsFinished()) << "a safe without dials opens at once";
    EXPECT_EQ(bare.gameKind, GameKind::OpenSafeGame);
}

TEST_F(OpenSafe, AnOpenedSafeIgnoresItsButton)
{
    std::vector<std::string> tries;
    // Collects what follows the 11 characters of the prefix, so each try leaves its result here as
    // text.
    g_Hge->System_SetTraceSink([&tries](const char* line) {
        if (std::string(line).rfind("safe-tried ", 0) == 0) tries.emplace_back(line + 11);
    });
    UseSounds({COpenSafeGame::kWrongTrySound});
    COpenSafeGame game;
    ASSERT_TRUE(StartGame(game, kPath, {}));
    OpenWithTheCombination(game);
    ASSERT_TRUE(game.IsFinished());
    // Taken after the win, so that a second payment would show as a difference.
    const int score = ScoreCounter.total;
    game.OnTemplateButton();
    // Frames run between the two presses, so the button is tried both right after the win and once
    // the game has gone on.
    RunGame(game, 2);
    game.OnTemplateButton();
    // The sink refers to the local vector and has to be removed before that goes out of scope.
    g_Hge->System_SetTraceSink(nullptr);
    EXPECT_TRUE(game.IsFinished());
    EXPECT_EQ(tries, (std::vector<std::string>{"1"})) << "the won safe is tried once";
    EXPECT_EQ(ScoreCounter.total, score);
    EXPECT_EQ(Plays(COpenSafeGame::kWrongTrySound), 0);
}

TEST_F(OpenSafe, DialStatesSurviveASaveAndARestore)
{
    COpenSafeGame game;
    ASSERT_TRUE(StartGame(game, kPath, {}));
    ClickDial(game, 0);
    ClickDial(game, 1);
    // The second dial now stands at 2, past its required 1, so the save holds a position that is
    // neither fresh nor solved.
    ClickDial(game, 1);
    GameResult saved;
    game.SaveState(&saved);
    COpenSafeGame restored;
    ASSERT_TRUE(StartGame(restored, kPath, {}, &saved));
    EXPECT_EQ(States(restored), (std::vector<int>{1, 2}));
    // From 1 and 2 the first dial needs one click to reach 2, and the second needs two, wrapping
    // through 0 to 1.
    ClickDial(restored, 0);
    ClickDial(restored, 1);
    ClickDial(restored, 1);
    restored.OnTemplateButton();
    EXPECT_TRUE(restored.IsFinished());

    // Surplus values are ignored, dials without one keep theirs.
    GameResult more;
    // Three values for two dials: 2 and 0 are taken, the 7 has no dial and must do no harm.
    more.game_state = "<Serialize><int_array size=\"3\"><param>2</param><param>0</param><param>7</param></int_array></Serialize>";
    // Restore is called here without a load before it, so the saved result itself has to name the
    // safe's file.
    more.spare_text = kPath;
    COpenSafeGame third;
    ASSERT_TRUE(third.Restore(more, false));
    EXPECT_EQ(States(third), (std::vector<int>{2, 0}));
}

// A dial of the states named, at the point, required to show the state.
std::string NamedDial(const std::vector<std::string>& states, float x, int need)
{
    // A state named here need not have a picture: the "gone" names match no sprite that the
    // fixture adds.
    std::ostringstream out;
    out << ListXml("States", "action", states) << "<position><x>" << x << "</x><y>100</y></position><need_state>" << need
        << "</need_state>";
    return out.str();
}

TEST_F(OpenSafe, LoadAndRestoreAcceptTheSameSafesAndRefuseOnlyThoseThatCannotOpen)
{
    struct Case {
        const char* what;
        std::string text;
        const char* refusal;  // null: played
    };
    // A dial is turned by clicking its picture, so a state without one cannot be left. With dial_1
    // present two clicks reach state 2, even if that has no picture; with state 1 missing, one
    // click strands the dial before it.
    const Case cases[] = {
        {"every dial with its pictures", SafeXml({Dial(100, 100, 2), Dial(200, 100, 1)}), nullptr},
        {"the last dial names no picture and stands at its required state",
         SafeXml({Dial(100, 100, 2), NamedDial({"gone_0", "gone_1"}, 200, 0)}), nullptr},
        {"a dial without states that stands at its required state", SafeXml({Dial(100, 100, 1), "<need_state>0</need_state>"}),
         nullptr},
        {"a dial whose last state has no picture, required there", SafeXml({NamedDial({"dial_0", "dial_1", "gone"}, 100, 2)}),
         nullptr},
        {"a dial whose pictures stop before its required state",
         SafeXml({NamedDial({"dial_0", "gone", "dial_2"}, 100, 2)}), "cannot be turned"},
        {"a dial without pictures away from its required state", SafeXml({NamedDial({"gone_0", "gone_1"}, 100, 1)}),
         "cannot be turned"},
        {"a required state past the last", SafeXml({Dial(100, 100, 3)}), "cannot be turned"},
    };
    for (const Case& c : cases) {
        vfs_.Add("Data/Test/case.xml", c.text);
        // Emptied for each case, so that a refusal found below cannot come from the case before.
        log_.clear();
        COpenSafeGame loaded;
        record_.path = "Data/Test/case.xml";
        const bool load = loaded.Load(record_);
        EXPECT_EQ(load, c.refusal == nullptr) << c.what;
        if (c.refusal) {
            // The message must name both the file and the reason, so that whoever writes the safe
            // can find the mistake.
            EXPECT_TRUE(LogHas("Data/Test/case.xml") && LogHas(c.refusal)) << c.what;
        }
        GameResult saved;
        saved.spare_text = "Data/Test/case.xml";
        // Both values are the starting state, so the restored position equals the loaded one and
        // the verdict must be the same; a safe of one dial ignores the second value.
        saved.game_state = "<Serialize><int_array size=\"2\"><param>0</param><param>0</param></int_array></Serialize>";
        COpenSafeGame restored;
        EXPECT_EQ(restored.Restore(saved, false), load) << c.what << ": restored as loaded";
    }

    // The dial without pictures is not drawn, the others play on and open the safe, also after a restore.
    vfs_.Add("Data/Test/case.xml", SafeXml({Dial(100, 100, 2), NamedDial({"gone_0", "gone_1"}, 200, 0)}));
    COpenSafeGame game;
    ASSERT_TRUE(StartGame(game, "Data/Test/case.xml", {}));
    ClickDial(game, 0);
    ClickDial(game, 1);  // nothing there to click
    EXPECT_EQ(States(game), (std::vector<int>{1, 0}));
    EXPECT_TRUE(SameColour(PixelAt(220, 120), 0xFF000000u)) << "the dial without pictures is not drawn";
    GameResult saved;
    game.SaveState(&saved);
    COpenSafeGame restored;
    ASSERT_TRUE(StartGame(restored, "Data/Test/case.xml", {}, &saved));
    EXPECT_EQ(States(restored), (std::vector<int>{1, 0})) << "the saved dials come back";
    // The first dial came back at 1 and needs one step more; the second already stands at its
    // required 0.
    ClickDial(restored, 0);
    restored.OnTemplateButton();
    EXPECT_TRUE(restored.IsFinished());

    // A saved position from which a dial can no longer reach its state starts afresh.
    vfs_.Add("Data/Test/case.xml", SafeXml({NamedDial({"dial_0", "dial_1", "gone", "dial_0"}, 100, 1)}));
    GameResult stuck;
    stuck.spare_text = "Data/Test/case.xml";
    // State 2 is the one without a picture, so the dial is stuck there, although from state 0 a
    // single click would reach the required 1.
    stuck.game_state = "<Serialize><int_array size=\"1\"><param>2</param></int_array></Serialize>";
    COpenSafeGame fresh;
    // The false result tells the caller that this save cannot be used; the safe itself would still
    // load.
    EXPECT_FALSE(fresh.Restore(stuck, false));
}

TEST_F(OpenSafe, RefusedSafesNeverOpen)
{
    vfs_.Add("Data/Test/bad.xml", SafeXml({Dial(100, 100, 3)}));
    COpenSafeGame game;
    EXPECT_FALSE(StartGame(game, "Data/Test/bad.xml", {}));
    // A button press can still arrive after a failed start and must not count as a win.
    game.OnTemplateButton();
    EXPECT_FALSE(game.IsFinished());

    // The safe at kPath is a good one, so only the missing button can cause this refusal, and the
    // log has to name it.
    LoadHud();  // without the button
    COpenSafeGame bare;
    EXPECT_FALSE(StartGame(bare, kPath, {}));
    EXPECT_TRUE(LogHas("template_btn"));
}

TEST_F(OpenSafe, ASafeSavedOpenIsDealtAfreshNotOpenedAndPaidAgain)
{
    COpenSafeGame game;
    ASSERT_TRUE(StartGame(game, kPath, {}));
    OpenWithTheCombination(game);
    ASSERT_TRUE(game.IsFinished());
    // Saved with the dials at 2 and 1; taken over as they are, they would open the new game at the
    // first press.
    GameResult saved;
    game.SaveState(&saved);
    saved.score = ScoreCounter.total;

    COpenSafeGame again;
    EXPECT_TRUE(StartGame(again, kPath, {}, &saved)) << "loaded afresh";
    EXPECT_EQ(States(again), (std::vector<int>{0, 0})) << "the dials of a fresh safe";
    // With the dials back at 0 this is merely a wrong try.
    again.OnTemplateButton();
    RunGame(again, 2);
    EXPECT_FALSE(again.IsFinished()) << "one press does not open it again";
    EXPECT_EQ(ScoreCounter.total, 0);
    EXPECT_TRUE(LogHas("already won"));
}

}  // namespace
