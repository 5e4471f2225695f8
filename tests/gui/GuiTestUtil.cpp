/*
 * Drives the GUI through short runs of the headless engine and compares what it draws or holds
 * with references. RunGuiFrames fills the shared g_run, moves the scripted input to the engine's
 * frame count and starts the loop, which calls RunFrame for input and update and RunRender for
 * drawing until the count is spent. The fixtures start the engine and route its resource loading
 * before they run a first frame, and undo their process-wide settings at the end. The profile
 * switch and the recording sound device are also file-wide state, so what a test sees depends on
 * the set-up that ran before it.
 */
#include "GuiTestUtil.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <typeinfo>

#include "AnimationManager.h"
#include "Fixtures.h"
#include "CBackGround.h"
#include "CButton.h"
#include "CCheckBox.h"
#include "CEditField.h"
#include "CRichText.h"
#include "CStatusCheck.h"
#include "CText.h"
#include "CToolTip.h"
#include "CXDialog.h"
#include "CurrentProfile.h"
#include "EngineGlobal.h"
#include "GuiEventRegistry.h"
#include "GuiManager.h"
#include "ImageDecoder.h"
#include "MainResources.h"
#include "ParticleRegistry.h"
#include "PresentTestUtil.h"
#include "RecordingSoundDevice.h"
#include "ShellState.h"
#include "SoundManager.h"
#include "VfsInterface.h"
#include "hgeResourceManager.h"

namespace {

// File-wide because ReadTestProfile takes nothing but the settings to fill; SetTestProfile writes
// both values.
bool g_hasProfile = false;
int g_soundVolume = 80;

// Without a profile it returns false and leaves the settings as they were. One number serves as
// both volumes, so a test cannot tell sound from music by volume.
bool ReadTestProfile(CurrentProfileSettings* settings)
{
    if (!g_hasProfile) return false;
    settings->sound_volume = g_soundVolume;
    settings->music_volume = g_soundVolume;
    return true;
}

// What RunFrame and RunRender need to know about the current run. They are installed as plain
// engine callbacks without arguments, so RunGuiFrames hands them its parameters through g_run.
struct FrameRun {
    int base = 0;
    int count = 0;
    std::function<void(int)> afterUpdate;
    std::function<void()> underControls;
    std::function<void()> overDialogs;
};
FrameRun g_run;

bool RunFrame()
{
    // The engine's frame counter goes on from run to run, so the run's own number is the distance
    // from base: with base 100, engine frame 103 is frame 3.
    const int frame = g_Hge->System_GetFrame() - g_run.base;
    // The engine draws no frame whose frame function ends the loop: the run ends one frame later.
    if (frame > g_run.count) return true;
    // At most one character and one key are taken a frame, and 0 means there was none. Both reach
    // the GUI before Update, so the update already sees their effect.
    if (int c = g_Hge->Input_GetChar()) GuiManager::OnTypedChar(c);
    if (int key = g_Hge->Input_GetKey()) GuiManager::OnKey(key);
    GuiManager::Update(g_Hge->Timer_GetDelta());
    // The hook runs after the update and before the frame is drawn, so a change it makes to a
    // control shows in the same frame.
    if (g_run.afterUpdate) g_run.afterUpdate(frame);
    return false;
}

// The order of the calls is the order of the layers: what is drawn later covers what was drawn
// before. The clear to opaque black gives captures the same ground in each frame.
bool RunRender()
{
    g_Hge->Gfx_BeginScene();
    g_Hge->Gfx_Clear(0xFF000000);
    if (g_run.underControls) g_run.underControls();
    GuiManager::RenderControls();
    GuiManager::RenderDialogs();
    if (g_run.overDialogs) g_run.overDialogs();
    g_Hge->Gfx_EndScene();
    return false;
}

// The class name printed in a listing. The first cast that succeeds wins, so a class derived from
// another one in the list must be tested before its base. A class that matches no cast is listed
// as CBaseGui.
const char* ClassOf(const CBaseGui* c)
{
    if (dynamic_cast<const CToolTip*>(c)) return "CToolTip";
    if (dynamic_cast<const CXDialog*>(c)) return "CXDialog";
    if (dynamic_cast<const CRichText*>(c)) return "CRichText";
    if (dynamic_cast<const CEditField*>(c)) return "CEditField";
    if (dynamic_cast<const CText*>(c)) return "CText";
    if (dynamic_cast<const CCheckBox*>(c)) return "CCheckBox";
    if (dynamic_cast<const CButton*>(c)) return "CButton";
    if (dynamic_cast<const CBackGround*>(c)) return "CBackGround";
    if (dynamic_cast<const CStatusCheck*>(c)) return "CStatusCheck";
    return "CBaseGui";
}

// Writes a layout's controls in their stored order and goes into each child layout right after its
// owner. The text is compared with a stored listing, so a change of format here means writing that
// listing anew.
void DumpControls(const GuiLayout& layout, int depth, std::ostringstream& out)
{
    const std::string indent(static_cast<size_t>(depth) * 2, ' ');
    for (const auto& c : layout.controls) {
        out << indent << ClassOf(c.get()) << " \"" << c->GetName() << "\" id=" << c->GetId() << " type=" << c->GetType()
            << " pos=(" << c->GetX() << "," << c->GetY() << ") size=" << c->GetWidth() << "x" << c->GetHeight()
            << " visible=" << c->IsVisible() << " enabled=" << c->IsEnabled() << " frames=[";
        // One number for each image set, the count of its frames: a set without frames followed by
        // a set with one prints as frames=[0,1].
        for (size_t i = 0; i < c->GetImageSetCount(); ++i)
            out << (i ? "," : "") << c->GetImageSet(static_cast<int>(i))->frames.size();
        out << "]";
        if (!c->GetUniqueName().empty()) out << " unique=" << c->GetUniqueName();
        for (const auto& [key, value] : c->GetParams()) out << " " << key << "=\"" << value << "\"";
        out << "\n";
        if (GuiLayout* child = c->GetChildLayout()) {
            out << indent << "  child \"" << child->name << "\" offset=(" << child->offsetX << "," << child->offsetY
                << ")\n";
            // Two levels deeper, because the "child" line takes the level between. With depth 1
            // the owner is indented by 2 spaces, the "child" line by 4 and the child's controls by
            // 6.
            DumpControls(*child, depth + 2, out);
        }
    }
}

// Exists from SetUpTestSuite to TearDownTestSuite of SampleGuiTest. The volume and count queries
// return -1 while it is null.
std::unique_ptr<RecordingSoundDevice> g_sound;

ScriptedInput InputAt(int frame, ScriptedInput::Kind kind)
{
    ScriptedInput e;
    e.frame = frame;
    e.kind = kind;
    return e;
}

}  // namespace

ScriptedInput MoveAt(int frame, float x, float y)
{
    ScriptedInput e = InputAt(frame, ScriptedInput::Move);
    e.x = x;
    e.y = y;
    return e;
}

// Sets no position, so the mouse has to be moved first, as ClickAt does one frame earlier.
ScriptedInput PressAt(int frame)
{
    ScriptedInput e = InputAt(frame, ScriptedInput::Press);
    e.key = HGEK_LBUTTON;
    return e;
}

ScriptedInput ReleaseAt(int frame)
{
    // Built from the press so that both name the same button.
    ScriptedInput e = PressAt(frame);
    e.kind = ScriptedInput::Release;
    return e;
}

ScriptedInput KeyAt(int frame, int key)
{
    ScriptedInput e = InputAt(frame, ScriptedInput::KeyDown);
    e.key = key;
    return e;
}

ScriptedInput TypeAt(int frame, const std::string& utf8)
{
    ScriptedInput e = InputAt(frame, ScriptedInput::Text);
    e.text = utf8;
    return e;
}

ScriptedInput WheelAt(int frame, int notches)
{
    ScriptedInput e = InputAt(frame, ScriptedInput::Wheel);
    e.wheel = notches;
    return e;
}

// A click takes three frames: ClickAt(5, x, y) moves in frame 5, presses in 6 and releases in 7,
// so the run must last at least 7 frames for the whole click.
std::vector<ScriptedInput> ClickAt(int frame, float x, float y)
{
    return {MoveAt(frame, x, y), PressAt(frame + 1), ReleaseAt(frame + 2)};
}

void RunGuiFrames(int count, const std::vector<ScriptedInput>& script, const std::function<void(int)>& afterUpdate,
                  const std::function<void()>& underControls, const std::function<void()>& overDialogs)
{
    g_run.base = g_Hge->System_GetFrame();
    g_run.count = count;
    g_run.afterUpdate = afterUpdate;
    g_run.underControls = underControls;
    g_run.overDialogs = overDialogs;
    std::vector<ScriptedInput> shifted = script;
    // Scripts count from 1 while the engine's counter runs on: with base 40, an event for frame 1
    // is handed over as frame 41. The shift is done on a copy, so the caller can use the same
    // script again.
    for (ScriptedInput& e : shifted) e.frame += g_run.base;
    g_Hge->Input_Script(shifted);
    g_Hge->System_SetState(HGE_FRAMEFUNC, RunFrame);
    g_Hge->System_SetState(HGE_RENDERFUNC, RunRender);
    // Returns when RunFrame has ended the loop, so all frames are over when RunGuiFrames returns.
    ASSERT_TRUE(g_Hge->System_Start());
    // The hooks may hold references to locals of the calling test, so they must not outlive the
    // run.
    g_run.afterUpdate = nullptr;
    g_run.underControls = nullptr;
    g_run.overDialogs = nullptr;
}

// The comparison takes in the alpha byte, so the colour must be given as full ARGB. The pixel (10,
// 2) is at index 2 * 1024 + 10 = 2058; at() throws when an index falls beyond the buffer.
int PixelsUnlike(const std::vector<DWORD>& screen, int x, int y, int width, int height, DWORD colour)
{
    int unlike = 0;
    for (int j = y; j < y + height; ++j)
        for (int i = x; i < x + width; ++i) unlike += screen.at(static_cast<size_t>(j) * kGuiScreenWidth + i) != colour;
    return unlike;
}

std::vector<DWORD> LastScreen()
{
    std::vector<DWORD> pixels;
    int w = 0, h = 0;
    // These checks record a failure without stopping, so the pixels are returned in any case and a
    // caller that indexes them should check their count first.
    EXPECT_TRUE(g_Hge->System_ReadPixels(pixels, w, h));
    EXPECT_EQ(w, kGuiScreenWidth);
    EXPECT_EQ(h, kGuiScreenHeight);
    return pixels;
}

void ExpectRegionMatchesReference(const std::vector<DWORD>& screen, int x, int y, int width, int height,
                                  const std::string& name, int tolerance, const std::string& folder)
{
    // The copy below indexes without a check, so the buffer must have the full screen size, and
    // the caller must keep the rectangle inside the screen.
    ASSERT_EQ(screen.size(), static_cast<size_t>(kGuiScreenWidth) * kGuiScreenHeight);
    std::vector<DWORD> region;
    region.reserve(static_cast<size_t>(width) * height);
    for (int j = y; j < y + height; ++j)
        for (int i = x; i < x + width; ++i) region.push_back(screen[static_cast<size_t>(j) * kGuiScreenWidth + i]);
    const std::string path = std::string(GAME_SOURCE_DIR) + "/tests/fixtures/" + folder + "/" + name;
    // The value must be exactly "1"; with any other value, or none, the region is compared. In
    // writing mode nothing is compared, so the test passes whatever was drawn.
    if (const char* u = std::getenv("GAME_UPDATE_REFERENCES"); u && std::string(u) == "1") {
        ASSERT_TRUE(WritePngArgb(path, region.data(), width, height));
        std::printf("wrote reference %s\n", path.c_str());
        return;
    }
    std::ifstream f(path, std::ios::binary);
    ASSERT_TRUE(f) << "no reference " << path << " (GAME_UPDATE_REFERENCES=1 writes it)";
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ImageArgb ref;
    ASSERT_TRUE(DecodeImageArgb(bytes.data(), bytes.size(), ref));
    // Both sizes must agree before the loop, which uses one index for the two pixel arrays.
    ASSERT_EQ(ref.width, width);
    ASSERT_EQ(ref.height, height);
    int bad = 0, first = -1;
    for (size_t i = 0; i < region.size(); ++i)
        for (int s = 0; s < 32; s += 8) {
            const int a = static_cast<int>((region[i] >> s) & 0xFF), b = static_cast<int>((ref.pixels[i] >> s) & 0xFF);
            if (std::abs(a - b) > tolerance) {
                if (first < 0) first = static_cast<int>(i);
                ++bad;
                break;
            }
        }
    // The region as drawn is saved under the reference's name in the build folder, for a look at
    // both side by side. The reported place is relative to the region: in a region 100 wide, index
    // 250 is (50, 2).
    if (bad) {
        const std::string got = std::string(GAME_BIN_DIR) + "/" + name;
        WritePngArgb(got, region.data(), width, height);
        ADD_FAILURE() << bad << " pixels differ from " << name << ", first at (" << first % width << ", "
                      << first / width << "); the capture is in " << got;
    }
}

// An index without a layout gives an empty text. The controls start at depth 1, so they stand
// indented under the layout's own line.
std::string DumpLayout(int layout)
{
    std::ostringstream out;
    GuiLayout* l = GuiManager::GetLayout(layout);
    if (!l) return "";
    out << "layout " << layout << " \"" << l->name << "\" offset=(" << l->offsetX << "," << l->offsetY << ")\n";
    DumpControls(*l, 1, out);
    return out.str();
}

// The reader is installed even for "no profile" and then answers false. It looks at the two values
// on each call, so a test may change them between runs.
void SetTestProfile(bool exists, int soundVolume)
{
    g_hasProfile = exists;
    g_soundVolume = soundVolume;
    SetCurrentProfileReader(ReadTestProfile);
}

// The engine and the resource routing come first, since the frame run at the end already needs
// them. The GUI and the event registry are emptied because they are shared by the tests of the
// process.
void GuiMemoryTest::SetUp()
{
    StartHeadless(kGuiScreenWidth, kGuiScreenHeight);
    // The engine outlives the test: keys an earlier test left held would still be down here.
    g_Hge->Input_Reset();
    RouteResourcesThroughVfs(true);
    GuiManager::ResetForTesting();
    GuiEventRegistry::Clear();
    SetTestProfile(false);
    WindowFocused = true;
    script_.clear();
    // The still empty script is stored too, so that the default resource path of LayoutFile exists
    // in a test that adds no sprite.
    vfs_.Add("Data/Test/gui.res", script_);
    // A still mouse far from every control, the button up.
    RunGuiFrames(1, {MoveAt(1, 1020, 760), ReleaseAt(1)});
}

// Takes back what the test switched on, guided by the two flags, and then the settings that SetUp
// made for the whole process.
void GuiMemoryTest::TearDown()
{
    if (declaredAnimations_) AnimationManager::ReleaseAll();
    if (sampleServices_) {
        // The controls go before the particles and resources they may still use.
        GuiManager::ResetForTesting();
        ParticleRegistry::Release();
        delete MainResources;
        MainResources = nullptr;
    }
    GuiManager::UnloadCurrentLayout();
    GuiManager::ResetForTesting();
    GuiEventRegistry::Clear();
    RouteResourcesThroughVfs(false);
    SetCurrentProfileReader(nullptr);
}

// Contains the three parts the loader insists on: Resources, pos and ctrls. The texts are put in
// as they are, so a caller must escape characters that are special in XML.
std::string GuiMemoryTest::LayoutFile(const std::string& ctrls, float x, float y, const std::string& resources)
{
    std::ostringstream out;
    out << "<gui name=\"test\"><Resources>" << resources << "</Resources><pos x=\"" << x << "\" y=\"" << y
        << "\"/><ctrls>" << ctrls << "</ctrls></gui>";
    return out.str();
}

void GuiMemoryTest::DeclareCoinAnimationAs(const std::string& name)
{
    // The sample files keep their own paths in memory, because the list written below names the
    // coin's script by its path.
    for (const char* path : {"Data/Scripts/Animations/coin_spin.xml", "Data/Scripts/Animations/Animations.res",
                             "Data/Textures/sheet.png", "Data/Textures/anim_cursor.png"})
        vfs_.Add(path, ReadSampleFile(path));
    vfs_.Add("Data/Test/Animations.xml", "<Animations><Animation><name>" + name +
                                             "</name><path>Data/Scripts/Animations/coin_spin.xml</path></Animation>"
                                             "</Animations>");
    AnimationManager::LoadAnimations("Data/Test/Animations.xml");
    // Tells TearDown to release the animations, which would otherwise stay declared for later
    // tests.
    declaredAnimations_ = true;
}

void GuiMemoryTest::AddSprite(const std::string& name, int width, int height, uint32_t colour)
{
    AddPictureSprite(name, std::vector<uint32_t>(static_cast<size_t>(width) * height, colour), width, height);
}

// Adds a picture, a texture and a sprite that covers it whole. For "spt_a" of 16 x 16 the file is
// Data/Test/spt_a.png, the texture tex_spt_a and the rect 0, 0, 16, 16.
void GuiMemoryTest::AddPictureSprite(const std::string& name, const std::vector<uint32_t>& pixels, int width, int height)
{
    const std::string picture = "Data/Test/" + name + ".png";
    vfs_.Add(picture, PngBytes(pixels, width, height));
    script_ += "Texture tex_" + name + " { filename = \"" + picture + "\" }\n";
    script_ += "Sprite " + name + " { texture = tex_" + name + " rect = 0, 0, " + std::to_string(width) + ", " +
               std::to_string(height) + " }\n";
    // script_ grows with each sprite and is stored again as a whole, so the file lists all sprites
    // added so far. Call this before loading the layout that names the sprite.
    vfs_.Add("Data/Test/gui.res", script_);
}

// The order matters: the sample data and the routing must be in place before main.res is read
// through them, and the recording device is made before SoundManager::Init.
void SampleGuiTest::SetUpTestSuite()
{
    SampleDataSuite::SetUpTestSuite();
    StartHeadless(kGuiScreenWidth, kGuiScreenHeight);
    RouteResourcesThroughVfs(true);
    MainResources = new hgeResourceManager("Data/main.res");
    ParticleRegistry::LoadParticleEffects();
    AnimationManager::Load();
    g_sound = std::make_unique<RecordingSoundDevice>();
    SoundManager::Init();
}

// Goes backwards: the GUI lets go of its controls first, the sound manager shuts down while its
// device still exists, and the sample data goes last.
void SampleGuiTest::TearDownTestSuite()
{
    GuiManager::ResetForTesting();
    SoundManager::Shutdown();
    g_sound.reset();
    AnimationManager::ReleaseAll();
    ParticleRegistry::Release();
    delete MainResources;
    MainResources = nullptr;
    RouteResourcesThroughVfs(false);
    SampleDataSuite::TearDownTestSuite();
}

void SampleGuiTest::SetUp()
{
    SampleDataSuite::SetUp();
    g_Hge->Input_Reset();
    GuiManager::ResetForTesting();
    // The declared animations' parts keep what earlier tests played: every test starts from fresh ones.
    AnimationManager::ReleaseAll();
    AnimationManager::Load();
    GuiEventRegistry::Clear();
    // A profile is needed for buttons and dialogs to sound at all, which the play counts rely on;
    // the volume is the default of 80.
    SetTestProfile(true);
    WindowFocused = true;
    RunGuiFrames(1, {MoveAt(1, 1020, 760), ReleaseAt(1)});
}

// Sounds, animations, particles and resources stay loaded, as they belong to the suite and not to
// one test.
void SampleGuiTest::TearDown()
{
    GuiManager::UnloadCurrentLayout();
    GuiManager::ResetForTesting();
    GuiEventRegistry::Clear();
    SetCurrentProfileReader(nullptr);
}

// Returns -1 for an unknown sound or without a device. Three channels mean two plays, as the first
// is the sound's own. The count covers the whole suite, so a test should compare the numbers
// before and after its action.
int SampleGuiTest::PlayCount(const char* sound)
{
    const SoundId id = SoundManager::GetSoundId(sound);
    if (id < 0 || !g_sound) return -1;
    // The sound's own paused channel carries its fades; every play opens a channel of its own.
    const int channels = static_cast<int>(g_sound->ChannelsOf(id).size());
    return channels > 0 ? channels - 1 : 0;
}

namespace {

// The listener is the address of the counter itself, as Watch registered it.
void CountEvent(void*, void* listener)
{
    ++*static_cast<int*>(listener);
}

}  // namespace

// counts_[code] creates the counter at 0 and its address becomes the listener. A std::map never
// moves its entries when others are added, so these addresses stay valid; a container that moves
// its elements would break this. Controls watched for the same code share one counter.
void EventCounter::Watch(void* control, std::initializer_list<int> codes)
{
    for (int code : codes) GuiEventRegistry::Subscribe(kControlEventChannel, code, control, &counts_[code], CountEvent);
}

// The listeners are removed before the map is cleared, because the registry would otherwise keep
// pointers to counters that are gone.
void EventCounter::Reset()
{
    for (auto& [code, count] : counts_) GuiEventRegistry::RemoveListener(&count);
    counts_.clear();
}

// Uses find so that asking for a code that was never watched gives 0 and adds no entry.
int EventCounter::operator[](int code) const
{
    auto it = counts_.find(code);
    return it == counts_.end() ? 0 : it->second;
}

int SampleGuiTest::LastPlayVolume(const char* sound)
{
    const SoundId id = SoundManager::GetSoundId(sound);
    if (id < 0 || !g_sound) return -1;
    const std::vector<int> channels = g_sound->ChannelsOf(id);
    // The first channel is the sound's own, so fewer than two means there was no play. With
    // channels 4, 9 and 12 the volume is that of 12, the last one opened.
    if (channels.size() < 2) return -1;
    const RecordingSoundDevice::Channel* c = g_sound->Find(channels.back());
    return c ? c->volume : -1;
}

int SampleGuiTest::OwnChannelVolume(const char* sound)
{
    const SoundId id = SoundManager::GetSoundId(sound);
    if (id < 0 || !g_sound) return -1;
    const std::vector<int> channels = g_sound->ChannelsOf(id);
    // The front channel is there before any play, so this can give a volume where LastPlayVolume
    // gives -1.
    const RecordingSoundDevice::Channel* c = channels.empty() ? nullptr : g_sound->Find(channels.front());
    return c ? c->volume : -1;
}

// Call it before loading a layout that needs the main font or particles. The registry is released
// first so that effects loaded earlier do not mix with these, and the flag makes TearDown free
// everything again.
void GuiMemoryTest::UseSampleServices()
{
    for (const char* path : {"Data/main.res", "Data/Fonts/fnt_main.fnt", "Data/Fonts/fnt_main.png",
                             "Data/Particles/trail.psi", "Data/Particles/sparkle.psi", "Data/Textures/particles.png"})
        vfs_.Add(path, ReadSampleFile(path));
    vfs_.Add(ParticleRegistry::kScriptPath, ReadSampleFile("Data/Scripts/Particles/main.res"));
    MainResources = new hgeResourceManager("Data/main.res");
    ParticleRegistry::Release();
    ParticleRegistry::LoadParticleEffects();
    sampleServices_ = true;
}

// Does the part of AddControl that does not depend on the control's class. Parameters, place, size
// and type are all set before AddControl calls Init, so Init can read them. The client rectangle
// starts at the control's own corner and has its full size.
void GuiMemoryTest::PlaceNewControl(CBaseGui* control, const std::map<std::string, std::string>& params, float x,
                                    float y, int width, int height, int type)
{
    for (const auto& [key, value] : params) control->SetParam(key.c_str(), value.c_str());
    control->SetPos2(x, y);
    control->SetRect(0, 0, width, height);
    control->SetClientRect({0, 0, width, height});
    control->SetType(type);
}
