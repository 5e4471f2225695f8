/*
 * Two floats with arithmetic by value. The plain operators return a new vector, while the compound
 * assignments, Normalize and Rotate change the vector in place; the last two return its own
 * address so that calls can be chained. Length and both forms of measuring against another vector
 * rest on Dot.
 */
#pragma once
// The engine's 2D float vector.
#include <cmath>

struct hgeVector {
    float x, y;

    hgeVector(float _x, float _y) : x(_x), y(_y) {}
    hgeVector() : x(0), y(0) {}

    hgeVector operator-() const { return hgeVector(-x, -y); }
    hgeVector operator-(const hgeVector& v) const { return hgeVector(x - v.x, y - v.y); }
    hgeVector operator+(const hgeVector& v) const { return hgeVector(x + v.x, y + v.y); }
    hgeVector& operator-=(const hgeVector& v) { x -= v.x; y -= v.y; return *this; }
    hgeVector& operator+=(const hgeVector& v) { x += v.x; y += v.y; return *this; }
    // Exact comparison without a tolerance, so results of rounding may differ.
    bool operator==(const hgeVector& v) const { return x == v.x && y == v.y; }
    bool operator!=(const hgeVector& v) const { return x != v.x || y != v.y; }
    hgeVector operator/(float s) const { return hgeVector(x / s, y / s); }
    hgeVector operator*(float s) const { return hgeVector(x * s, y * s); }
    hgeVector& operator*=(float s) { x *= s; y *= s; return *this; }

    float Dot(const hgeVector* v) const { return x * v->x + y * v->y; }
    float Length() const { return std::sqrt(Dot(this)); }
    // The angle to v, or the vector's own direction without one.
    float Angle(const hgeVector* v = nullptr) const
    {
        // In radians from -pi to pi: (0, 1) gives pi/2.
        if (!v) return std::atan2(y, x);
        float len = Length() * v->Length();
        if (len == 0.0f) return 0.0f;
        float c = Dot(v) / len;
        // Rounding can push the cosine just past 1, where acos would give NaN. The angle lies
        // between 0 and pi and doesn't tell which side v is on.
        return std::acos(c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c));
    }
    // A zero vector stays zero.
    hgeVector* Normalize()
    {
        float len = Length();
        if (len > 0.0f) {
            x /= len;
            y /= len;
        }
        return this;
    }
    hgeVector* Rotate(float a)
    {
        float c = std::cos(a), s = std::sin(a);
        // The new x waits in nx because the next line still needs the old one. (1, 0) turned by
        // pi/2 becomes about (0, 1).
        float nx = x * c - y * s;
        y = x * s + y * c;
        x = nx;
        return this;
    }
};

inline hgeVector operator*(float s, const hgeVector& v) { return v * s; }
// In C++ ^ binds more loosely than + and ==, so an angle inside a larger expression needs
// parentheses.
inline float operator^(const hgeVector& v, const hgeVector& u) { return v.Angle(&u); }
inline float operator%(const hgeVector& v, const hgeVector& u) { return v.Dot(&u); }
