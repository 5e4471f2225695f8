#pragma once
// The instrument placement on the sample game's physics layout, driven through the real engine headless: the
// layout and the instrument library of sample-data/ through the real file-system module, a fresh world, the
// tool manager, and frames in which the placement updates as the physics scene updates it (not while a dialog
// is open). Maps the editor writes go to a temporary folder, never into sample-data/.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CBaseListBox.h"
#include "EngineGlobal.h"
#include "GuiManager.h"
#include "GuiTestUtil.h"
#include "InstrumentFiles.h"
#include "InstrumentLibrary.h"
#include "InstrumentPlacement.h"
#include "LevelScene.h"
#include "ModalDialogStack.h"
#include "PhysicsDialogs.h"
#include "PhysicsWorldHolder.h"
#include "PlacementHint.h"
#include "ToolManager.h"
#include "ViewTransform.h"
#include "b2Body.h"
#include "b2World.h"

inline constexpr const char* kLevelOnePhysics = "Data/Maps/Physics/level1_physics.xml";

// The working folder moves to a fresh temporary folder holding an empty "Data/Maps" while it lives.
class TemporaryDataFolder {
public:
    TemporaryDataFolder()
    {
        char name[] = "/tmp/editor_data_XXXXXX";
        const char* made = mkdtemp(name);
        path_ = made ? made : "";
        std::filesystem::create_directories(std::filesystem::path(path_) / "Data" / "Maps");
        char* cwd = getcwd(nullptr, 0);
        previous_ = cwd ? cwd : "/";
        std::free(cwd);
        ok_ = !path_.empty() && chdir(path_.c_str()) == 0;
    }
    ~TemporaryDataFolder()
    {
        if (chdir(previous_.c_str()) != 0) std::abort();
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TemporaryDataFolder(const TemporaryDataFolder&) = delete;
    TemporaryDataFolder& operator=(const TemporaryDataFolder&) = delete;

    bool Ok() const { return ok_; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::string previous_;
    bool ok_ = false;
};

class PhysicsLayoutTest : public SampleGuiTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override
    {
        SampleGuiTest::SetUp();
        g_Hge->System_SetFrameTime(kFrame);
        RegisterPhysicsDialogs();
        ViewTransform::Reset();
        ViewTransform::InitWorldSize(kGuiScreenWidth, kGuiScreenHeight);
        ASSERT_TRUE(LoadGuiLayout(0));
        CreatePhysicsWorld();
        PhysicsWorldHolder::stopped = true;
        g_InstrumentLibrary = new InstrumentLibrary;
        g_InstrumentLibrary->LoadResources(kInstrumentResourcesPath);
        LoadInstrumentLibrary(kInstrumentListPath);
        ResetToolStatics();
        g_ToolManager = new ToolManager;
        ResetPlacementHint();
        InstrumentPlacement::rememberedCategory = -1;
        placement_.PlacementInit();
        placement_.mode = PlacementMode::Idle;
    }
    void TearDown() override
    {
        placement_.PlacementRelease();
        delete g_ToolManager;
        g_ToolManager = nullptr;
        ResetToolStatics();
        delete g_InstrumentLibrary;
        g_InstrumentLibrary = nullptr;
        DestroyPhysicsWorlds();
        PhysicsWorldHolder::stopped = true;
        ResetPlacementHint();
        ViewTransform::Reset();
        SampleGuiTest::TearDown();
    }

    // Frames of the physics scene: the GUI, then the placement while no dialog is open.
    void Frames(int count, const std::vector<ScriptedInput>& script = {})
    {
        RunGuiFrames(count, script, [this](int) {
            if (IsModalDialogStackEmpty()) placement_.PlacementUpdate(kFrame);
        });
    }

    void Edit(bool on)
    {
        placement_.SetEditing(on);
        placement_.RefreshInstrumentList(on);
    }

    static b2Vec2 ScreenOf(b2Vec2 world)
    {
        const hgeVector w(world.x, world.y);
        hgeVector s;
        ViewTransform::WorldToScreen(&s, &w);
        return {s.x, s.y};
    }
    static b2Vec2 WorldOf(b2Vec2 screen)
    {
        const hgeVector s(screen.x, screen.y);
        hgeVector w;
        ViewTransform::ScreenToWorld(&w, &s);
        return {w.x, w.y};
    }

    // The middle of a child control of a dialog of the layout.
    static b2Vec2 DialogChild(const char* dialog, const char* child)
    {
        CBaseGui* d = FindGuiControl(0, dialog);
        CBaseGui* c = d ? d->GetChild(child) : nullptr;
        EXPECT_NE(c, nullptr) << dialog << " " << child;
        if (!c) return {};
        return {d->GetX() + c->GetX() + c->GetWidth() / 2.0f, d->GetY() + c->GetY() + c->GetHeight() / 2.0f};
    }

    // A click, a double click, typing, backspaces; each gives the frame after it.
    static int Click(std::vector<ScriptedInput>* s, int frame, b2Vec2 at)
    {
        for (const ScriptedInput& e : ClickAt(frame, at.x, at.y)) s->push_back(e);
        return frame + 4;
    }
    static int DoubleClick(std::vector<ScriptedInput>* s, int frame, b2Vec2 at)
    {
        s->push_back(MoveAt(frame, at.x, at.y));
        for (int i = 0; i < 2; ++i) {
            s->push_back(PressAt(frame + 1 + 2 * i));
            s->push_back(ReleaseAt(frame + 2 + 2 * i));
        }
        return frame + 6;
    }
    static int Type(std::vector<ScriptedInput>* s, int frame, const std::string& text)
    {
        s->push_back(TypeAt(frame, text));
        return frame + static_cast<int>(text.size()) + 2;
    }
    static int Erase(std::vector<ScriptedInput>* s, int frame, int count = 16)
    {
        for (int i = 0; i < count; ++i) {
            s->push_back(KeyAt(frame + 2 * i, HGEK_BACKSPACE));
            ScriptedInput up = KeyAt(frame + 2 * i + 1, HGEK_BACKSPACE);
            up.kind = ScriptedInput::KeyUp;
            s->push_back(up);
        }
        return frame + 2 * count + 1;
    }
    static int Key(std::vector<ScriptedInput>* s, int frame, int key)
    {
        s->push_back(KeyAt(frame, key));
        ScriptedInput up = KeyAt(frame + 2, key);
        up.kind = ScriptedInput::KeyUp;
        s->push_back(up);
        return frame + 4;
    }

    InstrumentPlacement placement_;
};
