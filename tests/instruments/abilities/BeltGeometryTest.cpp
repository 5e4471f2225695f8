// The belt's straight runs between wheels of any two sizes: each run touches both wheels (it lies at the
// wheel's radius from its centre, square to the radius at its ends), the upper run on the side the gear draws
// its belt's first strand, and wheels of one size give the parallel runs at their radius.
#include <gtest/gtest.h>

#include <cmath>

#include "AbilitySupport.h"
#include "BeltGeometry.h"
#include "Motion.h"

namespace {

struct BeltCase {
    const char* name;
    b2Vec2 s;
    float r1;
    b2Vec2 e;
    float r2;
};

float Dot(const b2Vec2& a, const b2Vec2& b)
{
    return a.x * b.x + a.y * b.y;
}

// The distance of the point from the line through the run.
float DistanceFromLine(const BeltStrand& run, const b2Vec2& p)
{
    const b2Vec2 d = run.to - run.from;
    const b2Vec2 w = p - run.from;
    return std::fabs(d.x * w.y - d.y * w.x) / d.Length();
}

void ExpectTouchesBoth(const BeltStrand& run, const BeltCase& c)
{
    EXPECT_NEAR((run.from - c.s).Length(), c.r1, 1e-3f);
    EXPECT_NEAR((run.to - c.e).Length(), c.r2, 1e-3f);
    EXPECT_NEAR(DistanceFromLine(run, c.s), c.r1, 1e-3f);
    EXPECT_NEAR(DistanceFromLine(run, c.e), c.r2, 1e-3f);
    const b2Vec2 along = run.to - run.from;
    EXPECT_NEAR(Dot(along, run.from - c.s), 0.0f, 1e-2f) << "square to the first wheel's radius";
    EXPECT_NEAR(Dot(along, run.to - c.e), 0.0f, 1e-2f) << "square to the second wheel's radius";
    EXPECT_NEAR(run.length, along.Length(), 1e-3f);
}

TEST(BeltGeometry, EachRunTouchesBothWheels)
{
    const BeltCase cases[] = {
        {"gear to a smaller roller", {-300, 100}, 27, {-30, 300}, 10},
        {"roller to a larger gear", {0, 0}, 10, {200, -50}, 27},
        {"engine's gear to a roller straight above", {0, 0}, 22, {0, 400}, 10},
        {"leftward, much larger far wheel", {100, 0}, 5, {-100, 10}, 60},
    };
    for (const BeltCase& c : cases) {
        SCOPED_TRACE(c.name);
        const BeltStrands runs = OuterBeltStrands(c.s, c.r1, c.e, c.r2);
        ExpectTouchesBoth(runs.upper, c);
        ExpectTouchesBoth(runs.lower, c);
        // Outer tangents: both wheels lie on the same side of each run, the runs on the two sides.
        const b2Vec2 side = Rotated(b2Vec2(0.0f, 1.0f), VectorAngle(c.e.x - c.s.x, c.e.y - c.s.y));
        EXPECT_GT(Dot(runs.upper.from - c.s, side), 0.0f);
        EXPECT_GT(Dot(runs.upper.to - c.e, side), 0.0f);
        EXPECT_LT(Dot(runs.lower.from - c.s, side), 0.0f);
        EXPECT_LT(Dot(runs.lower.to - c.e, side), 0.0f);
    }
}

TEST(BeltGeometry, WheelsOfOneSizeGiveTheParallelRunsAtTheirRadius)
{
    const b2Vec2 s(-100, 50), e(150, 120);
    const float angle = VectorAngle(e.x - s.x, e.y - s.y);
    const BeltStrands runs = OuterBeltStrands(s, 20, e, 20);
    const b2Vec2 a = s + Rotated(b2Vec2(0, 20), angle), d = s + Rotated(b2Vec2(0, -20), angle);
    const b2Vec2 f = e + Rotated(b2Vec2(0, 20), angle);
    EXPECT_NEAR((runs.upper.from - a).Length(), 0.0f, 1e-3f);
    EXPECT_NEAR((runs.upper.to - f).Length(), 0.0f, 1e-3f);
    EXPECT_NEAR((runs.lower.from - d).Length(), 0.0f, 1e-3f);
    EXPECT_NEAR(runs.upper.length, (e - s).Length(), 1e-3f);
}

TEST(BeltGeometry, AWheelInsideTheOtherOrOnItGivesFiniteRuns)
{
    for (const b2Vec2 e : {b2Vec2(5, 0), b2Vec2(0, 0)}) {
        const BeltStrands runs = OuterBeltStrands({0, 0}, 30, e, 10);
        for (const BeltStrand& run : {runs.upper, runs.lower}) {
            EXPECT_TRUE(std::isfinite(run.from.x) && std::isfinite(run.from.y));
            EXPECT_TRUE(std::isfinite(run.to.x) && std::isfinite(run.to.y));
            EXPECT_TRUE(std::isfinite(run.length));
        }
    }
}

}  // namespace
