/*
 * Runs the world in the headless engine for a counted number of frames and builds the documents,
 * pictures and scripts that it loads from memory. The fixture collects the paths of description
 * files as they are added; the location switch then writes them out as one list and hands that to
 * the world, so descriptions have to be added first. A run passes its start frame, length and
 * backdrop to the engine's frame and render callbacks through file-level variables, because those
 * callbacks take no arguments. The remaining functions turn plain values into XML text, with one
 * level nested as ready-made strings in the next.
 */
#include "WorldTestUtil.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "AnimationManager.h"
#include "EngineGlobal.h"
#include "SpriteDrawQueue.h"
#include "ViewTransform.h"
#include "WorldDrawHooks.h"
#include "hgeSprite.h"

namespace {

// The engine's frame number when the run began. It is subtracted because the counter is not taken
// to start at zero for each run.
int g_base = 0;
int g_count = 0;
// Borrowed from the caller for the run and replaced, possibly by null, at the start of the next
// one.
hgeSprite* g_backdrop = nullptr;

// Returning true ends the engine's loop. With a base of 10 and a count of 3, frames up to 13
// update the world and frame 14 stops the run without an update.
bool WorldFrame()
{
    if (g_Hge->System_GetFrame() - g_base > g_count) return true;
    HiddenObjectWorld::Instance().Update(g_Hge->Timer_GetDelta());
    return false;
}

bool WorldRender()
{
    g_Hge->Gfx_BeginScene();
    g_Hge->Gfx_Clear(0xFF000000);
    // Drawn before the queue is flushed, so that the world lies on top of it.
    if (g_backdrop) g_backdrop->Render(0, 0);
    SpriteDrawQueue::Flush();
    g_Hge->Gfx_EndScene();
    return false;
}

// Gives an empty string for empty text, so the element is missing from the document and not
// present without content. The text goes in unescaped and must not hold markup characters.
std::string Element(const char* tag, const std::string& text)
{
    return text.empty() ? "" : "<" + std::string(tag) + ">" + text + "</" + tag + ">";
}

// The size attribute is taken from the list itself, so it cannot disagree with the number of
// actions written.
std::string Actions(const char* tag, const std::vector<std::string>& names)
{
    if (names.empty()) return "";
    std::string out = "<" + std::string(tag) + " size=\"" + std::to_string(names.size()) + "\">";
    for (const std::string& n : names) out += "<action>" + n + "</action>";
    return out + "</" + tag + ">";
}

}  // namespace

std::string DescXml(const DescSpec& s)
{
    std::string out = "<Object><name>" + s.name + "</name><name_desc>" + s.name + "</name_desc>";
    out += Element("type", s.type) + Element("sprite", s.sprite);
    if (!s.states.empty()) {
        out += "<animation_descs size=\"" + std::to_string(s.states.size()) + "\">";
        // The states are inserted as they are and must already be complete elements, as AnimState
        // makes them.
        for (const std::string& state : s.states) out += state;
        out += "</animation_descs>";
    }
    out += Element("left_gui_norm_spt", s.listSprite) + Element("animation", s.animation);
    out += Element("sprite_silhouette", s.silhouette) + Element("sprite_path", s.spritePath);
    out += "<layer>" + std::to_string(s.layer) + "</layer>" + (s.decor ? "<decor>1</decor>" : "") +
           "<hide_alpha>255</hide_alpha></Object>";
    return out;
}

std::string AnimState(const std::string& name, const std::vector<std::string>& states,
                      const std::vector<std::string>& second)
{
    return "<animation><name>" + name + "</name>" + Actions("states", states) + Actions("states_second", second) +
           "</animation>";
}

// Compares the four bytes one by one, alpha included. The casts to int matter: the difference of
// two unsigned values would wrap to a huge number when b is the larger. 0xFF00FF00 and 0xFF00F800
// differ by 7 in green and match at the default tolerance of 8.
bool SameColour(DWORD a, DWORD b, int tolerance)
{
    for (int s = 0; s < 32; s += 8)
        if (std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)) > tolerance) return false;
    return true;
}

void WorldTest::SetUp()
{
    GuiMemoryTest::SetUp();
    ViewTransform::Reset();
    World().ResetForTesting();
    // Lets the flush of the sprite draw queue draw the world; without it a run would update the
    // world but show nothing of it.
    InstallHiddenObjectWorldDrawing();
    listed_.clear();
}

// Undoes the set-up from the inside out: the world lets go of its objects first, and the base
// fixture, which was set up first, goes last.
void WorldTest::TearDown()
{
    World().ResetForTesting();
    ResetWorldDrawHooks();
    AnimationManager::Reset();
    GuiMemoryTest::TearDown();
}

void WorldTest::AddDescription(const DescSpec& entry)
{
    // The number of files listed so far keeps paths apart when two descriptions share a name: a
    // first "half" becomes desc_half_0.xml and a second one desc_half_1.xml.
    AddListedFile("Data/Test/desc_" + entry.name + "_" + std::to_string(listed_.size()) + ".xml", DescXml(entry));
}

void WorldTest::AddListedFile(const std::string& path, const std::string& body)
{
    vfs_.Add(path, body);
    listed_.push_back(path);
}

// Uses the files listed up to this moment; a description added later reaches the world just by
// another switch.
void WorldTest::SwitchToTestLocation()
{
    std::string list = "<Objects>";
    for (const std::string& path : listed_) list += "<Object>" + path + "</Object>";
    vfs_.Add(kListPath, list + "</Objects>");
    World().SwitchLocation(kListPath, kScriptPath);
}

WorldField* WorldTest::AddField(int index, int left, int top, int right, int bottom)
{
    TWorldField record;
    record.index = index;
    record.rect = TRECT{left, top, right, bottom};
    return World().AddLayer(record);
}

CWorldObject* WorldTest::PlaceSprite(WorldField* field, const std::string& desc, float x, float y)
{
    // The render order of 0 has no effect on a sprite, which takes its layer from the description.
    // A failed creation returns null, which callers check.
    CWorldObject* object = World().CreateWorldObject(desc.c_str(), WorldObjectType::Sprite, field, 0, false);
    if (object) object->SetPosition(x, y);
    return object;
}

void WorldTest::DeclareAnimations(const std::vector<std::string>& names, int frames, float fps)
{
    std::string list = "<Animations>";
    for (const std::string& name : names) {
        std::vector<uint32_t> strip(static_cast<size_t>(16 * frames) * 16);
        // The remainder is the pixel's column and its division by 16 the frame, so four frames get
        // the blue values 40, 80, 120 and 160. From the seventh frame on the value passes 255 and
        // carries into green.
        for (size_t i = 0; i < strip.size(); ++i) strip[i] = 0xFF000000u | static_cast<uint32_t>((i % (16u * frames)) / 16u * 40u + 40u);
        const std::string picture = "Data/Test/anim_" + name + ".png";
        vfs_.Add(picture, PngBytes(strip, 16 * frames, 16));
        script_ += "Texture tex_anim_" + name + " { filename = \"" + picture + "\" }\n";
        std::ostringstream part;
        // The stream writes a rate of 8 as "8", where std::to_string would give "8.000000".
        part << "Animation anm_" << name << " { texture = tex_anim_" << name << " rect = 0, 0, 16, 16 frames = "
             << frames << " fps = " << fps << " mode = FORWARD, LOOP }\n";
        script_ += part.str();
        vfs_.Add("Data/Test/anim_" + name + ".xml", "<Animation><Resource path=\"Data/Test/anims.res\"><part><name>anm_" +
                                                        name + "</name></part></Resource></Animation>");
        list += "<Animation><name>" + name + "</name><path>Data/Test/anim_" + name + ".xml</path></Animation>";
    }
    // Written after the loop because script_ grows with each name, and before the load below,
    // which follows the paths in the list to this file.
    vfs_.Add("Data/Test/anims.res", script_);
    vfs_.Add("Data/Test/Animations.xml", list + "</Animations>");
    AnimationManager::LoadAnimations("Data/Test/Animations.xml");
}

void RunWorldFrames(int count, const std::vector<ScriptedInput>& script, hgeSprite* backdrop)
{
    g_backdrop = backdrop;
    g_base = g_Hge->System_GetFrame();
    g_count = count;
    std::vector<ScriptedInput> shifted = script;
    // Scripts count frames from the start of the run while the engine counts on: an event at frame
    // 1 of a run that begins at 40 is sent at 41.
    for (ScriptedInput& e : shifted) e.frame += g_base;
    g_Hge->Input_Script(shifted);
    g_Hge->System_SetState(HGE_FRAMEFUNC, WorldFrame);
    g_Hge->System_SetState(HGE_RENDERFUNC, WorldRender);
    // Does not return until WorldFrame ends the loop, so the last frame is on the screen when the
    // caller goes on.
    ASSERT_TRUE(g_Hge->System_Start());
}

DWORD PixelAt(int x, int y)
{
    const std::vector<DWORD> screen = LastScreen();
    // Pixels lie row by row. An index past the end throws, but an x beyond the width lands in the
    // next row.
    return screen.at(static_cast<size_t>(y) * kGuiScreenWidth + x);
}

std::string SceneObjectXml(const std::string& name, int type, float x, float y, const std::string& extra,
                           const std::string& head)
{
    return "<object><name>" + name + "</name>" + head + "<position><x>" + std::to_string(x) + "</x><y>" +
           std::to_string(y) + "</y></position><rotation>0</rotation><hide>0</hide><type>" + std::to_string(type) +
           "</type>" + extra + "</object>";
}

std::string SceneFieldXml(int index, int left, int top, int right, int bottom, const std::vector<std::string>& objects)
{
    std::string out = "<field><index>" + std::to_string(index) + "</index><rect><left>" + std::to_string(left) +
                      "</left><top>" + std::to_string(top) + "</top><right>" + std::to_string(right) +
                      "</right><bottom>" + std::to_string(bottom) + "</bottom></rect>";
    if (!objects.empty()) {
        out += "<objects size=\"" + std::to_string(objects.size()) + "\">";
        for (const std::string& o : objects) out += o;
        out += "</objects>";
    }
    return out + "</field>";
}

std::string SceneXml(const std::vector<std::string>& fields)
{
    std::string out = "<Scene><fields size=\"" + std::to_string(fields.size()) + "\">";
    for (const std::string& f : fields) out += f;
    return out + "</fields></Scene>";
}

void WorldTest::ServeSampleFolder(const std::string& folder)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::path(GAME_SOURCE_DIR) / "sample-data";
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // The path is taken relative to the sample-data root and not to the folder, so it keeps
        // the folder's name in front, with forward slashes on each platform.
        vfs_.Add(fs::relative(entry.path(), root).generic_string(),
                 std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }
}
