#pragma once
// Helpers of the hidden-object world tests: the real engine run headless with the world updated and drawn as
// the hidden-object scene does it (the world through the sprite draw queue's flush), object descriptions,
// their resource set and animations held in memory.
#include <string>
#include <vector>

#include "GuiTestUtil.h"
#include "HiddenObjectWorld.h"

// One description document in schema order; empty strings leave their element out.
struct DescSpec {
    std::string name{};
    std::string type{};
    std::string sprite{};
    std::string spritePath = "Data/Test/objects.png";
    std::string animation{};
    std::string silhouette{};
    std::string listSprite{};  // "left_gui_norm_spt"
    std::vector<std::string> states{};  // entries of "animation_descs" (AnimState)
    int layer = 1;
    bool decor = false;  // written only when set; left out it reads as false
};
std::string DescXml(const DescSpec& entry);
// One animation state of "animation_descs".
std::string AnimState(const std::string& name, const std::vector<std::string>& states,
                      const std::vector<std::string>& second = {});

// Frames of the headless engine: each updates the world by the frame time, each render draws the backdrop
// (when given) and the sprite draw queue's flush, and so the world, on black.
void RunWorldFrames(int count, const std::vector<ScriptedInput>& script = {}, hgeSprite* backdrop = nullptr);
// The colour of one screen pixel after the last frame.
DWORD PixelAt(int x, int y);

class WorldTest : public GuiMemoryTest {
protected:
    static constexpr const char* kListPath = "data/Maps/test/Objects.xml";
    static constexpr const char* kScriptPath = "Data/Test/gui.res";

    void SetUp() override;
    void TearDown() override;

    HiddenObjectWorld& World() { return HiddenObjectWorld::Instance(); }
    // Serves the description and appends it to the location's list.
    void AddDescription(const DescSpec& entry);
    // Serves a file under that path and appends it to the list, whatever it holds.
    void AddListedFile(const std::string& path, const std::string& body);
    // The list of the descriptions added so far, then the location switch.
    void SwitchToTestLocation();
    WorldField* AddField(int index, int left, int top, int right, int bottom);
    // A sprite description "name" with a sprite of that size and colour, registered through the location.
    CWorldObject* PlaceSprite(WorldField* field, const std::string& desc, float x, float y);
    // Serves every file below the sample game's folder under its path in the sample data.
    void ServeSampleFolder(const std::string& folder);
    // Declares animations in memory: each name a looping strip of frames of one colour each.
    void DeclareAnimations(const std::vector<std::string>& names, int frames = 4, float fps = 8);

    void RunWorldFrames(int count, const std::vector<ScriptedInput>& script = {}) { ::RunWorldFrames(count, script); }
    DWORD PixelAt(int x, int y) { return ::PixelAt(x, y); }

    std::vector<std::string> listed_;
};

// Scene document texts. The object's members in the schema's order: head right after the name, extra after the
// type.
std::string SceneObjectXml(const std::string& name, int type, float x, float y, const std::string& extra = "",
                           const std::string& head = "");
// A field without objects has no "objects" element.
std::string SceneFieldXml(int index, int left, int top, int right, int bottom, const std::vector<std::string>& objects);
std::string SceneXml(const std::vector<std::string>& fields);

// Whether every channel of the two ARGB colours lies within the tolerance.
bool SameColour(DWORD a, DWORD b, int tolerance = 8);
