/*
 * Supplies the small vector, matrix and scalar toolkit used by the physics code, all in single
 * precision. Vectors and matrices are plain values that start at zero, and matrices are stored by
 * column. Rotations are built from an angle with SetAngle and applied with b2Mul, while b2MulT
 * goes the other way. Degenerate input to the inverting functions gives zero results, so a
 * constraint without usable mass applies nothing.
 */
#pragma once

#include "b2Settings.h"

#include <cmath>
#include <cstring>

struct b2Vec2
{
    b2Vec2() = default;
    b2Vec2(float x_, float y_) : x(x_), y(y_) {}

    void Set(float x_, float y_) { x = x_; y = y_; }
    void SetZero() { x = 0.0f; y = 0.0f; }

    b2Vec2 operator-() const { return b2Vec2(-x, -y); }
    void operator+=(const b2Vec2& v) { x += v.x; y += v.y; }
    void operator-=(const b2Vec2& v) { x -= v.x; y -= v.y; }
    void operator*=(float s) { x *= s; y *= s; }

    float Length() const { return std::sqrt(x * x + y * y); }

    // Makes the vector unit length and returns its former length; a vector shorter than epsilon
    // is left alone and 0 is returned.
    float MakeUnit();

    bool IsValid() const { return std::isfinite(x) && std::isfinite(y); }

    float x = 0.0f;
    float y = 0.0f;
};

struct b2Mat22
{
    // Starts as the zero matrix, not the identity; a body frame needs SetAngle or SetIdentity
    // before it can turn anything.
    b2Mat22() = default;
    b2Mat22(const b2Vec2& c1, const b2Vec2& c2) : col1(c1), col2(c2) {}
    explicit b2Mat22(float angle) { SetAngle(angle); }

    void Set(const b2Vec2& c1, const b2Vec2& c2) { col1 = c1; col2 = c2; }
    void SetIdentity() { col1.Set(1.0f, 0.0f); col2.Set(0.0f, 1.0f); }
    void SetZero() { col1.SetZero(); col2.SetZero(); }

    void SetAngle(float angle)
    {
        // The columns are the turned x and y axes, so a positive angle turns counterclockwise: at
        // 90 degrees (1, 0) becomes about (0, 1).
        const float c = std::cos(angle), s = std::sin(angle);
        col1.Set(c, s);
        col2.Set(-s, c);
    }

    // Both give a zero result for a singular matrix instead of inf or NaN.
    b2Mat22 Invert() const
    {
        // The letters name the matrix by rows, a b over c d, although it is stored by columns.
        const float a = col1.x, b = col2.x, c = col1.y, d = col2.y;
        float det = a * d - b * c;
        if (det == 0.0f)
            return b2Mat22();
        det = 1.0f / det;
        return b2Mat22(b2Vec2(det * d, -det * c), b2Vec2(-det * b, det * a));
    }

    b2Vec2 Solve(const b2Vec2& v) const
    {
        const float a = col1.x, b = col2.x, c = col1.y, d = col2.y;
        float det = a * d - b * c;
        if (det == 0.0f)
            return b2Vec2();
        det = 1.0f / det;
        // Cramer's rule, which spares building the inverse. For columns (2, 0) and (0, 4) and v =
        // (6, 8) the determinant is 8 and the result is (24 / 8, 16 / 8) = (3, 2).
        return b2Vec2(det * (d * v.x - b * v.y), det * (a * v.y - c * v.x));
    }

    b2Vec2 col1, col2;
};

struct b2AABB
{
    // True when max - min is not negative and all four numbers are finite.
    bool IsValid() const;

    b2Vec2 minVertex, maxVertex;
};

struct MassData
{
    float mass = 0.0f;
    b2Vec2 center;
    float I = 0.0f;
};

inline b2Vec2 operator+(const b2Vec2& a, const b2Vec2& b) { return b2Vec2(a.x + b.x, a.y + b.y); }
inline b2Vec2 operator-(const b2Vec2& a, const b2Vec2& b) { return b2Vec2(a.x - b.x, a.y - b.y); }
inline b2Vec2 operator*(float s, const b2Vec2& a) { return b2Vec2(s * a.x, s * a.y); }
// Exact comparison without tolerance: +0 equals -0, and a NaN component makes the vectors unequal.
inline bool operator==(const b2Vec2& a, const b2Vec2& b) { return a.x == b.x && a.y == b.y; }

inline float b2Dot(const b2Vec2& a, const b2Vec2& b) { return a.x * b.x + a.y * b.y; }
inline float b2Cross(const b2Vec2& a, const b2Vec2& b) { return a.x * b.y - a.y * b.x; }
// The order of arguments decides the sign: for a = (1, 0) and s = 2 this gives (0, -2), while the
// overload below gives (0, 2).
inline b2Vec2 b2Cross(const b2Vec2& a, float s) { return b2Vec2(s * a.y, -s * a.x); }
// With s as angular velocity and a as the arm from the centre, this is the velocity of the arm's
// end.
inline b2Vec2 b2Cross(float s, const b2Vec2& a) { return b2Vec2(-s * a.y, s * a.x); }

inline b2Vec2 b2Mul(const b2Mat22& A, const b2Vec2& v) { return v.x * A.col1 + v.y * A.col2; }
// Multiplies by the transpose, which undoes b2Mul only when the matrix is a pure rotation; it
// takes world directions into a body's frame.
inline b2Vec2 b2MulT(const b2Mat22& A, const b2Vec2& v) { return b2Vec2(b2Dot(v, A.col1), b2Dot(v, A.col2)); }
// The product applies B first and then A.
inline b2Mat22 b2Mul(const b2Mat22& A, const b2Mat22& B) { return b2Mat22(b2Mul(A, B.col1), b2Mul(A, B.col2)); }
inline b2Mat22 operator+(const b2Mat22& A, const b2Mat22& B) { return b2Mat22(A.col1 + B.col1, A.col2 + B.col2); }

inline float b2Min(float a, float b) { return a < b ? a : b; }
inline float b2Max(float a, float b) { return a > b ? a : b; }
inline int32 b2Max(int32 a, int32 b) { return a > b ? a : b; }
inline float b2Abs(float a) { return a > 0.0f ? a : -a; }
// The lower bound wins when the bounds are crossed: b2Clamp(5, 3, 1) takes min(5, 1) = 1 and then
// max(3, 1) = 3.
inline float b2Clamp(float a, float low, float high) { return b2Max(low, b2Min(a, high)); }

inline b2Vec2 b2Min(const b2Vec2& a, const b2Vec2& b) { return b2Vec2(b2Min(a.x, b.x), b2Min(a.y, b.y)); }
inline b2Vec2 b2Max(const b2Vec2& a, const b2Vec2& b) { return b2Vec2(b2Max(a.x, b.x), b2Max(a.y, b.y)); }
inline b2Vec2 b2Abs(const b2Vec2& a) { return b2Vec2(b2Abs(a.x), b2Abs(a.y)); }
inline b2Vec2 b2Clamp(const b2Vec2& a, const b2Vec2& low, const b2Vec2& high) { return b2Max(low, b2Min(a, high)); }
// Works on each element separately; it is not a determinant or a norm.
inline b2Mat22 b2Abs(const b2Mat22& A) { return b2Mat22(b2Abs(A.col1), b2Abs(A.col2)); }

inline float b2Distance(const b2Vec2& a, const b2Vec2& b) { return (a - b).Length(); }

// 1 / x, or 0 where x is not positive: an effective mass that cannot be inverted applies nothing.
inline float b2InvertOrZero(float x) { return x > 0.0f ? 1.0f / x : 0.0f; }

// Equal as numbers is not enough where a sine follows: the sine of -0 is -0, of +0 it is +0.
inline bool b2SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof(float)) == 0; }
