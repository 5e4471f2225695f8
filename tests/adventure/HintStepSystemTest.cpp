// The guided hints driven frame by frame as the shell drives them, over a running find game: behaviour files
// loaded with their pictures and the saved step, steps shown on their events and closed on theirs, the window's
// layout and answers, the gates that hold the hints back, and the shell's view of the window's "upper_gui".
#include "CHintDialog.h"
#include "CText.h"
#include "EngineGlobal.h"
#include "FindGameTestUtil.h"
#include "Fixtures.h"
#include "GameFlowGlobals.h"
#include "GuiLayout.h"
#include "GuiManager.h"
#include "HintEventRecords.h"
#include "HintReports.h"
#include "HintStepSystem.h"
#include "ModalDialogStack.h"
#include "PhysicsBodyQuery.h"
#include "ShellServices.h"
#include "SpriteDrawQueue.h"
#include "ViewTransform.h"

namespace {

constexpr const char* kHintPath = "Data/Test/find/hints.xml";
constexpr const char* kHintResources = "Data/Test/find/objects.res";

// The members are written in the order the reader expects, with the kinds first, then the
// parameters, then the window. In params, param1 belongs to the showing event and param2 to the
// closing one. Both params and desc are raw XML, and an empty desc leaves the hint_desc element
// out.
std::string Step(const char* show, const char* close, const std::string& params = "",
                 const std::string& desc = "")
{
    return std::string("<step><type_action>") + show + "</type_action><close_type>" + close + "</close_type>" +
           params + (desc.empty() ? "" : "<hint_desc>" + desc + "</hint_desc>") + "</step>";
}

std::string Text(const std::string& text)
{
    return "<text>" + text + "</text>";
}

// The outer list holds blocks, which advance independently of each other, and each inner list
// holds the steps of one block in their order. A file with a root other than hint_behavior is
// refused.
std::string Behavior(const std::vector<std::vector<std::string>>& blocks)
{
    std::string out = "<hint_behavior><Blocks>";
    for (const auto& steps : blocks) {
        out += "<Block><steps>";
        for (const std::string& step : steps) out += step;
        out += "</steps></Block>";
    }
    return out + "</Blocks></hint_behavior>";
}

// Bodies of a physics world for the physics kinds, in world units.
std::vector<std::pair<std::string, hgeVector>> g_bodies;

void ReadTestBodies(std::vector<PhysicsBodyView>* out)
{
    // The view keeps a pointer to the name, so the loop binds to the entries of g_bodies
    // themselves. With copies the pointers would dangle after each turn. The views hold good until
    // g_bodies changes.
    for (const auto& [name, at] : g_bodies) out->push_back(PhysicsBodyView{&name, at.x, at.y});
}

// The hint system, the event records, the body list and the level flags are global, so each test
// clears them on its way in or out. Otherwise an event reported in one test could show or close a
// step in the next.
class HintStepSystemTest : public FindGameTest {
protected:
    void SetUp() override
    {
        FindGameTest::SetUp();
        HintStepSystem::Instance().Reset();
        HintEvents() = HintEventRecords();
        // Connects the Report calls to the event records. The records are emptied just before, so
        // the test starts with no events pending.
        InstallHintEventReceivers();
        ASSERT_NE(StartGame(), nullptr);
        BindHintSplashButtons();
    }
    void TearDown() override
    {
        // The reader goes before the list it reads is cleared.
        InstallPhysicsBodyReader(nullptr);
        g_bodies.clear();
        InstallHintReportReceivers(HintReportReceivers());
        HintStepSystem::Instance().Reset();
        LevelEndingFlag = LevelEndedFlag = false;
        FindGameTest::TearDown();
    }

    bool Load(const std::vector<std::vector<std::string>>& blocks)
    {
        // Each call replaces the file at the same path, so a test can load one behaviour after
        // another. The block starts at the step saved with the running game, not necessarily at
        // step 0.
        vfs_.Add(kHintPath, Behavior(blocks));
        return LoadHintBehavior(kHintPath, kHintResources);
    }
    // Frames as the shell runs them: the GUI, the hint driver, then the scene with the world and the game; the
    // window drawn in its own pass under the controls while it asks to be.
    void Frames(int frames, const std::vector<ScriptedInput>& script = {})
    {
        RunGuiFrames(
            frames, script,
            [&](int) {
                const float dt = g_Hge->Timer_GetDelta();
                // The hint driver runs before the game's own update. What the game reports during
                // that update is therefore seen by the driver in the following frame, which is why
                // the tests give a click a few frames to take effect.
                UpdateHintSteps(dt);
                World().Update(dt);
                if (game_) game_->Update(dt);
            },
            [&] {
                // The queued sprites of the scene are drawn first, so that the window lands on top
                // of them. It is drawn here only when its step does not ask for the upper place,
                // otherwise it would be drawn twice.
                SpriteDrawQueue::Flush();
                CHintDialog* splash = Splash();
                if (splash && splash->IsVisible() && !HintSplashUpperGui(splash)) splash->Render();
            });
    }
    static CHintDialog* Splash()
    {
        // Looked up afresh on each call, since some tests load the layout again and a kept pointer
        // would then be out of date.
        return dynamic_cast<CHintDialog*>(FindGuiControl(kLayoutHiding, HintStepSystem::kSplashName));
    }
    std::string Shown() const
    {
        CHintDialog* splash = Splash();
        // A missing and a hidden window both give an empty string, and so would a visible one
        // without text. Tests where that matters ask the window itself.
        if (!splash || !splash->IsVisible()) return "";
        return dynamic_cast<CText*>(splash->GetChild("text_desc"))->GetText();
    }
    int Current(size_t block = 0) { return HintStepSystem::Instance().Blocks().at(block).current_step; }
    // A click with the driver running in every frame.
    void ClickWithHints(FixturePoint p) { Frames(6, ClickAt(1, p.x, p.y)); }
};

}  // namespace

TEST_F(HintStepSystemTest, ABehaviourLoadsWithItsPicturesAndResumesAtTheSavedStep)
{
    struct Case {
        const char* what;
        std::string path, resources, body;
        bool loads;
    } const cases[] = {
        {"a behaviour", kHintPath, kHintResources,
         Behavior({{Step("ET_TIME", "ET_OK", "", "<back_spt>spt_ring</back_spt><image_spt>missing</image_spt>"),
                    Step("ET_TIME_MOD", "et_time"), Step("ET_TIME_MOD", "ET_OK")}}),
         true},
        {"no resource script", kHintPath, "", Behavior({{Step("ET_TIME", "ET_OK")}}), false},
        {"no behaviour file", "", kHintResources, "", false},
        {"a file of another root", kHintPath, kHintResources, "<hints><Blocks/></hints>", false},
        {"a file nowhere", "Data/Test/find/none.xml", kHintResources, "", false},
    };
    // The case that loads comes first, so the next one also shows that a refused load drops the
    // blocks of the load before. Each refused case lacks one thing: the resource script, the path,
    // the right root or the file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.body.empty()) vfs_.Add(c.path, c.body);
        // The saved step is 2 and the behaviour has three steps, so the block can resume at its
        // last one.
        Game().hintStep = 2;
        EXPECT_EQ(LoadHintBehavior(c.path.c_str(), c.resources.c_str()), c.loads);
        std::vector<TBlockHint>& blocks = HintStepSystem::Instance().Blocks();
        if (!c.loads) {
            EXPECT_TRUE(blocks.empty());
            continue;
        }
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(blocks[0].current_step, 2) << "the running game's saved step";
        const TStepHint& first = blocks[0].steps[0];
        EXPECT_EQ(first.showing_kind, HintEvent::ET_TIME);
        EXPECT_NE(first.hint_desc.back_sprite, nullptr);
        EXPECT_EQ(first.hint_desc.image_sprite, nullptr) << "a picture the script lacks stays out";
        EXPECT_EQ(blocks[0].steps[1].closing_kind, HintEvent::None) << "kind names compare in their letter case";
    }
    // Without the window nothing loads.
    std::string hud = ReadFixture("findgame/hud.xml");
    // Renames the window in the layout, 11 being the length of "hint_splash". The behaviour and
    // its pictures are in order, so the window is the one thing that stops the load.
    hud.replace(hud.find("hint_splash"), 11, "other_splash");
    vfs_.Add(GuiLayoutFile(kLayoutHiding), hud);
    ASSERT_TRUE(LoadGuiLayout(kLayoutHiding));
    EXPECT_FALSE(Load({{Step("ET_TIME_MOD", "ET_OK")}}));
}

// A window member out of its order is skipped, and the log names the file and the member.
TEST_F(HintStepSystemTest, AMemberOutOfOrderIsLoggedWithItsFile)
{
    std::vector<std::string> log;
    g_Hge->System_SetLogSink([&log](const char* line) { log.emplace_back(line); });
    // Here upper_gui stands before text. Once the reader has gone past the place of text it does
    // not return for it, so the text is lost although the load as a whole succeeds.
    ASSERT_TRUE(Load({{Step("ET_OK", "ET_OK", "", "<upper_gui>1</upper_gui>" + Text("late"))}}));
    g_Hge->System_SetLogSink(nullptr);
    ASSERT_EQ(HintStepSystem::Instance().Blocks().size(), 1u);
    EXPECT_EQ(HintStepSystem::Instance().Blocks()[0].steps[0].hint_desc.text, "") << "skipped, as the reader has it";
    // Exactly one line must name both the file and the member: none would leave the loss
    // unnoticed, and two would mean it is logged twice.
    int named = 0;
    for (const std::string& line : log)
        named += line.find(kHintPath) != std::string::npos && line.find("block 0 step 0 hint_desc: text") != std::string::npos;
    EXPECT_EQ(named, 1);
}

TEST_F(HintStepSystemTest, StepsShowOnTheirEventsAndCloseOnTheirsInTurn)
{
    const std::string window = "<back_positions><x>100</x><y>100</y></back_positions>";
    // Four steps of one block, each closed in its own way: by finding a coin, by a click on a
    // named button and by the answer to a choice. The last must stay unseen. ET_TIME_MOD shows at
    // once, while ET_TIME waits the seconds in its param1.
    ASSERT_TRUE(Load({{Step("ET_TIME_MOD", "FIND_OBJ", "<param2>coin</param2>", window + Text("Find a coin")),
                       Step("ET_TIME", "ET_BUTTON_CLICK", "<param1>2</param1><param2>ButtonHint</param2>",
                            Text("Use the hint")),
                       Step("ET_TIME_MOD", "ET_CHOICE_BTNS", "",
                            Text("More hints?") + "<yes_button>1</yes_button><yes_button_pos><x>60</x><y>60</y>"
                                                  "</yes_button_pos><no_button>1</no_button><no_button_pos><x>110</x>"
                                                  "<y>60</y></no_button_pos>"),
                       Step("ET_TIME_MOD", "ET_OK", "", Text("Never shown"))}}));
    Frames(1);
    EXPECT_EQ(Shown(), "Find a coin") << "shown in the first evaluated frame";
    EXPECT_EQ(Game().hintStep, 0);
    ClickWithHints(kVase);
    EXPECT_EQ(Current(), 0) << "another object";
    ClickWithHints(kCoinA);
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(Game().hintStep, 1) << "the step kept with the game";
    EXPECT_EQ(Shown(), "");

    // 100 frames stay short of the two seconds in param1, and the 30 that follow pass them.
    Frames(100);
    EXPECT_EQ(Shown(), "") << "under 2 seconds";
    Frames(30);
    EXPECT_EQ(Shown(), "Use the hint");
    // A click on another button is reported first, to show that the name in param2 is compared.
    // Each report needs a frame for the driver to read it.
    ReportButtonClick("ButtonMap");
    Frames(1);
    EXPECT_EQ(Current(), 1);
    ReportButtonClick("ButtonHint");
    Frames(1);
    EXPECT_EQ(Current(), 2);

    Frames(2);
    EXPECT_EQ(Shown(), "More hints?");
    CHintDialog* splash = Splash();
    EXPECT_TRUE(splash->IsChoice());
    EXPECT_FALSE(splash->GetChild("button_ok")->IsVisible());
    Frames(60);
    EXPECT_EQ(Current(), 2) << "a choice waits for its answer";
    // "No" turns the hints off for the profile: nothing further is shown.
    CBaseGui* no = splash->GetChild("button_no");
    ASSERT_TRUE(no->IsVisible());
    // The point is taken from the button, 20 units in from its corner, so it follows the position
    // the step gives it.
    Frames(8, ClickAt(1, no->GetX() + 20, no->GetY() + 20));
    EXPECT_FALSE(Profile().progress.hints_enabled);
    // The answer closes its step like any other, so the block does move on to the fourth step.
    // That one stays unseen because the hints are now off for the profile.
    EXPECT_EQ(Current(), 3);
    Frames(10);
    EXPECT_EQ(Shown(), "");
}

TEST_F(HintStepSystemTest, TheWindowTakesItsStepsLayoutAndSkipsItsFirstFrames)
{
    // The window takes its size from its back picture, here the vase with 40 by 60, and its place
    // from back_positions. The offsets of picture, text and button count from the window's corner,
    // so the coin picture starts at 105, 206.
    ASSERT_TRUE(Load({{Step("ET_TIME_MOD", "ET_OK", "",
                            "<back_spt>spt_vase</back_spt><back_positions><x>100</x><y>200</y></back_positions>"
                            "<image_spt>spt_coin</image_spt><image_local_pos><x>5</x><y>6</y></image_local_pos>"
                            "<text>Look</text><text_local_pos><x>0</x><y>70</y></text_local_pos>"
                            "<ok_button>1</ok_button><ok_button_pos><x>60</x><y>70</y></ok_button_pos>"
                            "<array_spt>spt_gem</array_spt><array_pos><x>400</x><y>300</y></array_pos>"
                            "<array_rotate>0</array_rotate>")}}));
    Frames(1);
    CHintDialog* splash = Splash();
    ASSERT_TRUE(splash->IsVisible());
    EXPECT_TRUE(IsModalDialogStackEmpty()) << "the window is modeless";
    EXPECT_EQ(splash->GetWidth(), 40) << "the vase's size";
    EXPECT_EQ(splash->GetHeight(), 60);
    CBaseGui* ok = splash->GetChild("button_ok");
    EXPECT_TRUE(ok->IsVisible());
    EXPECT_EQ(ok->GetY(), 70.0f);
    EXPECT_FALSE(splash->GetChild("button_yes")->IsVisible());
    // The window counts as visible from the first frame but is drawn only some frames later, so a
    // pixel check straight after showing would find the scene.
    EXPECT_NE(PixelAt(110, 210), 0xFF0000FFu) << "the first frames are drawn blank";
    Frames(6);
    EXPECT_TRUE(SameColour(PixelAt(110, 230), 0xFF0000FF)) << "the back at its place";
    EXPECT_TRUE(SameColour(PixelAt(120, 222), 0xFFFF8000)) << "the picture at its offset";
    // The arrow swings along its direction about its place.
    float lowest = 1e9f, highest = -1e9f;
    // The arrow moves during these frames, and the extremes give its range. Around 400 it should
    // run from 390 to 410. The tolerance of 2 allows for frames that do not fall exactly on the
    // turning points. With a rotation of 0 it moves along x alone, so y stays at 300.
    for (int i = 0; i < 100; ++i) {
        Frames(1);
        lowest = std::min(lowest, splash->GetArrowPosition().x);
        highest = std::max(highest, splash->GetArrowPosition().x);
    }
    EXPECT_NEAR(highest - lowest, 20.0f, 2.0f) << "10 each way, the default range";
    EXPECT_EQ(splash->GetArrowPosition().y, 300.0f);
}

TEST_F(HintStepSystemTest, TheGatesHoldTheStepsAndKeepTheFramesEvents)
{
    std::string hud = ReadFixture("findgame/hud.xml");
    const std::string dialog = "<ctrl><type>Dialog</type><name>NAME</name><pos x=\"0\" y=\"0\"/><width>10</width>"
                               "<height>10</height><visible>0</visible><enable>0</enable></ctrl>";
    std::string extra;
    for (const char* name : {"tutorial_splash", "exit_splash", "laboratory_dialog"}) {
        std::string d = dialog;
        d.replace(d.find("NAME"), 4, name);
        extra += d;
    }
    // A replacement of length 0 is an insertion: the three dialogs go in just before the end of
    // the control list.
    hud.replace(hud.find("</ctrls>"), 0, extra);
    vfs_.Add(GuiLayoutFile(kLayoutHiding), hud);
    ASSERT_TRUE(LoadGuiLayout(kLayoutHiding));
    // The layout has just been loaded again, so the game is started and the window's buttons are
    // bound once more, as in SetUp.
    ASSERT_NE(StartGame(), nullptr);
    BindHintSplashButtons();
    auto open = [](const char* name, bool on) {
        CBaseGui* control = FindGuiControl(kLayoutHiding, name);
        control->SetVisible(on);
        control->SetEnabled(on);
    };
    // The two blocks differ in upper_gui. With the laboratory open, the step that asks for the
    // upper place is still shown and the one that does not is held back.
    ASSERT_TRUE(Load({{Step("ET_BUTTON_CLICK", "ET_ACCEPT_LEVEL", "<param1>go</param1>",
                            Text("Went") + "<upper_gui>1</upper_gui>")},
                      {Step("ET_TIME_MOD", "ET_OK", "", Text("Lab") + "<upper_gui>0</upper_gui>")}}));
    // A button pressed while the tutorial is open is seen once it closes.
    open("tutorial_splash", true);
    // The click is reported once, while the tutorial blocks the steps. It must outlast the three
    // blocked frames, since nothing reports it again after the tutorial closes.
    ReportButtonClick("go");
    Frames(3);
    EXPECT_EQ(Current(0), 0);
    EXPECT_FALSE(HintStepSystem::Instance().Blocks()[0].steps[0].shown);
    open("tutorial_splash", false);
    open("laboratory_dialog", true);
    Frames(1);
    EXPECT_TRUE(HintStepSystem::Instance().Blocks()[0].steps[0].shown);
    EXPECT_FALSE(HintStepSystem::Instance().Blocks()[1].steps[0].shown) << "held back by the laboratory";
    open("laboratory_dialog", false);

    // While the level's end dialog is open only the accepted level advances.
    open("exit_splash", true);
    LevelEndingFlag = true;
    Frames(2);
    EXPECT_FALSE(HintStepSystem::Instance().Blocks()[1].steps[0].shown);
    // The first block's step closes on the accepted level and gets through the gate, while the
    // immediate step of the second block stayed unshown. The driver clears the flag after its
    // pass, so one accepted level cannot close a later step as well.
    LevelEndedFlag = true;
    Frames(1);
    EXPECT_EQ(Current(0), 1);
    EXPECT_FALSE(LevelEndedFlag) << "cleared after every pass";
}

TEST_F(HintStepSystemTest, EachEventKindHoldsOnItsOwnRecord)
{
    struct Case {
        const char* what;
        std::string step;
        void (*happen)();
        bool shows;
    };
    g_bodies = {{"lever", hgeVector(0, 0)}};
    InstallPhysicsBodyReader(&ReadTestBodies);
    // The radius is measured on the screen, so the body's world position is converted first. The
    // place lies 10 units beside it with a radius of 30, which puts the body well inside.
    hgeVector leverOnScreen;
    const hgeVector leverInWorld(0, 0);
    ViewTransform::WorldToScreen(&leverOnScreen, &leverInWorld);
    const std::string near = "<radius>30</radius><radius_in_pos><x>" + std::to_string(leverOnScreen.x + 10) +
                             "</x><y>" + std::to_string(leverOnScreen.y) + "</y></radius_in_pos>";
    const Case cases[] = {
        {"a dialog shown", Step("ET_ACTIVE_DLG", "ET_OK", "<param1>promt</param1>"),
         [] { ReportDialogShown("promt"); }, true},
        {"a dialog closed", Step("ET_CLOSE_DIALOG", "ET_OK", "<param1>promt</param1>"),
         [] { ReportDialogClosed("promt"); }, true},
        {"another dialog shown", Step("ET_ACTIVE_DLG", "ET_OK", "<param1>promt</param1>"),
         [] { ReportDialogShown("alert"); }, false},
        {"a nameless dialog for a step naming none", Step("ET_ACTIVE_DLG", "ET_OK"), [] { ReportDialogShown(""); },
         false},
        {"a composite picked up", Step("DRAG_COMBI_OBJ", "ET_OK", "<param1>coin</param1>"),
         [] { ReportCombiObjectDragged("coin"); }, true},
        {"an object found", Step("FIND_OBJ", "ET_OK", "<param1>vase</param1>"), [] { ReportObjectFound("vase"); },
         true},
        {"a body made", Step("ET_CREATE_OBJ", "ET_OK", "<param1>lever</param1>"), [] {}, true},
        {"a body that is not there", Step("ET_CREATE_OBJ", "ET_OK", "<param1>rope</param1>"), [] {}, false},
        {"a body near the place", Step("ET_OBJ_IN_RADIUS", "ET_OK", "<param1>lever</param1>" + near), [] {}, true},
        {"a level accepted", Step("ET_ACCEPT_LEVEL", "ET_OK"), [] { LevelEndedFlag = true; }, true},
        {"a kind outside the table", Step("ET_SOMETHING", "ET_OK", "<param1>x</param1>"),
         [] { ReportButtonClick("x"); }, false},
        {"answers alone", Step("ET_CHOICE_BTNS", "ET_OK"), [] {}, false},
    };
    // No step here is given its closing event, so the saved step stays 0 and each load starts at
    // its single step. The body cases report nothing, because the list of bodies already decides
    // them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Load({{c.step}}));
        Frames(1);
        c.happen();
        Frames(1);
        EXPECT_EQ(HintStepSystem::Instance().Blocks()[0].steps[0].shown, c.shows);
    }
}

TEST_F(HintStepSystemTest, AllOfATypeFoundClosesAStepAndACompositeStepAdvancesTheFirstBlock)
{
    // The type in param13 closes a step once every object of that type has been found, whatever
    // its closing kind says. The first step would otherwise wait for OK, which is not pressed
    // here.
    ASSERT_TRUE(Load({{Step("ET_TIME_MOD", "ET_OK", "<param13>coin</param13>", Text("Both coins")),
                       Step("ET_TIME_MOD", "DRAG_COMBI_OBJ", "<param13>vase</param13>", Text("The vase")),
                       Step("ET_TIME_MOD", "ET_OK", "", Text("Third")), Step("ET_TIME_MOD", "ET_OK")}}));
    Frames(1);
    ClickWithHints(kCoinA);
    EXPECT_EQ(Current(), 0) << "a coin is left";
    ClickWithHints(kCoinB);
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(Shown(), "The vase");
    // The closing step advances its block, and the request moves block 0 once more.
    ClickWithHints(kVase);
    // From step 1 the find leads to 2 by closing the step and to 3 by the request, so "Third" is
    // passed over.
    EXPECT_EQ(Current(), 3);
}

TEST_F(HintStepSystemTest, InRelaxModeAnImmediateStepClosesInTheNextFrame)
{
    Profile().settings.relax_mode = true;
    // The button "never" is not reported by anyone, so the step can close here only because of the
    // relax mode. It is still shown for one frame first.
    ASSERT_TRUE(Load({{Step("ET_TIME_MOD", "ET_BUTTON_CLICK", "<param2>never</param2>", Text("Hello"))}}));
    Frames(1);
    EXPECT_EQ(Shown(), "Hello");
    Frames(1);
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(Shown(), "");
}

TEST_F(HintStepSystemTest, TheShellDrawsTheWindowUnderTheGuiUnlessItsStepAsksForTheTop)
{
    InstallHintStepSystem();
    ASSERT_NE(Shell().hintStepUpperGui, nullptr);
    ASSERT_NE(Shell().updateHintSteps, nullptr);
    // Both values are tried through the shell's own service, which must agree with how the window
    // is drawn: with manual rendering the shell draws it under the controls, without it the dialog
    // layer does.
    for (bool upper : {false, true}) {
        SCOPED_TRACE(upper);
        ASSERT_TRUE(Load({{Step("ET_TIME_MOD", "ET_OK", "",
                                Text("Top") + "<upper_gui>" + std::string(upper ? "1" : "0") + "</upper_gui>")}}));
        Frames(1);
        CHintDialog* splash = Splash();
        EXPECT_EQ(Shell().hintStepUpperGui(splash), upper);
        EXPECT_EQ(splash->IsManualRender(), !upper) << "the dialog layer draws it only on top";
    }
    // The last round left a step that asks for the top, so the false answer here comes from asking
    // about a control other than the hint window.
    EXPECT_FALSE(Shell().hintStepUpperGui(FindGuiControl(kLayoutHiding, "alert_dialog")));
    ResetShellServices();
}

TEST_F(HintStepSystemTest, AFirstPlayStepWaitsForItsFlagThenItsSeconds)
{
    // In the first block param1 sets one second to wait after the flag, in the second none, so
    // there only the missing flag of the fallen game can hold the step back.
    ASSERT_TRUE(Load({{Step("ET_FIRST_PLAY_PAIR_GAME", "ET_OK", "<param1>1</param1>", Text("Pairs"))},
                      {Step("ET_FIRST_PLAY_FALLEN_GAME", "ET_OK", "<param1>0</param1>", Text("Fallen"))}}));
    Frames(90);
    EXPECT_FALSE(HintStepSystem::Instance().Blocks()[0].steps[0].shown) << "no first play yet";
    EXPECT_FLOAT_EQ(HintStepSystem::Instance().Blocks()[0].steps[0].timer, 0.0f) << "the timer waits for the flag";
    HintEvents().firstPairGamePlay = true;
    // 30 frames are less than a second and 70 are more. Had the 90 frames before the flag been
    // counted, the step would be shown already at the first check.
    Frames(30);
    EXPECT_FALSE(HintStepSystem::Instance().Blocks()[0].steps[0].shown);
    Frames(40);
    EXPECT_TRUE(HintStepSystem::Instance().Blocks()[0].steps[0].shown) << "a second after the first play";
    // Showing the step clears the flag, so the same first play cannot show another step.
    EXPECT_FALSE(HintEvents().firstPairGamePlay) << "used up";
    EXPECT_FALSE(HintStepSystem::Instance().Blocks()[1].steps[0].shown) << "the other kind's flag is clear";
}
