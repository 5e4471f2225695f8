// The level session over the live world without its layout: a won level counts its bonus up and ends after its
// wait, a failed run rewinds to the layout of Go, the time runs only while the simulation does and its end
// decides with the latest test, and the parts of the level map the levels show.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "CText.h"
#include "EffectsTestUtil.h"
#include "EngineGlobal.h"
#include "GuiManager.h"
#include "HolderTestUtil.h"
#include "LevelDialogHooks.h"
#include "LevelNotice.h"
#include "LevelSave.h"
#include "LevelSaveFile.h"
#include "LevelScene.h"
#include "MemoryCounts.h"
#include "MemoryVfs.h"
#include "PhysicsLevelList.h"
#include "PhysicsLevelScore.h"
#include "PhysicsLevelSession.h"
#include "PhysicsSceneFormat.h"
#include "PhysicsSceneHooks.h"
#include "PhysicsSceneServices.h"
#include "PlayerProfile.h"
#include "PresentTestUtil.h"
#include "ProfileFile.h"
#include "ProfileManager.h"
#include "SceneBackground.h"
#include "ShellServices.h"
#include "TestUserData.h"
#include "ViewTransform.h"
#include "XmlDocument.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A body of the level: a static square or a falling ball, with its events.
TBodyDesc LevelBody(const char* name, b2Vec2 at, bool falling, std::vector<TBodyEvent> events = {})
{
    TBodyDesc b;
    b.id = reinterpret_cast<void*>(static_cast<uintptr_t>(std::hash<std::string>()(name) & 0xFFFFFF) + 1);
    b.name = name;
    b.pos = at;
    b.R.SetIdentity();
    b.flags = kBodyFlagAllowSleep;
    b.lin_damping = b.ang_damping = 1.0f;
    b.body_static = true;
    TShapeDesc shape;
    shape.pos = at;
    shape.R.SetIdentity();
    shape.friction = 0.5f;
    if (falling) {
        b.mass = 1000;
        b.invMass = 1.0f / 1000;
        b.I = 1e6f;
        b.invI = 1e-6f;
        shape.type = e_circleShape;
        shape.data_circle.radius = 20;
        shape.CBits = 0x0004;
        shape.MBits = 0x03FD;
    } else {
        shape.type = e_polyShape;
        shape.data_poly.Vertices = {{-300, -10}, {300, -10}, {300, 10}, {-300, 10}};
        shape.CBits = 0x0001;
        shape.MBits = 0x0FFF;
    }
    b.Shapes = {shape};
    b.entity.body_sprite = kEmptySpriteName;  // a described entity is written only with a sprite name
    b.entity.body_events = std::move(events);
    return b;
}

TBodyEvent Event(int type, float radius = 0.0f, float dy = 0.0f)
{
    TBodyEvent e;
    e.type = type;
    e.radius = radius;
    e.dy = dy;
    return e;
}

std::string SceneText(std::vector<TBodyDesc> bodies)
{
    TB2Scene scene;
    scene.Physics.Worlds.resize(1);
    scene.Physics.Worlds[0].Bodies = std::move(bodies);
    char* text = nullptr;
    int length = 0;
    EXPECT_TRUE(PhysicsSceneToBuffer(scene, &text, &length));
    std::string out(text, static_cast<size_t>(length));
    delete[] text;
    return out;
}

class SessionTest : public HolderTest {
protected:
    void SetUp() override
    {
        HolderTest::SetUp();
        StartHeadless(64, 64);
        // The rewind and the count-up step by the engine's frame time: the test's own, whatever the environment's
        // GAME_FRAME_TIME says.
        g_Hge->System_SetFrameTime(kFrame);
        PhysicsLevelList::Clear();
        PhysicsLevelScore::Reset();
        CurrentMiniGameNumber = -1;
        CurrentMiniGameEntry = nullptr;
    }
    void TearDown() override
    {
        session_.reset();
        CurrentPhysicsLevel = nullptr;
        PhysicsLevelList::Clear();
        PhysicsLevelScore::Reset();
        HolderTest::TearDown();
    }

    PhysicsLevelEntry* Level(const char* path, std::vector<TBodyDesc> bodies, float seconds = 10.0f)
    {
        vfs_.Add(path, SceneText(std::move(bodies)));
        PhysicsLevelEntry entry;
        entry.title = entry.name = path;
        entry.physicsScenePath = path;
        entry.fullTime = seconds;
        return PhysicsLevelList::Add(entry);
    }
    void Start()
    {
        session_ = std::make_unique<PhysicsLevelSession>();
        session_->Init();
    }
    // One frame of the physics scene while no dialog is open.
    void Frame()
    {
        StepPhysicsWorld(kFrame);
        session_->Update(kFrame);
        session_->Render();
    }

    MemoryVfs vfs_;
    std::unique_ptr<PhysicsLevelSession> session_;
};

}  // namespace

TEST_F(SessionTest, AWonLevelCountsItsBonusUpAndEndsAfterItsWait)
{
    PhysicsLevelEntry* level = Level("Data/Test/fall.xml",
                                     {LevelBody("floor", {0, -10}, false, {Event(BodyEventType::Receiver, 60, 30)}),
                                      LevelBody("ball", {0, 300}, true, {Event(BodyEventType::Initiator)})});
    Start();
    ASSERT_EQ(CurrentPhysicsLevel, level);
    EXPECT_TRUE(PhysicsWorldHolder::stopped) << "a level starts stopped";
    EXPECT_NE(FindBodyByName("ball"), nullptr);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(session_->State(), SessionState::Play) << "nothing happens before Go";
    EXPECT_FLOAT_EQ(level->timeLeft, 10.0f) << "the time stands while stopped";

    session_->OnGo();
    EXPECT_TRUE(session_->IsRunning());
    PhysicsLevelScore::bonusTotal = 120;
    std::vector<int> states;
    float counted = 0.0f;
    for (int i = 0; i < 120 && states.size() < 4; ++i) {
        Frame();
        if (states.empty() || states.back() != session_->State()) states.push_back(session_->State());
        counted = std::max(counted, session_->shownScore);
    }
    EXPECT_EQ(states, (std::vector<int>{SessionState::Play, SessionState::CountUp, SessionState::Wait,
                                        SessionState::Play}));
    EXPECT_FLOAT_EQ(counted, 120.0f) << "counted up to the bonus";
    EXPECT_LT(level->timeLeft, 10.0f);
    EXPECT_GT(session_->recording.BodyFrameCount(), 0) << "every third frame of the run";
}

TEST_F(SessionTest, AFailedRunRewindsToTheLayoutOfGo)
{
    // No goal at all: the first running frame decides, as a failure.
    Level("Data/Test/empty.xml", {LevelBody("floor", {0, -10}, false)});
    Start();
    b2Body* placed = Box({120, 200}, {15, 15});
    placed->name = "placed";
    placed->saved = 1;
    const b2Vec2 at = placed->position;
    session_->OnGo();
    // Fewer frames than the decision's wait: the run still lasts.
    static_assert(10 * kFrame < kDecisionWait);
    for (int i = 0; i < 10; ++i) Frame();
    ASSERT_NE(FindBodyByName("placed"), nullptr) << "the run lasts through the decision's wait";
    EXPECT_LT(FindBodyByName("placed")->position.y, at.y) << "it fell while the run lasted";
    // The rest of the wait, then the rewind's frame.
    static_assert(kDecisionWait < 60 * kFrame);
    for (int i = 0; i < 60 && session_->IsRunning(); ++i) Frame();
    EXPECT_FALSE(session_->IsRunning()) << "restarted after the rewind";
    EXPECT_EQ(session_->State(), SessionState::Play);
    b2Body* back = FindBodyByName("placed");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->position, at) << "where it was at Go";

    // Stop during a run rewinds as well; Refresh brings the level's own scene, without the placed body.
    session_->OnGo();
    Frame();
    session_->OnStop();
    EXPECT_EQ(session_->State(), SessionState::Rewind);
    EXPECT_EQ(FindBodyByName("placed"), nullptr) << "the world is cleared for the rewind";
    Frame();
    ASSERT_NE(FindBodyByName("placed"), nullptr);
    EXPECT_EQ(FindBodyByName("placed")->position, at);
    session_->OnRefresh();
    EXPECT_EQ(FindBodyByName("placed"), nullptr);
    EXPECT_NE(FindBodyByName("floor"), nullptr);
}

// A level won by a ball falling into the floor's circle.
std::vector<TBodyDesc> FallingBallLevel(const char* ball = "ball")
{
    return {LevelBody("floor", {0, -10}, false, {Event(BodyEventType::Receiver, 60, 30)}),
            LevelBody(ball, {0, 300}, true, {Event(BodyEventType::Initiator)})};
}

// What the level end was handed when it opened.
struct LevelEndCard {
    int scores = -1, bonus = -1;
};
LevelEndCard g_card;

TEST_F(SessionTest, OnlyTheWinningRunsBonusesReachTheLevelEnd)
{
    LevelDialogHooks hooks;
    hooks.setLevelEndResults = [](CBaseGui*, int scores, int bonus, float) { g_card = {scores, bonus}; };
    InstallLevelDialogHooks(hooks);
    g_card = {};
    vfs_.Add("Data/Test/layout.res", "");
    vfs_.Add("Data/Test/layout.xml", "<gui name=\"level\"><Resources>Data/Test/layout.res</Resources><pos/><ctrls>"
                                     "<ctrl><type>Dialog</type><name>exit_splash</name></ctrl></ctrls></gui>");
    ASSERT_TRUE(GuiManager::LoadTopLayout(0, "Data/Test/layout.xml"));
    Level("Data/Test/fall.xml", FallingBallLevel());
    Start();
    // Two runs stopped after a switch paid its bonus, then the run that wins pays it once more.
    for (int run = 0; run < 2; ++run) {
        session_->OnGo();
        Frame();
        PhysicsLevelScore::AddBonus(LevelBonusKind::Switch, nullptr);
        session_->OnStop();
        for (int i = 0; i < 30 && session_->State() == SessionState::Rewind; ++i) Frame();
        ASSERT_EQ(session_->State(), SessionState::Play);
    }
    session_->OnGo();
    Frame();
    PhysicsLevelScore::AddBonus(LevelBonusKind::Switch, nullptr);
    for (int i = 0; i < 200 && g_card.bonus < 0; ++i) Frame();
    InstallLevelDialogHooks(LevelDialogHooks());
    GuiManager::ResetForTesting();
    EXPECT_EQ(g_card.scores, 100) << "the first level's base score";
    EXPECT_EQ(g_card.bonus, 400) << "one switch of the winning run, none of the stopped ones";
}

// The level's pictures are the physics scene's: leaving the scene gives them back and leaves the scene
// background holding none of them.
TEST_F(SessionTest, LeavingTheSceneFreesTheLevelsPicturesAndItsBackground)
{
    // The level's resource script and picture are read from the test's files, as the game reads its data.
    RouteResourcesThroughVfs(true);
    vfs_.Add("Data/Test/back.png", SolidPng(64, 48, 0xFF806040));
    vfs_.Add("Data/Test/level.res", "Texture tex_back { filename = \"Data/Test/back.png\" }\n"
                                    "Sprite spt_back { texture = tex_back rect = 0, 0, 64, 48 }\n");
    PhysicsLevelEntry* level = Level("Data/Test/fall.xml", FallingBallLevel());
    level->resourceScript = "Data/Test/level.res";
    level->backgroundSpriteName = "spt_back";
    const auto pictures = [] {
        return CountedMemory(MemoryOwner::Pictures).bytes + CountedMemory(MemoryOwner::Textures).bytes;
    };
    const int64_t before = pictures();
    const int64_t spritesBefore = CountedMemory(MemoryOwner::Sprites).objects;
    Start();
    ASSERT_EQ(CurrentPhysicsLevel, level);
    ASSERT_NE(level->GetBackgroundSprite(), nullptr);
    EXPECT_EQ(SceneBackground::GetBackSprite(), level->GetBackgroundSprite());
    EXPECT_GE(pictures() - before, 64 * 48 * 4);
    // The scene's release, as the real start-up installs it.
    InstallPhysicsScene();
    GetPhysicsSceneHooks().endLevel();
    ResetPhysicsSceneHooks();
    ResetShellServices();
    EXPECT_EQ(CurrentPhysicsLevel, nullptr);
    EXPECT_EQ(level->Resources(), nullptr);
    EXPECT_EQ(SceneBackground::GetBackSprite(), nullptr);
    EXPECT_EQ(pictures(), before);
    EXPECT_EQ(CountedMemory(MemoryOwner::Sprites).objects, spritesBefore);
    CreatePhysicsWorld();  // the fixture's, which the release destroyed
    RouteResourcesThroughVfs(false);
}

TEST_F(SessionTest, ALostRunIsToldToThePlayerWhileItsLayoutComesBack)
{
    vfs_.Add("Data/Test/layout.res", "");
    vfs_.Add("Data/Test/layout.xml", "<gui name=\"level\"><Resources>Data/Test/layout.res</Resources><pos/><ctrls>"
                                     "<ctrl><type>Text</type><name>notice_text</name><visible>0</visible></ctrl>"
                                     "</ctrls></gui>");
    ASSERT_TRUE(GuiManager::LoadTopLayout(0, "Data/Test/layout.xml"));
    auto* text = dynamic_cast<CText*>(FindGuiControl(0, kNoticeControl));
    ASSERT_NE(text, nullptr);
    struct Case {
        const char* what;
        std::vector<TBodyDesc> bodies;
        const char* told;
    };
    // Without goals the first running frame decides a failure; a ball resting far from its circle runs out of time.
    const Case cases[] = {
        {"failed", {LevelBody("floor", {0, -10}, false)}, kRunLostText},
        {"out of time",
         {LevelBody("floor", {0, -10}, false, {Event(BodyEventType::Receiver, 20, 0)}),
          LevelBody("ball", {250, 30}, true, {Event(BodyEventType::Initiator)})},
         kTimeOutText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsLevelList::Clear();
        Level((std::string("Data/Test/") + c.what + ".xml").c_str(), c.bodies, 1.5f);
        Start();
        EXPECT_FALSE(text->IsVisible());
        session_->OnGo();
        for (int i = 0; i < 200 && session_->State() != SessionState::Rewind; ++i) Frame();
        ASSERT_EQ(session_->State(), SessionState::Rewind);
        EXPECT_TRUE(text->IsVisible());
        EXPECT_EQ(text->GetText(), std::string(c.told));
        for (int i = 0; i < 60 * kNoticeSeconds + 5; ++i) Frame();
        EXPECT_FALSE(text->IsVisible()) << "for a while only";
        text->SetVisible(false);
    }
    GuiManager::ResetForTesting();
}

// A level whose bodies cannot be built is told to the player and never run: at Go an empty world would be lost.
TEST_F(SessionTest, ALevelWhoseBodiesCannotBeBuiltIsToldAndNeverRun)
{
    vfs_.Add("Data/Test/layout.res", "");
    vfs_.Add("Data/Test/layout.xml", "<gui name=\"level\"><Resources>Data/Test/layout.res</Resources><pos/><ctrls>"
                                     "<ctrl><type>Text</type><name>notice_text</name><visible>0</visible></ctrl>"
                                     "<ctrl><type>Button</type><name>ButtonGo</name></ctrl>"
                                     "</ctrls></gui>");
    ASSERT_TRUE(GuiManager::LoadTopLayout(0, "Data/Test/layout.xml"));
    CBaseGui* go = FindGuiControl(0, "ButtonGo");
    ASSERT_NE(go, nullptr);
    TBodyDesc a = LevelBody("looped a", {0, 100}, false);
    TBodyDesc b = LevelBody("looped b", {50, 100}, false);
    a.save_parrent_id = b.id;
    b.save_parrent_id = a.id;
    PhysicsLevelEntry* looped = Level("Data/Test/looped.xml", {a, b});
    PhysicsLevelEntry* cut = Level("Data/Test/cut.xml", {});
    vfs_.Add("Data/Test/cut.xml", "<Scene><Physics><Worlds><World><Bodies><Body");
    PhysicsLevelEntry* sound = Level("Data/Test/sound.xml", FallingBallLevel());
    std::vector<std::string> traced;
    g_Hge->System_SetTraceSink([&](const char* line) {
        const std::string text(line);
        if (text.rfind("level-refused", 0) == 0 || text.rfind("run-started", 0) == 0) traced.push_back(text);
    });
    Start();
    for (PhysicsLevelEntry* level : {looped, cut}) {
        SCOPED_TRACE(level->name);
        session_->StartPhysicsLevel(level, false, false, false);
        EXPECT_FALSE(go->IsVisible()) << "no Go for it";
        EXPECT_EQ(LevelNoticeText(), kLevelRefusedText);
        session_->OnGo();
        for (int i = 0; i < 200; ++i) Frame();
        EXPECT_FALSE(session_->IsRunning());
        EXPECT_EQ(session_->State(), SessionState::Play) << "never lost";
        EXPECT_EQ(LevelNoticeText(), kLevelRefusedText) << "the word stays while the level does";
        session_->OnRefresh();
        EXPECT_EQ(LevelNoticeText(), kLevelRefusedText);
    }
    // A level that builds gets its Go and loses the word.
    session_->StartPhysicsLevel(sound, false, false, false);
    EXPECT_TRUE(go->IsVisible());
    EXPECT_EQ(LevelNoticeText(), "");
    session_->OnGo();
    EXPECT_TRUE(session_->IsRunning());
    g_Hge->System_SetTraceSink(nullptr);
    // The first level at the start, then each level and its Refresh.
    const std::string loopedLine = "level-refused Data/Test/looped.xml", cutLine = "level-refused Data/Test/cut.xml";
    EXPECT_EQ(traced, (std::vector<std::string>{loopedLine, loopedLine, loopedLine, cutLine, cutLine,
                                               "run-started Data/Test/sound.xml"}));
    GuiManager::ResetForTesting();
}

TEST_F(SessionTest, TheLastLevelsNextStartsTheFirstLevelWithoutTheLastOnesWorld)
{
    Level("Data/Test/first.xml", {LevelBody("first_floor", {0, -10}, false)});
    PhysicsLevelEntry* last = Level("Data/Test/last.xml", FallingBallLevel("last_ball"));
    Start();
    session_->StartPhysicsLevel(last, false, false, false);
    ASSERT_NE(FindBodyByName("last_ball"), nullptr);
    session_->OnGo();
    for (int i = 0; i < 200 && session_->State() != SessionState::Wait; ++i) Frame();
    for (int i = 0; i < 60 && session_->State() == SessionState::Wait; ++i) Frame();
    ASSERT_EQ(CurrentPhysicsLevel, last);
    session_->OnLevelEndClosed(true);
    EXPECT_EQ(CurrentPhysicsLevel, PhysicsLevelList::First());
    EXPECT_NE(FindBodyByName("first_floor"), nullptr);
    EXPECT_EQ(FindBodyByName("last_ball"), nullptr) << "the last level's bodies are gone";
    EXPECT_EQ(FindBodyByName("floor"), nullptr);
}

// The same levels with a player whose files live in a user folder of the test's own.
class SessionProfileTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        ASSERT_TRUE(user_.Make("phys_session"));
        ProfileManager::Startup();
        ASSERT_NE(ProfileManager::GetCurrentProfile(), nullptr);
    }
    void TearDown() override
    {
        SessionTest::TearDown();
        user_.Release();
    }
    static PlayerProfile* Player() { return ProfileManager::GetCurrentProfile(); }
    // Until the level end opens.
    void WinTheRun()
    {
        session_->OnGo();
        for (int i = 0; i < 200 && CurrentPhysicsLevel && session_->State() != SessionState::Wait; ++i) Frame();
        for (int i = 0; i < 60 && session_->State() == SessionState::Wait; ++i) Frame();
    }

    TestUserData user_;
};

TEST_F(SessionProfileTest, AWinIsKeptBeforeItsLevelEndIsClosed)
{
    PhysicsLevelEntry* first = Level("Data/Test/a.xml", FallingBallLevel());
    PhysicsLevelEntry* second = Level("Data/Test/b.xml", {LevelBody("second_floor", {0, -10}, false)});
    Start();
    ASSERT_EQ(CurrentPhysicsLevel, first);
    WinTheRun();
    // The program ends at the level end: the session goes without its Next.
    session_->Release();
    session_.reset();

    PlayerProfile fresh;
    fresh.name = Player()->name;
    ASSERT_TRUE(fresh.LoadProgress()) << "the win wrote the progress";
    EXPECT_EQ(fresh.score, 100) << "the level's points are in the saved total";
    SavedLevel saved;
    ASSERT_TRUE(ReadSavedLevel(&fresh, &saved));
    EXPECT_EQ(saved.entry, second) << "the level save names the level the win leads to";
    ASSERT_TRUE(saved.hasScene);
    ClearPhysicsWorld();
    ASSERT_TRUE(BuildPhysicsScene(saved.scene));
    EXPECT_NE(FindBodyByName("second_floor"), nullptr) << "with that level's own bodies";
    EXPECT_EQ(FindBodyByName("ball"), nullptr);
}

TEST_F(SessionProfileTest, PhysicsPointsReachTheSavedTotalAndTheRankOnce)
{
    Level("Data/Test/a.xml", FallingBallLevel());
    Level("Data/Test/b.xml", FallingBallLevel());
    Start();
    WinTheRun();
    EXPECT_EQ(Player()->score, 100);
    // Going on adds nothing more: the points were the player's at the win.
    session_->OnLevelEndClosed(true);
    EXPECT_EQ(Player()->score, 100);
    WinTheRun();
    session_->OnLevelEndClosed(true);
    EXPECT_EQ(Player()->score, 100 + 400);
    EXPECT_EQ(Player()->progress.total_score, 500);
    // What the main menu and the records read at the next start.
    ASSERT_TRUE(Player()->LoadProgress());
    EXPECT_EQ(Player()->score, 500);
    EXPECT_FALSE(Player()->progress.StoryStarted()) << "still new to the story";
}

TEST_F(SessionProfileTest, ARefusedLevelIsSavedWithoutItsEmptyWorldAndResumesFromItsOwnScene)
{
    PhysicsLevelEntry* level = Level("Data/Test/a.xml", FallingBallLevel());
    const std::string whole = SceneText(FallingBallLevel());
    vfs_.Add("Data/Test/a.xml", whole.substr(0, whole.size() / 2));
    Start();
    ASSERT_EQ(CurrentPhysicsLevel, level);
    EXPECT_EQ(FindBodyByName("ball"), nullptr);
    session_->Release();
    session_.reset();
    SavedLevel saved;
    ASSERT_TRUE(ReadSavedLevel(Player(), &saved));
    EXPECT_EQ(saved.entry, level) << "the player stays at the level";
    EXPECT_FALSE(saved.hasScene) << "not the empty world";
    EXPECT_FALSE(std::filesystem::exists(LevelSaveFilePath(Player()->name) + kDamagedFileSuffix));

    // Mended data: the level resumed plays its own scene.
    vfs_.Add("Data/Test/a.xml", whole);
    Start();
    EXPECT_EQ(CurrentPhysicsLevel, level);
    EXPECT_NE(FindBodyByName("ball"), nullptr);
    EXPECT_NE(FindBodyByName("floor"), nullptr);
}

TEST_F(SessionProfileTest, ALevelSavedUnderAnotherViewResumesOnTheSceneOwnScreen)
{
    // A save written while the camera stood elsewhere (before the scene kept it on one screen) records that view;
    // the resumed level is drawn on the screen the scene set, not where the save's view was.
    PhysicsLevelEntry* level = Level("Data/Test/a.xml", FallingBallLevel());
    TB2Scene saved;
    saved.Space.origin.Set(700.0f, -2000.0f);
    saved.Space.scale = 2.5f;
    saved.Space.sky_part = 0.4f;
    saved.Physics.Worlds.resize(1);
    saved.Physics.Worlds[0].Bodies = FallingBallLevel("saved ball");
    char* text = nullptr;
    int length = 0;
    ASSERT_TRUE(PhysicsSceneToBuffer(saved, &text, &length));
    const std::string bytes(text, static_cast<size_t>(length));
    delete[] text;
    ASSERT_TRUE(WriteLevelSaveFile(*Player(), &level->name, bytes));
    const float cameraX = ViewTransform::cameraX, cameraY = ViewTransform::cameraY;
    const float zoom = ViewTransform::zoom, sky = ViewTransform::groundFraction;
    Start();
    ASSERT_EQ(CurrentPhysicsLevel, level);
    ASSERT_NE(FindBodyByName("saved ball"), nullptr) << "the saved arrangement resumed";
    EXPECT_EQ(ViewTransform::cameraX, cameraX);
    EXPECT_EQ(ViewTransform::cameraY, cameraY);
    EXPECT_EQ(ViewTransform::zoom, zoom);
    EXPECT_EQ(ViewTransform::groundFraction, sky);
}

TEST_F(SessionTest, ALevelSaveItsLevelCannotBeBuiltFromIsKeptAsideAndTheLevelStartsAfresh)
{
    TestUserData user;
    ASSERT_TRUE(user.Make("level_save"));
    ProfileManager::Startup();
    PlayerProfile* player = ProfileManager::GetCurrentProfile();
    ASSERT_NE(player, nullptr);
    PhysicsLevelEntry* level = Level("Data/Test/fall.xml", {LevelBody("floor", {0, -10}, false),
                                                            LevelBody("ball", {0, 300}, true)});
    // Saved with two bodies whose parent links lead to each other.
    TBodyDesc a = LevelBody("looped a", {0, 100}, false);
    TBodyDesc b = LevelBody("looped b", {50, 100}, false);
    a.save_parrent_id = b.id;
    b.save_parrent_id = a.id;
    ASSERT_TRUE(WriteLevelSaveFile(*player, &level->name, SceneText({a, b})));
    const std::string path = LevelSaveFilePath(player->name);
    std::ifstream in(path, std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    std::vector<std::string> log;
    g_Hge->System_SetLogSink([&log](const char* line) { log.emplace_back(line); });
    Start();
    g_Hge->System_SetLogSink(nullptr);
    EXPECT_EQ(CurrentPhysicsLevel, level) << "the level saved";
    EXPECT_NE(FindBodyByName("floor"), nullptr) << "from its own scene";
    EXPECT_EQ(FindBodyByName("looped a"), nullptr);
    std::ifstream kept(path + kDamagedFileSuffix, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()), saved);
    const bool said = std::any_of(log.begin(), log.end(), [&](const std::string& line) {
        return line.find("Level save " + path) == 0 && line.find("lead back to it") != std::string::npos &&
               line.find("kept as") != std::string::npos;
    });
    EXPECT_TRUE(said) << (log.empty() ? "" : log.back());
    session_.reset();
    ProfileManager::ResetForTesting();
}

TEST_F(SessionTest, TheTimeOutDecidesWithTheLatestTest)
{
    // A kept body: never decided while it lives, a success when the time runs out.
    PhysicsLevelEntry* level =
        Level("Data/Test/keep.xml", {LevelBody("floor", {0, -10}, false, {Event(BodyEventType::Saveguard)})}, 1.5f);
    Start();
    session_->OnGo();
    int frames = 0;
    while (session_->IsRunning() && session_->State() == SessionState::Play && frames < 200) {
        Frame();
        ++frames;
        if (level->timeLeft <= 0.0f) break;
    }
    // 0.9 seconds left already counts as none.
    EXPECT_NEAR(frames * kFrame, 0.5f, 2 * kFrame);
    EXPECT_FLOAT_EQ(level->timeLeft, 0.0f);
    EXPECT_TRUE(session_->success);
    EXPECT_EQ(session_->State(), SessionState::Play) << "the level end, not a rewind";
}

TEST(GlobalMapStageTest, PartsStartEveryFifthOfThePlainLevels)
{
    struct Case {
        int index, plain;
        bool force;
        int stage;
        bool reached;
    };
    const Case cases[] = {
        {0, 10, false, 0, true},  {2, 10, false, 1, true},  {8, 10, false, 4, true},  {3, 10, false, -1, false},
        {3, 10, true, 1, false},  {9, 10, true, 4, false},  {5, 6, false, -1, false}, {5, 6, true, 5, false},
        {0, 3, false, 0, true},   {2, 3, false, -1, false}, {2, 3, true, 2, false},   {7, 3, true, 4, false},
        {-1, 10, true, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " of " + std::to_string(c.plain));
        bool reached = true;
        EXPECT_EQ(GlobalMapStage(c.index, c.plain, c.force, &reached), c.stage);
        EXPECT_EQ(reached, c.reached);
    }
}
