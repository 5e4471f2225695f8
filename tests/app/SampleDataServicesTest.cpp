// The sample game's sounds, translations and render targets, read through the real file-system module.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CursorSet.h"
#include "EngineGlobal.h"
#include "RenderTargetList.h"
#include "SampleDataSuite.h"
#include "SoundLibrary.h"
#include "SoundManager.h"
#include "TranslationTable.h"
#include "VfsInterface.h"
#include "hgeResourceManager.h"
#include "hgeSprite.h"

namespace {

using SampleData = SampleDataSuite;

}  // namespace

TEST_F(SampleData, TranslationsGiveTheWindowTitle)
{
    // The table is static, so it is emptied first and the title can only come from this load.
    TranslationTable::Clear();
    ASSERT_TRUE(TranslationTable::LoadDefault());
    EXPECT_EQ(TranslationTable::Translate("GameTitle"), "Hidden Adventure");
    TranslationTable::Clear();
}

TEST_F(SampleData, EverySoundLoadsAndTheMusicLoops)
{
    // SDL picks its audio driver when audio is opened, so the variable has to be set before Init.
    // The dummy driver needs no sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SoundManager::Init();
    const SoundId music = SoundManager::GetBackgroundMusicId();
    ASSERT_GE(music, 0);
    // The device's time held still: a short click would otherwise end before a loaded machine looks at it.
    HoldSoundTime(true);
    for (const char* name : {"menu_btn_press", "menu_btn_rollover"}) {
        SCOPED_TRACE(name);
        const int channel = SoundManager::Play(SoundManager::GetSoundId(name), false, 80);
        EXPECT_EQ(SQUALL_Channel_Status(channel), SQUALL_CHANNEL_STATUS_PLAY);
    }
    const int channel = SoundManager::Play(music, true, 50);
    EXPECT_EQ(SQUALL_Channel_Status(channel), SQUALL_CHANNEL_STATUS_PLAY);
    // Undone in the reverse order of the set-up: the time hold, then the manager, then the driver
    // variable.
    HoldSoundTime(false);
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
    // The sink writes into the local log by reference, so it must be removed before this test's
    // locals go.
    g_Hge->System_SetLogSink([&](const char* line) { log.emplace_back(line); });
    {
        // The inner scope destroys the resource manager while the engine is still running and the
        // sink still attached, so a message logged on the way out counts too.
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
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // log.
    EXPECT_TRUE(log.empty()) << log.front();

    EXPECT_TRUE(RenderTargetList::LoadDefault());
    for (const char* name : {"rt_inventory", "rt_magnifier"}) {
        SCOPED_TRACE(name);
        const RenderTargetDesc* desc = RenderTargetList::Find(name);
        ASSERT_NE(desc, nullptr);
        EXPECT_NE(desc->target, 0u);
        EXPECT_NE(desc->sprite, nullptr);
    }
    // The targets are cleared while the engine still exists; the global pointer is nulled last so
    // that nothing later finds a released engine.
    RenderTargetList::Clear();
    g_Hge->System_Shutdown();
    g_Hge->Release();
    g_Hge = nullptr;
}
