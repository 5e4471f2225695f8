/*
 * Checks the vector, matrix and box helpers against values worked out by hand, with most weight on
 * degenerate input: vectors too short to normalise, singular matrices, and boxes with reversed or
 * non-finite corners. The tests are independent and need no world.
 */
#include "b2Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// One row: the vector before the call, the length the call must return, and the vector it must
// leave behind.
struct MakeUnitCase
{
    b2Vec2 input;
    float length;
    b2Vec2 result;
};

TEST(MathTest, MakeUnitReturnsFormerLengthAndLeavesTinyVectorsAlone)
{
    // (3, 4) has length 5 and becomes (0.6, 0.8). The vector of length 1e-8 is reported as 0 and
    // left as it was, so a caller can tell from the return value that it got no unit vector.
    const MakeUnitCase cases[] = {
        {b2Vec2(0.0f, 0.0f), 0.0f, b2Vec2(0.0f, 0.0f)},
        {b2Vec2(3.0f, 4.0f), 5.0f, b2Vec2(0.6f, 0.8f)},
        {b2Vec2(-2.0f, 0.0f), 2.0f, b2Vec2(-1.0f, 0.0f)},
        {b2Vec2(1e-8f, 0.0f), 0.0f, b2Vec2(1e-8f, 0.0f)},
    };
    for (const MakeUnitCase& c : cases) {
        b2Vec2 v = c.input;
        EXPECT_FLOAT_EQ(v.MakeUnit(), c.length);
        EXPECT_FLOAT_EQ(v.x, c.result.x);
        EXPECT_FLOAT_EQ(v.y, c.result.y);
    }
}

TEST(MathTest, CrossProductsAndRotationsFollowTheirDefinitions)
{
    const b2Vec2 a(2.0f, 3.0f);
    EXPECT_FLOAT_EQ(b2Cross(a, b2Vec2(5.0f, 7.0f)), 2.0f * 7.0f - 3.0f * 5.0f);
    // Vector cross scalar gives (s * y, -s * x), here (6, -4). With the scalar first both signs
    // flip, so the argument order matters.
    EXPECT_FLOAT_EQ(b2Cross(a, 2.0f).x, 6.0f);
    EXPECT_FLOAT_EQ(b2Cross(a, 2.0f).y, -4.0f);
    EXPECT_FLOAT_EQ(b2Cross(2.0f, a).x, -6.0f);
    EXPECT_FLOAT_EQ(b2Cross(2.0f, a).y, 4.0f);

    // A quarter turn takes (1, 0) to (0, 1), and the transposed product undoes it. The tolerance
    // is needed because the cosine of a rounded pi / 2 is not exactly zero.
    const b2Mat22 R(0.5f * b2_pi);
    const b2Vec2 turned = b2Mul(R, b2Vec2(1.0f, 0.0f));
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.y, 1.0f, 1e-6f);
    const b2Vec2 back = b2MulT(R, turned);
    EXPECT_NEAR(back.x, 1.0f, 1e-6f);
    EXPECT_NEAR(back.y, 0.0f, 1e-6f);
}

TEST(MathTest, InvertAndSolveGiveZeroForSingularMatrix)
{
    // The second column is twice the first, so the determinant is 1 * 4 - 2 * 2 = 0.
    const b2Mat22 singular(b2Vec2(1.0f, 2.0f), b2Vec2(2.0f, 4.0f));
    const b2Mat22 inv = singular.Invert();
    const b2Vec2 x = singular.Solve(b2Vec2(1.0f, 1.0f));
    for (float v : {inv.col1.x, inv.col1.y, inv.col2.x, inv.col2.y, x.x, x.y})
        EXPECT_EQ(v, 0.0f);
    const b2Vec2 zero = b2Mat22().Solve(b2Vec2(3.0f, 4.0f));
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
}

TEST(MathTest, SolveAndInvertAgreeOnRegularMatrix)
{
    // The arguments are columns, so the determinant is 4 * 3 - 2 * 1 = 10 and the solution for b
    // is (-0.1, 0.7).
    const b2Mat22 A(b2Vec2(4.0f, 1.0f), b2Vec2(2.0f, 3.0f));
    const b2Vec2 b(1.0f, 2.0f);
    const b2Vec2 x = A.Solve(b);
    const b2Vec2 check = b2Mul(A, x);
    EXPECT_NEAR(check.x, b.x, 1e-6f);
    EXPECT_NEAR(check.y, b.y, 1e-6f);
    const b2Vec2 y = b2Mul(A.Invert(), b);
    EXPECT_NEAR(y.x, x.x, 1e-6f);
    EXPECT_NEAR(y.y, x.y, 1e-6f);
}

TEST(MathTest, BoxValidityNeedsOrderedFiniteCorners)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { b2Vec2 lo, hi; bool valid; };
    // A box of zero size is valid. One reversed axis is enough to fail, as in the third row, where
    // only x is out of order.
    const Case cases[] = {
        {b2Vec2(0, 0), b2Vec2(1, 1), true},
        {b2Vec2(0, 0), b2Vec2(0, 0), true},
        {b2Vec2(1, 0), b2Vec2(0, 1), false},
        {b2Vec2(0, 0), b2Vec2(inf, 1), false},
        {b2Vec2(nan, 0), b2Vec2(1, 1), false},
    };
    for (const Case& c : cases) {
        b2AABB box;
        box.minVertex = c.lo;
        box.maxVertex = c.hi;
        EXPECT_EQ(box.IsValid(), c.valid);
    }
}

}  // namespace
