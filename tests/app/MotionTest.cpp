// Movers, angles, segments and cells.
#include <cmath>
#include <numbers>

#include "EngineFixture.h"
#include "Motion.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Calls of MoveToward until it reports the end, the last call included.
int FramesToTarget(float from, float to, float speed)
{
    float value = from;
    int frames = 0;
    // The limit turns a mover that never ends into a failed comparison below instead of a hang.
    // That comparison is exact, so the ending call has to write the target itself, not a value
    // near it.
    while (frames < 10000) {
        ++frames;
        if (!MoveToward(&value, &to, speed)) break;
    }
    EXPECT_EQ(value, to);
    return frames;
}

}  // namespace

TEST_F(EngineTest, FadeFrameCountsFollowTheSnapThresholds)
{
    struct Case {
        const char* what;
        float dt, from, to, speed;
        int frames;
    };
    // The call that ends the move is counted too, so the last row expects 1 and not 0.
    const Case cases[] = {
        // 5 per frame: the 51st step lands on 255.
        {"0 to 255 at 300 per second", 1.0f / 60, 0, 255, 300, 51},
        // 8.33 per frame: after 30 steps 5 short; the 31st passes the target.
        {"0 to 255 at 500 per second", 1.0f / 60, 0, 255, 500, 31},
        {"255 to 0 at 500 per second", 1.0f / 60, 255, 0, 500, 31},
        // 4.8 per frame: 53 steps reach 254.4, within one unit.
        {"0 to 255 at 300 per second, 16 ms frames", 0.016f, 0, 255, 300, 53},
        // 1 per frame: after 10 steps 0.5 short, inside the after-step threshold of 1 (not 0.01).
        {"0 to 10.5 at 60 per second", 1.0f / 60, 0, 10.5f, 60, 10},
        {"already within 0.01", 1.0f / 60, 9.995f, 10, 60, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // MoveToward takes no time step. It works from the engine's frame time, so this has to be
        // set before the first call of each case.
        g_Hge->System_SetFrameTime(k.dt);
        EXPECT_EQ(FramesToTarget(k.from, k.to, k.speed), k.frames);
    }
}

TEST_F(EngineTest, MoveTowardStepsWithoutSnappingFarFromTheTarget)
{
    g_Hge->System_SetFrameTime(0.016f);
    float value = 0, target = 255;
    EXPECT_TRUE(MoveToward(&value, &target, 300));
    EXPECT_NEAR(value, 4.8f, 1e-4f);
    value = 9.995f;
    target = 10;
    // At speed 0 the step is 0, so only the distance check, 0.005 against 0.01, can end this move.
    EXPECT_FALSE(MoveToward(&value, &target, 0));  // no step needed: within 0.01
    EXPECT_EQ(value, 10.0f);
}

TEST_F(EngineTest, EveryMoverSnapsWhenAStepPassesTheTarget)
{
    // Ten seconds in one frame makes each step far longer than the way to go: 50 per second gives
    // 500 against a distance of 100.
    g_Hge->System_SetFrameTime(10.0f);
    float value = 0, target = 100;
    EXPECT_FALSE(MoveToward(&value, &target, 50));
    EXPECT_EQ(value, 100.0f);
    value = 0;
    EXPECT_FALSE(MoveTowardValue(&value, 100, 50));
    EXPECT_EQ(value, 100.0f);
    hgeVector p(0, 0), goal(100, 50);
    EXPECT_FALSE(MovePointToward(&p, &goal, 1));
    EXPECT_EQ(p, goal);
    // A turn's step also stays below a whole turn, which would wrap the aim first.
    g_Hge->System_SetFrameTime(1.5f);
    // The step is 1.5 radians, so 4 would become 5.5: past the aim of 5, yet short of 2 pi, about
    // 6.28.
    float angle = 4.0f, aim = 5.0f;
    EXPECT_FALSE(TurnAngleToward(&angle, &aim, 1));
    EXPECT_EQ(angle, 5.0f);
}

TEST_F(EngineTest, MoveTowardValueAndPointSnapWithinOneUnit)
{
    // At 100 per second this frame time gives steps of exactly one unit, the same size as the snap
    // distance.
    g_Hge->System_SetFrameTime(0.01f);
    float value = 0.5f;
    EXPECT_FALSE(MoveTowardValue(&value, 0, 100));
    EXPECT_EQ(value, 0.0f);
    // A value that lands within one unit keeps moving; the next call ends it.
    value = 0;
    // One step leads from 0 to 1, and 0.5 is left. Unlike MoveToward, this mover does not test the
    // distance again after its step, so it still reports movement.
    EXPECT_TRUE(MoveTowardValue(&value, 1.5f, 100));
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(MoveTowardValue(&value, 1.5f, 100));
    EXPECT_EQ(value, 1.5f);

    // The distance here is about 0.71, the length of the diagonal, and so below one unit.
    hgeVector near(0.5f, 0.5f), origin(0, 0);
    EXPECT_FALSE(MovePointToward(&near, &origin, 1));
    EXPECT_EQ(near, origin);
    hgeVector p(0, 0), goal(100, 0);
    EXPECT_TRUE(MovePointToward(&p, &goal, 1.0f));  // 333 units per second for 0.01 s
    EXPECT_NEAR(p.x, 3.33f, 1e-4f);
    EXPECT_EQ(p.y, 0.0f);
}

TEST_F(EngineTest, TurnAngleTowardStaysInTheUpperHalfTurn)
{
    // With the speed of 1 used below, each step is 0.1 radian.
    g_Hge->System_SetFrameTime(0.1f);
    struct Case {
        const char* what;
        float angle, target;
        bool moving;
        float after;
    };
    // Angles are kept between pi and 2 pi, with 0 standing for the upper end. So 6.2 + 0.1 = 6.3
    // passes 2 pi (6.283) and ends on the target 0, while an angle of 0 turning down to 5 goes to
    // 6.183. An angle below pi is only lifted to pi in that call, with no step added.
    const Case cases[] = {
        {"up from 4 toward 5", 4.0f, 5.0f, true, 4.1f},
        {"down from 5 toward 4", 5.0f, 4.0f, true, 4.9f},
        {"below pi is set to pi", 1.0f, 4.0f, true, kPi},
        {"a target of 0 is approached by climbing", 5.0f, 0.0f, true, 5.1f},
        {"a target of 0 is reached by wrapping past 2 pi", 6.2f, 0.0f, false, 0.0f},
        {"an angle of 0 stands for 2 pi", 0.0f, 5.0f, true, 2 * kPi - 0.1f},
        {"within 0.01", 4.005f, 4.0f, false, 4.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        float angle = k.angle, target = k.target;
        const bool moving = TurnAngleToward(&angle, &target, 1.0f);
        EXPECT_EQ(moving, k.moving);
        EXPECT_NEAR(angle, k.after, 1e-5f);
    }
}

TEST(Angles, WrapAndVectorAngle)
{
    // Positive whole turns give 2 pi, but negative ones give 0. The row with 1e30 rules out
    // repeated subtraction: at that size, taking 2 pi from a float leaves it unchanged, so such a
    // loop would never end.
    const struct {
        float in, out;
    } wraps[] = {
        {-kPi / 2, 3 * kPi / 2}, {5 * kPi / 2, kPi / 2}, {3 * kPi, kPi}, {2 * kPi, 2 * kPi}, {-2 * kPi, 0},
        {0, 0},                  {1.0f, 1.0f},           {-7 * kPi, kPi}, {4 * kPi, 2 * kPi}, {1e30f, std::fmod(1e30f, 2 * kPi)},
    };
    for (const auto& k : wraps) EXPECT_NEAR(WrapAngle(k.in), k.out, 1e-5f) << k.in;
    // The results equal atan2(y, x) + pi, half a turn from the usual angle: (1, 0) gives pi
    // instead of 0, and (0, -1) gives -pi/2 + pi = pi/2.
    EXPECT_NEAR(VectorAngle(1, 0), kPi, 1e-6f);
    EXPECT_NEAR(VectorAngle(0, -1), kPi / 2, 1e-6f);
    EXPECT_NEAR(VectorAngle(0, 1), 3 * kPi / 2, 1e-6f);
}

TEST(Segments, PointNearSegmentOnlyBetweenTheEnds)
{
    // The width is the full width of the band, so 2 reaches 1 to either side, with the edge
    // included. The ends are cut off flat, without round caps. A segment of no length has no
    // direction to measure along, so the distance to its point decides: 0.71 is near, 2 is not.
    const hgeVector a(0, 0), b(10, 0);
    const struct {
        const char* what;
        hgeVector a, b;
        float width;
        hgeVector p;
        bool near;
    } cases[] = {
        {"on the segment", a, b, 2, {5, 0}, true},
        {"at half the width", a, b, 2, {5, 1}, true},
        {"beyond half the width", a, b, 2, {5, 1.01f}, false},
        {"beyond an end though within the width of it", a, b, 2, {10.5f, 0}, false},
        {"before the start", a, b, 2, {-0.1f, 0}, false},
        {"zero-length segment: near the point", a, a, 2, {0.5f, 0.5f}, true},
        {"zero-length segment: far from the point", a, a, 2, {2, 0}, false},
    };
    for (const auto& k : cases) EXPECT_EQ(IsPointNearSegment(k.a, k.b, k.width, k.p), k.near) << k.what;
}

TEST(Cells, IndexAndBack)
{
    // The grid has 4 columns and 3 rows, numbered row by row: 1 * 4 + 2 = 6. Without a check on
    // the column, (4, 0) would give 4, which is the cell (0, 1) of the next row.
    EXPECT_EQ(CellIndex(2, 1, 4, 3), 6);
    EXPECT_EQ(CellIndex(4, 0, 4, 3), -1);
    EXPECT_EQ(CellIndex(0, 3, 4, 3), -1);
    EXPECT_EQ(CellIndex(-1, 0, 4, 3), -1);
    // Index 11 is the last cell, 2 * 4 + 3, and 12 is the first one past the grid.
    const struct {
        int index, col, row;
    } cases[] = {{6, 2, 1}, {0, 0, 0}, {11, 3, 2}, {12, -1, -1}, {-1, -1, -1}};
    for (const auto& k : cases) {
        // Starting from 9 shows that the function writes -1 itself for a bad index and does not
        // leave the outputs untouched.
        int col = 9, row = 9;
        CellFromIndex(&col, &row, k.index, 4, 3);
        EXPECT_EQ(col, k.col) << k.index;
        EXPECT_EQ(row, k.row) << k.index;
    }
    int col = 9, row = 9;
    CellFromIndex(&col, &row, 0, 0, 0);  // an empty grid has no cells (and no division by zero)
    EXPECT_EQ(col, -1);
}
