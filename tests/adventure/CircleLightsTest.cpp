// The HUD's circle lights: the rows read from their file, the open row a game names, and the counter places
// the games take from it.
#include <gtest/gtest.h>

#include <set>

#include "CircleLights.h"
#include "MemoryVfs.h"

namespace {

// Reads a small lights description from a memory file system into a CircleLights and checks the
// rows, counter places and delay it gives back. Each test makes its own file system and lights,
// and loads the file before asking for anything, since the rows come from it. Rows 1 and 2 are
// filled from Circles1_pos and Circles2_pos, and row 0 is the open row from Open_Pos.
constexpr const char* kPath = "Data/Scripts/Game/Circles.xml";

// The rows differ in length, 2, 1 and 3, so rows taken for one another already fail the size
// checks.
const char* const kCircles =
    "<Circles_desc><Circle_Light1>a</Circle_Light1><Circle_Light2>b</Circle_Light2><Circle_Open>c</Circle_Open>"
    "<min_random_limit_wait>2</min_random_limit_wait><max_random_limit_wait>5</max_random_limit_wait>"
    "<min_random_limit_play>1</min_random_limit_play><max_random_limit_play>2</max_random_limit_play>"
    "<counters_delta><x>3</x><y>-4</y></counters_delta>"
    "<Circles1_pos size=\"2\"><hge_vector><x>10</x><y>20</y></hge_vector><hge_vector><x>30</x><y>40</y></hge_vector>"
    "</Circles1_pos>"
    "<Circles2_pos size=\"1\"><hge_vector><x>50</x><y>60</y></hge_vector></Circles2_pos>"
    "<Open_Pos size=\"3\"><hge_vector><x>100</x><y>700</y></hge_vector><hge_vector><x>140</x><y>700</y></hge_vector>"
    "<hge_vector><x>180</x><y>700</y></hge_vector></Open_Pos></Circles_desc>";

}  // namespace

TEST(CircleLightsTest, TheThreeRowsAreBuiltInFileOrder)
{
    MemoryVfs vfs;
    vfs.Add(kPath, kCircles);
    CircleLights lights;
    ASSERT_TRUE(lights.Load(kPath));
    ASSERT_EQ(lights.Row(1).size(), 2u);
    ASSERT_EQ(lights.Row(2).size(), 1u);
    ASSERT_EQ(lights.Row(0).size(), 3u);
    EXPECT_EQ(lights.Row(1)[1].x, 30.0f);
    EXPECT_EQ(lights.Row(2)[0].y, 60.0f);
    EXPECT_EQ(lights.Row(0)[2].x, 180.0f);
    EXPECT_EQ(lights.OpenDelay(), CircleLights::kOpenDelay);
}

TEST(CircleLightsTest, ACounterPlaceIsAnOpenLightMovedByTheDelta)
{
    MemoryVfs vfs;
    vfs.Add(kPath, kCircles);
    CircleLights lights;
    ASSERT_TRUE(lights.Load(kPath));
    float x = 0.0f, y = 0.0f;
    // Open light 1 stands at (140, 700), and the delta (3, -4) moves it to (143, 696).
    ASSERT_TRUE(lights.GetCirclePosition(1, &x, &y));
    EXPECT_EQ(x, 143.0f);
    EXPECT_EQ(y, 696.0f);
    // Three open lights make 0 to 2 the valid numbers, so one past the end and a negative number
    // are refused.
    EXPECT_FALSE(lights.GetCirclePosition(3, &x, &y));
    EXPECT_FALSE(lights.GetCirclePosition(-1, &x, &y));
}

TEST(CircleLightsTest, AGameNamesTheOpenLightsThatPlay)
{
    MemoryVfs vfs;
    vfs.Add(kPath, kCircles);
    CircleLights lights;
    ASSERT_TRUE(lights.Load(kPath));
    lights.ApplyGameCircleSet({0, 2});
    EXPECT_FALSE(lights.Row(0)[0].off);
    EXPECT_TRUE(lights.Row(0)[1].off);
    EXPECT_FALSE(lights.Row(0)[2].off);
    // Being off is separate from being enabled: light 1 was not named and is off, yet it stays
    // enabled like the others.
    for (const CircleLight& light : lights.Row(0)) EXPECT_TRUE(light.enabled);
    // The open row waits while a modal dialog is open, and counts down otherwise.
    lights.Update(1.0f, true);
    EXPECT_EQ(lights.OpenDelay(), CircleLights::kOpenDelay);
    lights.Update(1.0f, false);
    EXPECT_EQ(lights.OpenDelay(), CircleLights::kOpenDelay - 1.0f);
}

TEST(CircleLightsTest, AFileThatCannotBeReadKeepsTheRows)
{
    MemoryVfs vfs;
    vfs.Add(kPath, kCircles);
    // Can be read but has a different root element, so this load fails on its content, unlike the
    // missing file.
    vfs.Add("other.xml", "<Other/>");
    CircleLights lights;
    ASSERT_TRUE(lights.Load(kPath));
    EXPECT_FALSE(lights.Load("missing.xml"));
    EXPECT_FALSE(lights.Load("other.xml"));
    EXPECT_FALSE(lights.Load(nullptr));
    EXPECT_EQ(lights.Row(0).size(), 3u);
    // Only now do the rows go: a failed load leaves them, an explicit release empties them.
    lights.Release();
    EXPECT_TRUE(lights.Row(0).empty() && lights.Row(1).empty() && lights.Row(2).empty());
}
