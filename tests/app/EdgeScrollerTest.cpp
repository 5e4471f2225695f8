// The edge scroller: speed from how fast the mouse entered the edge, its decay, and the camera's limits.
#include <gtest/gtest.h>

#include "EdgeScroller.h"
#include "EngineGlobal.h"
#include "PresentTestUtil.h"
#include "ViewTransform.h"

namespace {

// The scroller and the view keep their state in statics, so both are reset before and after each
// test, or one test's speed or camera would leak into the next.
class EdgeScrollerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartHeadless(64, 64);
        g_Hge->System_SetFrameTime(1.0f / 60);
        ViewTransform::Reset();
        EdgeScroller::Reset();
        // With these sizes cameraX may run from 0 to 4000 - 1024 = 2976, and cameraY from 0 down
        // to -(3000 - 768) = -2232.
        ViewTransform::widthCopy = 1024;
        ViewTransform::worldWidth = 4000;
        ViewTransform::worldHeight = 3000;
    }
    void TearDown() override
    {
        ViewTransform::Reset();
        EdgeScroller::Reset();
    }
    // One engine frame with the mouse at (x, y), in which the scroller updates.
    void StepAt(float x, float y)
    {
        ScriptedInput move;
        // The move is scripted for the frame that System_Start is about to run, so the update
        // already sees the new position.
        move.frame = g_Hge->System_GetFrame() + 1;
        move.kind = ScriptedInput::Move;
        move.x = x;
        move.y = y;
        g_Hge->Input_Script({move});
        g_Hge->System_SetState(HGE_FRAMEFUNC, [] {
            EdgeScroller::Update();
            // Returning true ends the engine loop, so each StepAt runs a single frame.
            return true;
        });
        g_Hge->System_Start();
        g_Hge->System_SetState(HGE_FRAMEFUNC, static_cast<hgeCallback>(nullptr));
    }
};

TEST_F(EdgeScrollerTest, AwayFromTheEdgesTheSpeedDecaysAndTheCameraStays)
{
    ViewTransform::cameraX = 100;
    StepAt(500, 400);
    EXPECT_FALSE(EdgeScroller::scrolling);
    EXPECT_FLOAT_EQ(ScrollSpeed, 0);
    EXPECT_FLOAT_EQ(ViewTransform::cameraX, 100);
}

TEST_F(EdgeScrollerTest, EnteringAnEdgeSetsTheSpeedThatTheNextFramesScrollWith)
{
    ViewTransform::cameraX = 100;
    // This frame also leaves x = 500 as the position from which the next jump is measured.
    StepAt(500, 400);  // the speed decays to 0
    StepAt(1010, 400);  // 510 units in one frame: counts as 200
    EXPECT_TRUE(EdgeScroller::scrolling);
    EXPECT_FLOAT_EQ(EdgeScroller::maxMouseSpeed, 2000);
    EXPECT_FLOAT_EQ(ViewTransform::cameraX, 100);  // the first frame at the edge does not move
    StepAt(1010, 400);
    EXPECT_FLOAT_EQ(ScrollSpeed, 2000);
    EXPECT_FLOAT_EQ(ViewTransform::cameraX, 110);
    // Down lowers cameraY: at speed 2000 the corner moves both axes by 10, x from 110 to 120 and y
    // from 0 to -10.
    StepAt(1010, 760);  // the corner: right and down
    EXPECT_FLOAT_EQ(ViewTransform::cameraX, 120);
    EXPECT_FLOAT_EQ(ViewTransform::cameraY, -10);
}

TEST_F(EdgeScrollerTest, CameraStaysInsideTheWorld)
{
    struct Case {
        const char* what;
        float worldWidth, widthCopy, cameraX, cameraY;
        float wantX, wantY;
    };
    // The wide case scales the world by 1280 / 1024 = 1.25, giving 2500 - 1024 - 130 = 1346. In
    // the narrow world the right limit wins over the left one, so the camera ends at -524.
    const Case cases[] = {
        {"left and top limits", 4000, 1024, -50, 40, 0, 0},
        {"right limit", 2000, 1024, 5000, -100, 2000 - 1024, -100},
        {"wide screen keeps a margin", 2000, 1280, 5000, 0, 2000 * 1.25f - 1024 - 130, 0},
        {"a world narrower than the screen", 500, 1024, 0, 0, 500 - 1024, 0},
        {"bottom limit", 4000, 1024, 0, -5000, 0, -(3000 - 768)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ViewTransform::worldWidth = c.worldWidth;
        ViewTransform::widthCopy = c.widthCopy;
        ViewTransform::cameraX = c.cameraX;
        ViewTransform::cameraY = c.cameraY;
        // The mouse is away from every edge, so a changed camera comes from the limits and not
        // from scrolling.
        StepAt(500, 400);
        EXPECT_FLOAT_EQ(ViewTransform::cameraX, c.wantX);
        EXPECT_FLOAT_EQ(ViewTransform::cameraY, c.wantY);
    }
}

}  // namespace
