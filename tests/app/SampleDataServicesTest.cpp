// The sample game's sounds, translations and render targets, read through the real file-system module.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CursorSet.h"
#include "EngineGlobal.h"
#include "RenderTargetList.h"
#include "SoundLibrary.h"
#include "SoundManager.h"
#include "TranslationTable.h"
#include "VfsInterface.h"
#include "hgeResourceManager.h"
#include "hgeSprite.h"

namespace {

class SampleData : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char* cwd = getcwd(nullptr, 0);
        s_previousFolder = cwd ? cwd : "/";
        std::free(cwd);
        ASSERT_EQ(chdir(GAME_SOURCE_DIR "/sample-data"), 0);
        // Opened here so that it can be closed again before exit (see the document tests).
        s_module = dlopen(GAME_BIN_DIR "/VFS.so", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(s_module, nullptr) << dlerror();
        auto describe = reinterpret_cast<GetModuleDescriptionFn>(dlsym(s_module, "GetModuleDescription"));
        ASSERT_NE(describe, nullptr);
        g_Vfs = static_cast<VfsInterface*>(describe());
        ASSERT_NE(g_Vfs, nullptr);
        g_Vfs->Init();
        s_ready = true;
    }
    static void TearDownTestSuite()
    {
        g_Vfs = nullptr;
        if (s_module) dlclose(s_module);
        if (chdir(s_previousFolder.c_str()) != 0) std::abort();
    }
    void SetUp() override { ASSERT_TRUE(s_ready) << "sample data fixture set-up failed"; }

    static std::string s_previousFolder;
    static void* s_module;
    static bool s_ready;
};

std::string SampleData::s_previousFolder;
void* SampleData::s_module = nullptr;
bool SampleData::s_ready = false;

}  // namespace

TEST_F(SampleData, TranslationsGiveTheWindowTitle)
{
    TranslationTable::Clear();
    ASSERT_TRUE(TranslationTable::LoadDefault());
    EXPECT_EQ(TranslationTable::Translate("GameTitle"), "Hidden Adventure");
    TranslationTable::Clear();
}

TEST_F(SampleData, EverySoundLoadsAndTheMusicLoops)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SoundManager::Init();
    const SoundId music = SoundManager::GetBackgroundMusicId();
    ASSERT_GE(music, 0);
    for (const char* name : {"menu_btn_press", "menu_btn_rollover"}) {
        SCOPED_TRACE(name);
        const int channel = SoundManager::Play(SoundManager::GetSoundId(name), false, 80);
        EXPECT_EQ(SQUALL_Channel_Status(channel), SQUALL_CHANNEL_STATUS_PLAY);
    }
    const int channel = SoundManager::Play(music, true, 50);
    EXPECT_EQ(SQUALL_Channel_Status(channel), SQUALL_CHANNEL_STATUS_PLAY);
    SoundManager::Shutdown();
    unsetenv("SDL_AUDIODRIVER");
}

TEST_F(SampleData, RenderTargetsAndCursorsAreMade)
{
    setenv("GAME_HEADLESS", "1", 1);
    g_Hge = hgeCreate(HGE_VERSION);
    ASSERT_NE(g_Hge, nullptr);
    ASSERT_TRUE(g_Hge->System_Initiate());
    std::vector<std::string> log;
    g_Hge->System_SetLogSink([&](const char* line) { log.emplace_back(line); });
    {
        hgeResourceManager resources("Data/main.res");
        ASSERT_TRUE(LoadCursorSet(&resources));
        for (int i = 0; i < kCursorCount; ++i) {
            SCOPED_TRACE(CursorSet::Entry(i)->name);
            const hgeSprite* sprite = CursorSet::EntrySprite(i);
            ASSERT_NE(sprite, nullptr);
            EXPECT_NE(sprite->GetTexture(), 0u);
            EXPECT_EQ(sprite->GetWidth(), 32);
            EXPECT_EQ(sprite->GetHeight(), 32);
        }
        CursorSet::Release();
    }
    g_Hge->System_SetLogSink(nullptr);
    EXPECT_TRUE(log.empty()) << log.front();

    EXPECT_TRUE(RenderTargetList::LoadDefault());
    for (const char* name : {"rt_inventory", "rt_magnifier"}) {
        SCOPED_TRACE(name);
        const RenderTargetDesc* desc = RenderTargetList::Find(name);
        ASSERT_NE(desc, nullptr);
        EXPECT_NE(desc->target, 0u);
        EXPECT_NE(desc->sprite, nullptr);
    }
    RenderTargetList::Clear();
    g_Hge->System_Shutdown();
    g_Hge->Release();
    g_Hge = nullptr;
}
