// The real program on the sample game: the splash pictures fade in and out frame by frame, then the main menu.
#include <gtest/gtest.h>

#include <cstdio>

#include "GameRun.h"

TEST(SplashRun, PicturesFadeFrameExactlyAndTheMainMenuFollows)
{
    DataCopy data;
    const int frames[] = {1, 16, 100, 200, 380, 590};
    std::string captures;
    for (int f : frames) captures += (captures.empty() ? "" : ",") + std::to_string(f) + ":" + TempPath(std::to_string(f) + ".png");
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", "600"}, {"GAME_CAPTURE", captures}});
    ASSERT_EQ(run.exitCode, 0);
    // Splash made at start-up; from the first update (frame 1) two pictures of 31 fade-in, 121 hold and 31
    // fade-out steps, a phase's first step taken in the update that ended the phase before (the first picture
    // starts with the first update, the second in the update after the first's last step): the request in
    // frame 362 (the 362nd update), one frame of waiting, and the main menu in the frame after.
    EXPECT_EQ(TraceFrame(run, "scene-created", "3"), 0);
    EXPECT_EQ(TraceFrame(run, "scene-released", "3"), 364);
    EXPECT_EQ(TraceFrame(run, "scene-created", "1"), 364);
    EXPECT_EQ(TraceFrame(run, "scene-released", "1"), 600);

    std::string item;
    for (int f : frames) {
        std::string file = captures.substr(captures.find(std::to_string(f) + ":") + std::to_string(f).size() + 1);
        file = file.substr(0, file.find(','));
        ImageArgb image = ReadPng(file);
        ASSERT_EQ(image.width, 1024) << f;
        ExpectMatchesReference(image, "sample_frame_" + std::to_string(f) + ".png");
        std::remove(file.c_str());
    }
}

TEST(SplashRun, HoldingEscapeSwitchesOnlyAfterTheKeyIsReleased)
{
    DataCopy data;
    data.Write("escape.txt", "10 keydown Escape\n40 keyup Escape\n");
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", "60"}, {"GAME_INPUT", data.Path() + "/escape.txt"}});
    ASSERT_EQ(run.exitCode, 0);
    // Every frame with Escape down asks again and restarts the wait; the frame after the release ends it and
    // the next makes the main menu.
    EXPECT_EQ(TraceFrame(run, "scene-created", "1"), 41);
}

TEST(SplashRun, WithoutPicturesTheMainMenuFollowsTwoFramesAfterTheFirstUpdate)
{
    DataCopy data;
    data.Remove("branding");
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", "10"}});
    ASSERT_EQ(run.exitCode, 0);
    // The first update (frame 1) goes to the end and asks for the menu at once.
    EXPECT_EQ(TraceFrame(run, "scene-released", "3"), 3);
    EXPECT_EQ(TraceFrame(run, "scene-created", "1"), 3);
}
