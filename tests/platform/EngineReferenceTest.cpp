// The engine interface is shared: every hgeCreate gives the one engine and takes a reference, every Release gives
// one back, from any thread (the level loader's resource sets take and give back references while the main
// thread runs the engine).
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "Engine.h"

TEST(EngineReference, ReferencesTakenAndGivenBackOnSeveralThreadsLeaveTheOneEngine)
{
    setenv("GAME_HEADLESS", "1", 1);
    hgeEngine* held = hgeCreate(HGE_VERSION);
    ASSERT_NE(held, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([held] {
            for (int i = 0; i < 2000; ++i) {
                hgeEngine* engine = hgeCreate(HGE_VERSION);
                if (engine != held) ADD_FAILURE() << "another engine";
                engine->Release();
            }
        });
    for (std::thread& t : threads) t.join();
    // The held reference is the last: the engine still answers, and a new one is made after its release.
    EXPECT_EQ(hgeCreate(HGE_VERSION), held);
    held->Release();
    held->Release();
    hgeEngine* fresh = hgeCreate(HGE_VERSION);
    ASSERT_NE(fresh, nullptr);
    fresh->Release();
}
