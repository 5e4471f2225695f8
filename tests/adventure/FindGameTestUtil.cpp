/*
 * Builds a complete find game on in-memory fixture files and drives it frame by frame, so that
 * tests can read back its rows, trace lines, scores and sound plays. SetUp fills the virtual file
 * system, then loads sounds, texts, profile, world, layout and finally the game record. StartGame
 * turns that record into a running game, Run and ClickAll push scripted input through it, and the
 * query methods look at the outcome. Trace lines and scores gather in file-level vectors that
 * SetUp empties, since the hooks feeding them carry no fixture pointer. TearDown ends the game
 * before it takes down the services.
 */
#include "FindGameTestUtil.h"

#include <filesystem>

#include "AchievementList.h"
#include "CBaseListBox.h"
#include "CBaseScene.h"
#include "EngineGlobal.h"
#include "FlyToInventory.h"
#include "InventoryStrip.h"
#include "Fixtures.h"
#include "GameFactory.h"
#include "GameFlowGlobals.h"
#include "AdventureGameMakers.h"
#include "GuiLayout.h"
#include "GuiManager.h"
#include "ParticleRegistry.h"
#include "ProfileManager.h"
#include "ScoreAccumulator.h"
#include "SoundManager.h"
#include "SceneBackground.h"
#include "SceneManager.h"
#include "SpriteDrawQueue.h"
#include "StripControls.h"
#include "TranslationTable.h"
#include "XmlDocument.h"
#include "hgeSprite.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> g_traces;

class WorldScene : public CBaseScene {
public:
    bool Init(const char*) override { return true; }
    void RenderBack() override { SpriteDrawQueue::Flush(); }
};

std::unique_ptr<CBaseScene> MakeWorldScene(int)
{
    return std::make_unique<WorldScene>();
}
std::vector<std::pair<int, bool>> g_added;

// Stands in for the score function while a test runs. It notes the request and returns the points
// unchanged, so no bonus or limit alters what the game gets back.
int RecordAddScore(int points, bool force)
{
    g_added.emplace_back(points, force);
    return points;
}

// The sheet of objects.res, drawn here so that what each sprite holds is plain.
std::vector<uint32_t> Sheet()
{
    constexpr int kWidth = 160, kHeight = 80;
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight, 0x00000000);
    // The index is computed directly from the coordinates, so a rectangle must lie wholly inside
    // the 160 by 80 sheet.
    auto fill = [&](int x0, int y0, int w, int h, uint32_t colour) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) pixels[static_cast<size_t>(y) * kWidth + x] = colour;
    };
    fill(0, 0, 40, 40, 0xFFFFD000);    // key
    fill(0, 40, 20, 20, 0xFFFF8000);   // coin
    fill(20, 40, 20, 20, 0xFF00FFFF);  // gem
    fill(40, 0, 80, 80, 0xFFFF00FF);   // ring
    // Has to come after the ring's own fill, which would otherwise cover it. The ring spans x 40
    // to 119 and y 0 to 79; clearing x 60 to 99 and y 20 to 59 leaves a band 20 pixels wide on
    // each side.
    fill(60, 20, 40, 40, 0x00000000);  // its clear middle
    fill(120, 0, 40, 60, 0xFF0000FF);  // vase
    return pixels;
}

}  // namespace

void FindGameTest::SetUp()
{
    WorldTest::SetUp();
    UseSampleServices();
    g_traces.clear();
    g_added.clear();
    g_Hge->System_SetTraceSink([](const char* line) { g_traces.emplace_back(line); });
    InstallAddScore(RecordAddScore);
    // The random choices of the list come out the same whichever tests ran before.
    g_Hge->Random_Seed(1);

    // Every fixture file under the same name below Data/Test/find/.
    const fs::path fixtures = fs::path(GAME_SOURCE_DIR) / "tests/fixtures/findgame";
    for (const auto& entry : fs::recursive_directory_iterator(fixtures)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = fs::relative(entry.path(), fixtures).generic_string();
        // The path relative to the fixture folder becomes the served name, so findgame/game.xml is
        // found as Data/Test/find/game.xml, the path the record is loaded from below.
        vfs_.Add(kFixtureFolder + relative, ReadFixture("findgame/" + relative));
    }
    vfs_.Add("Data/Test/find/sheet.png", PngBytes(Sheet(), 160, 80));
    vfs_.Add("Data/Test/find/panel.png", PngBytes(std::vector<uint32_t>(64, 0xFF303848), 8, 8));

    vfs_.Add(ParticleRegistry::kScriptPath, ReadFixture("findgame/particles.res"));
    // The registry outlives a single test, so its content is released before this fixture's script
    // is loaded.
    ParticleRegistry::Release();
    ParticleRegistry::LoadParticleEffects();
    sound_ = std::make_unique<RecordingSoundDevice>();
    vfs_.Add(kSoundSettingsPath, ReadFixture("findgame/SettingsSounds.xml"));
    vfs_.Add("Sounds/find.wav", "RIFF a find");
    SoundManager::Init();
    ASSERT_TRUE(TranslationTable::Load("Data/Test/find/Translate.xml"));
    ASSERT_TRUE(AchievementList::Instance().LoadAchievements("Data/Test/find/achievements.xml"));

    ASSERT_TRUE(user_.Make("find_game"));
    ProfileManager::Startup();
    ASSERT_NE(ProfileManager::GetCurrentProfile(), nullptr);

    World().SwitchLocation("Data/Test/find/Objects.xml", "Data/Test/find/objects.res");
    ASSERT_NE(World().GetDescription("ring"), nullptr);
    ASSERT_TRUE(World().LoadGlobalObjects("Data/Test/find/global_objects.xml"));
    RegisterStripControls();
    // The layout must be served under its expected file name before LoadGuiLayout asks for it.
    vfs_.Add(GuiLayoutFile(kLayoutHiding), ReadFixture("findgame/hud.xml"));
    ASSERT_TRUE(LoadGuiLayout(kLayoutHiding));
    ASSERT_TRUE(LoadXmlDocument(kRecordPath, "Game", &record_));
    InstallAdventureGameMakers();
}

void FindGameTest::TearDown()
{
    // The game goes first, while the world, sounds and texts it was started with still exist.
    EndGame();
    SceneManager::ReleaseScene();
    SceneManager::SetSceneFactory(nullptr);
    SceneBackground::Reset();
    ClearFlyToInventoryEffects();
    InstallInventoryStripOperations(InventoryStripOperations());
    ResetGameMakers();
    // StartGame stored a pointer to record_ here. The record dies with the fixture, so the pointer
    // must not outlast the test.
    CurrentGameRecords = FlowGameRecords();
    PausedFlag = false;
    FreePlayMode = false;
    SoundManager::Shutdown();
    sound_.reset();
    AchievementList::Instance().Release();
    TranslationTable::Clear();
    InstallAddScore(nullptr);
    g_Hge->System_SetTraceSink(nullptr);
    user_.Release();
    WorldTest::TearDown();
}

CFindObject* FindGameTest::StartGame(int timeBudget, const GameResult* saved)
{
    EndGame();
    CBaseGame* made = CreateGame(record_.game_type);
    // A game of another kind fails the cast and leaves game_ empty, so the raw pointer still has
    // to be deleted in the branch below.
    game_.reset(dynamic_cast<CFindObject*>(made));
    if (!game_) {
        delete made;
        ADD_FAILURE() << "no find game for kind " << record_.game_type;
        return nullptr;
    }
    CFindObject& game = *game_;
    game.SetDescription(&record_);
    game.params = record_.game_params;
    game.subGames = record_.subgames;
    game.timeBudget = timeBudget;
    game.levelTime = static_cast<float>(record_.level_time);
    game.descriptionText = record_.game_desc_local;
    game.isSubGame = record_.sub_game ? 1 : 0;
    CurrentGameRecords.started = &record_;
    // A resumed game takes what its result kept.
    if (saved) {
        game.foundCounts = saved->found_counts;
        game.attentiveness = saved->attentiveness;
        game.awardedHere = saved->awarded_achievements;
    }
    // Restore runs only after Load has succeeded, because it puts the saved result onto a loaded
    // scene. The counts copied above are already in place by then.
    const bool placed = saved ? game.Load(record_) && game.Restore(*saved, false) : game.Load(record_);
    EXPECT_TRUE(placed) << "the scene";
    // Set before Init, so that code reached from Init already sees this game as the current one.
    CurrentGame = &game;
    EXPECT_TRUE(game.Init());
    game.promtScopeBlock = "block";
    game.promtScopeSubLocation = 0;
    game.promtScopeGame = 0;
    return &game;
}

void FindGameTest::EndGame()
{
    // Cleared before the game is destroyed, so the global never points at a dead object. A current
    // game that is not this fixture's own is left alone.
    if (CurrentGame == game_.get()) CurrentGame = nullptr;
    game_.reset();
}

void FindGameTest::Run(int frames, const std::vector<ScriptedInput>& script)
{
    // The world is updated before the game with the same time step, so the game sees this frame's
    // object state. Both callbacks tolerate a missing game, which lets a test run frames after
    // EndGame.
    RunGuiFrames(
        frames, script,
        [&](int) {
            const float dt = g_Hge->Timer_GetDelta();
            World().Update(dt);
            if (game_) game_->Update(dt);
        },
        [&] {
            SpriteDrawQueue::Flush();
            if (game_) game_->RenderOverlay();
        },
        [&] {
            if (game_) game_->Render();
        });
}

void FindGameTest::RunInSceneOrder(int frames, const std::vector<ScriptedInput>& script)
{
    RunGuiFrames(
        frames, script,
        [&](int) {
            const float dt = g_Hge->Timer_GetDelta();
            World().Update(dt);
            if (game_) game_->Update(dt);
        },
        [&] {
            SceneBackground::Render();
            SpriteDrawQueue::Flush();
            if (game_) game_->Render();
        },
        [&] {
            if (game_) game_->RenderOverlay();
        });
}

void FindGameTest::UseWorldScene()
{
    // The factory must be in place before the request, which is what needs a scene made.
    SceneManager::SetSceneFactory(&MakeWorldScene);
    SceneManager::RequestScene(kSceneHiddenObject, true);
}

void FindGameTest::ClickAll(const std::vector<std::pair<float, float>>& points, int gap)
{
    std::vector<ScriptedInput> script;
    int frame = 1;
    for (const auto& [x, y] : points) {
        for (const ScriptedInput& e : Click(frame, x, y)) script.push_back(e);
        frame += gap;
    }
    // Two points with a gap of 4 click at frames 1 and 5 and leave frame at 9, so 11 frames run.
    // As a click spans three frames, a gap below 3 would make neighbouring clicks overlap.
    Run(frame + 2, script);
}

std::vector<std::string> FindGameTest::Rows() const
{
    std::vector<std::string> rows;
    if (!game_ || !game_->findListBox) return rows;
    for (int i = 0; i < game_->findListBox->GetItemCount(); ++i) rows.push_back(game_->findListBox->GetItem(i)->text);
    return rows;
}

std::vector<std::string> FindGameTest::Traces(const std::string& event) const
{
    std::vector<std::string> details;
    // Only a match at position 0 counts, and the space after the name keeps longer names out: for
    // "find", the line "find key" gives "key" while "finder key" is skipped.
    for (const std::string& line : g_traces)
        if (line.rfind(event + " ", 0) == 0) details.push_back(line.substr(event.size() + 1));
    return details;
}

int FindGameTest::Plays(const char* sound) const
{
    const SoundId id = SoundManager::GetSoundId(sound);
    // An unknown sound gives -1, so a misspelt name cannot pass for a sound that was never played,
    // which gives 0.
    if (id < 0 || !sound_) return -1;
    // The sound's own paused channel carries its fades; every play opens one of its own.
    const int channels = static_cast<int>(sound_->ChannelsOf(id).size());
    return channels > 0 ? channels - 1 : 0;
}

const std::vector<std::pair<int, bool>>& FindGameTest::Added() const
{
    return g_added;
}

PlayerProfile& FindGameTest::Profile() const
{
    return *ProfileManager::GetCurrentProfile();
}

CWorldObject* FindGameTest::PlacedAt(const std::string& name, float x, float y) const
{
    // Compares the object's own position exactly, not a point inside it: the coin clicked at 510,
    // 110 is looked up at 500, 100.
    for (const auto& [index, field] : HiddenObjectWorld::Instance().Fields())
        for (CWorldObject* object : field.objects) {
            const THidingObjectDesc* desc = object->GetDescription();
            const hgeVector at = object->GetPosition();
            if (desc && desc->name == name && at.x == x && at.y == y) return object;
        }
    return nullptr;
}
