/*
 * Runs a mini-game inside the headless engine and builds the descriptions, pictures, HUD and saved
 * states its tests need. A test prepares files in memory, starts the game on a record, then runs
 * short bursts of frames with scripted input and checks the state between them. The engine's frame
 * and render callbacks take no arguments, so the game, backdrop and frame limits of a run are
 * shared with them through file-level variables. Those keep pointing at the last game after a run,
 * so they have to be cleared before anything draws or updates once it is gone.
 */
#include "MiniGameTestUtil.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "AnimationManager.h"
#include "EngineGlobal.h"
#include "GameFlowGlobals.h"
#include "GuiEventRegistry.h"
#include "GuiLayout.h"
#include "GuiManager.h"
#include "HiddenObjectWorld.h"
#include "MiniGameStateFormat.h"
#include "ProfileManager.h"
#include "ScoreAccumulator.h"
#include "ScoreCounter.h"
#include "SoundManager.h"
#include "SpriteDrawQueue.h"
#include "hgeSprite.h"

namespace {

// Not owned: the game usually lives on the test's stack.
CBaseGame* g_game = nullptr;
hgeSprite* g_backdrop = nullptr;
int g_base = 0;
int g_count = 0;

// Returning true ends the engine's loop. The engine's frame number runs on from one run to the
// next, so the limit is measured from the base: with base 40 and count 5, frames up to 45 update
// and frame 46 stops.
bool GameFrame()
{
    if (g_Hge->System_GetFrame() - g_base > g_count) return true;
    const float dt = g_Hge->Timer_GetDelta();
    GuiManager::Update(dt);
    if (g_game) g_game->Update(dt);
    HiddenObjectWorld::Instance().Update(dt);
    return false;
}

bool GameRender()
{
    g_Hge->Gfx_BeginScene();
    g_Hge->Gfx_Clear(0xFF000000);
    if (g_backdrop) g_backdrop->Render(0, 0);
    // As the game flow draws a game: its back pass under the world's objects, its overlay over them.
    if (g_game) g_game->RenderBack();
    // World objects wait in the queue until this call, so its place between the two passes decides
    // what they cover.
    SpriteDrawQueue::Flush();
    if (g_game) g_game->Render();
    if (g_game) g_game->RenderOverlay();
    GuiManager::RenderControls();
    GuiManager::RenderDialogs();
    g_Hge->Gfx_EndScene();
    return false;
}

}  // namespace

std::string FieldXml(int width, int height, int segments, float x, float y)
{
    std::ostringstream out;
    out << "<field_data><width>" << width << "</width><height>" << height << "</height><segments>" << segments
        << "</segments><position><x>" << x << "</x><y>" << y << "</y></position></field_data>";
    return out.str();
}

std::string PuzzleXml(int width, int height, int segments, float x, float y, const std::string& inactive,
                      const std::string& active, const std::string& over)
{
    return "<Puzzle>" + FieldXml(width, height, segments, x, y) + "<inactive_image>" + inactive +
           "</inactive_image><active_image>" + active + "</active_image><over_image>" + over +
           "</over_image></Puzzle>";
}

// The size attribute comes from the list itself, so the two cannot disagree; an empty list gives
// size 0. Items go in unescaped, which lets them hold elements of their own.
std::string ListXml(const char* tag, const char* itemTag, const std::vector<std::string>& items)
{
    std::string out = "<" + std::string(tag) + " size=\"" + std::to_string(items.size()) + "\">";
    for (const std::string& item : items) out += "<" + std::string(itemTag) + ">" + item + "</" + itemTag + ">";
    return out + "</" + tag + ">";
}

// Steps of 40 keep neighbouring cells well apart: red 0xA0 at column 2, row 1 gives green 100 and
// blue 60, so 0xFFA0643C. The mask wraps from column 6 on (260 becomes 4), but values repeat only
// after 32 columns or rows.
uint32_t CellColour(int red, int col, int row)
{
    return 0xFF000000u | static_cast<uint32_t>(red & 0xFF) << 16 | static_cast<uint32_t>((col * 40 + 20) & 0xFF) << 8 |
           static_cast<uint32_t>((row * 40 + 20) & 0xFF);
}

// The score counter and current game are globals that outlive a test, so they are reset here as
// well as at the end.
void MiniGameTest::SetUp()
{
    WorldTest::SetUp();
    log_.clear();
    g_Hge->System_SetLogSink([this](const char* line) { log_.emplace_back(line); });
    ProfileManager::SetCurrentProfileForTesting(&profile_);
    SetTestProfile(true);
    ScoreCounter = TScoreCounter();
    InstallScoreAccumulator();
    CurrentGame = nullptr;
    record_ = TGame();
}

// Undone before the fixture's members go, since the engine and managers hold pointers to them. The
// sound manager shuts down while its device still exists, and only if UseSounds made one.
void MiniGameTest::TearDown()
{
    ForgetGameFrames();
    CurrentGame = nullptr;
    if (sound_) {
        SoundManager::Shutdown();
        sound_.reset();
    }
    InstallAddScore(nullptr);
    ScoreCounter = TScoreCounter();
    ProfileManager::SetCurrentProfileForTesting(nullptr);
    g_Hge->System_SetLogSink(nullptr);
    WorldTest::TearDown();
}

// Each file names the next by path, the layout the menu and the menu the list item, so all three
// are in place before the load.
void MiniGameTest::LoadHud(const std::string& extraCtrls)
{
    vfs_.Add("Data/Test/list_item.xml", LayoutFile(Ctrl("<type>Text</type><name>item_text</name>")));
    vfs_.Add("Data/Test/menu.xml",
             LayoutFile(Ctrl("<type>Text</type><name>remaining_obj</name>") +
                        Ctrl("<type>ListBox</type><name>list_game</name><ext_path>Data/Test/list_item.xml</ext_path>") +
                        Ctrl("<type>Text</type><name>place_desc</name>")));
    // Loaded as the hidden-object scene loads its layout, which becomes the current one.
    vfs_.Add(GuiLayoutFile(kLayoutHiding),
             LayoutFile(Ctrl("<type>BackGround</type><name>right_menu</name><ext_path>Data/Test/menu.xml</ext_path>") +
                        extraCtrls));
    ASSERT_TRUE(LoadGuiLayout(kLayoutHiding));
    ASSERT_EQ(GuiManager::GetCurrentLayout(), kLayoutHiding);
}

void MiniGameTest::AddCellPicture(const std::string& name, int width, int height, int side, int red)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    // Whole-number division finds the cell: with a side of 50, x = 120 is in column 2.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * width + x] = CellColour(red, x / side, y / side);
    AddPictureSprite(name, pixels, width, height);
}

void MiniGameTest::AddPuzzlePictures(int width, int height, int side)
{
    AddCellPicture("pz_away", width, height, side, kAwayRed);
    AddCellPicture("pz_home", width, height, side, kHomeRed);
    AddCellPicture("pz_over", width, height, side, kOverRed);
}

bool MiniGameTest::StartGame(CBaseGame& game, const std::string& path, const std::vector<std::string>& params,
                             GameResult* saved)
{
    record_.path = path;
    record_.game_params = params;
    game.params = params;
    game.descriptionText = record_.game_desc;
    game.timeBudget = kTimeBudget;
    game.SetDescription(&record_);
    // Zeroed before the restore, so that a saved score is added to nothing else.
    ScoreCounter.total = 0;
    bool ok = false;
    if (saved) {
        saved->spare_text = path;
        ok = game.Restore(*saved, false);
        if (ok) AddScore(saved->score, true);
    }
    // A refused state falls back to a fresh game. Init below runs even if this fails too, which
    // lets tests run frames on a refused game.
    if (!ok) ok = game.Load(record_);
    game.Init();
    CurrentGame = &game;
    return ok;
}

void MiniGameTest::RunGame(CBaseGame& game, int frames, const std::vector<ScriptedInput>& script)
{
    // Taken anew for each run, so a null backdrop also removes the one drawn before.
    g_backdrop = backdrop_;
    RunGameFrames(game, frames, script);
}

void ForgetGameFrames()
{
    g_game = nullptr;
    g_backdrop = nullptr;
}

void RunGameFrames(CBaseGame& game, int frames, const std::vector<ScriptedInput>& script)
{
    g_game = &game;
    g_base = g_Hge->System_GetFrame();
    g_count = frames;
    std::vector<ScriptedInput> shifted = script;
    // Scripts count from the start of their run while the engine counts on, so with base 40 an
    // event at frame 1 moves to 41.
    for (ScriptedInput& e : shifted) e.frame += g_base;
    g_Hge->Input_Script(shifted);
    g_Hge->System_SetState(HGE_FRAMEFUNC, GameFrame);
    g_Hge->System_SetState(HGE_RENDERFUNC, GameRender);
    // Does not return until GameFrame ends the loop.
    ASSERT_TRUE(g_Hge->System_Start());
}

void MiniGameTest::ClickGame(CBaseGame& game, float x, float y)
{
    RunGame(game, 5, ClickAt(1, x, y));
}

namespace {

// Looks up the current game at the click, so one wiring serves games started later; with none, the
// click is dropped.
void OnTemplateButton(void* /*source*/, void* /*listener*/)
{
    if (CurrentGame) CurrentGame->OnTemplateButton();
}

}  // namespace

void MiniGameTest::WireTemplateButton()
{
    // The button exists only if LoadHud was given it among the extra entries; otherwise nothing is
    // wired.
    if (CBaseGui* button = FindGuiControl(kLayoutHiding, "template_btn"))
        GuiEventRegistry::Subscribe(kControlEventChannel, kGuiClick, button, this, OnTemplateButton);
}

void MiniGameTest::UseSounds(const std::vector<std::string>& more)
{
    sound_ = std::make_unique<RecordingSoundDevice>();
    std::string items = "<Item><Name>mini_games_operations</Name><Value>Sounds/op.wav</Value></Item>";
    for (const std::string& name : more) items += "<Item><Name>" + name + "</Name><Value>Sounds/op.wav</Value></Item>";
    // The settings and the sound file must exist before Init, which reads them.
    vfs_.Add(kSoundSettingsPath, "<Settings>" + items + "</Settings>");
    vfs_.Add("Sounds/op.wav", "RIFF a recorded sound");
    SoundManager::Init();
}

// Three channels mean two plays, none means 0. An unknown sound, or no UseSounds, gives -1, so a
// misspelt name does not pass for silence.
int MiniGameTest::Plays(const char* sound) const
{
    const SoundId id = SoundManager::GetSoundId(sound);
    if (id < 0 || !sound_) return -1;
    // The sound's own paused channel carries its fades; every play opens a channel of its own.
    const int channels = static_cast<int>(sound_->ChannelsOf(id).size());
    return channels > 0 ? channels - 1 : 0;
}

bool MiniGameTest::LogHas(const std::string& text) const
{
    for (const std::string& line : log_)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// Only the state text is filled in; StartGame adds the description path. The map's keys allow one
// piece a cell.
GameResult FieldState(const std::map<CellKey, int>& layout)
{
    TMiniGameFieldState state;
    for (const auto& [cell, piece] : layout) state.push_back({cell.first, cell.second, piece});
    GameResult result;
    WriteMiniGameState(state, &result.game_state);
    return result;
}

hgeVector CellCentre(CellKey cell, const TMiniGameField& field)
{
    TMiniGameGrid grid;
    FieldGrid(field, &grid);
    // Halving as a float keeps odd sides exact: a side of 45 adds 22.5 to the corner.
    return CellCorner(cell, field) + hgeVector(grid.side / 2.0f, grid.side / 2.0f);
}
