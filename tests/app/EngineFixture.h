#pragma once
// The engine, created without a window: it answers timer and random calls. The frame time is fixed per test.
#include <gtest/gtest.h>

#include "EngineGlobal.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_Hge = hgeCreate(HGE_VERSION);
        ASSERT_NE(g_Hge, nullptr);
        g_Hge->System_SetFrameTime(1.0f / 60);
    }
    void TearDown() override
    {
        if (g_Hge) g_Hge->Release();
        g_Hge = nullptr;
    }
};
