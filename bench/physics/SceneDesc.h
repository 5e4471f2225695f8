#pragma once

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

// An engine-neutral description of a benchmark scene, built the same way in each engine: puzzle-mode
// units (1000 per metre), gravity (0, -981), steps of 0.01 s with 12 iterations.
namespace benchscene {

inline constexpr float kStep = 0.01f;
inline constexpr int kIterations = 12;
inline constexpr float kGravity = -981.0f;
inline constexpr float kFriction = 0.6f;
inline constexpr float kRestitution = 0.0f;

enum class Kind { Box, Circle, Polygon };

struct BodyDesc
{
    Kind kind = Kind::Box;
    bool isStatic = false;
    float x = 0.0f, y = 0.0f, angle = 0.0f;
    float hx = 0.0f, hy = 0.0f;  // box half extents
    float radius = 0.0f;         // circle, or polygon circumradius
    int vertexCount = 0;         // polygon
    float density = 1.0f;
};

enum class JointKind { Revolute, Distance };

struct JointDesc
{
    JointKind kind = JointKind::Revolute;
    int body1 = -1;  // -1: the fixed world
    int body2 = -1;
    float ax1 = 0.0f, ay1 = 0.0f;  // world anchors
    float ax2 = 0.0f, ay2 = 0.0f;
};

// Whether a scene "stands": pyramids keep every box near its start, the rest stay in a box.
enum class StandRule { StayPut, Contained };

struct SceneDesc
{
    std::string name;
    std::vector<BodyDesc> bodies;
    std::vector<JointDesc> joints;
    StandRule rule = StandRule::Contained;
    float tolerance = 0.0f;                          // StayPut: allowed drift
    float minX = -6656.0f, maxX = 6656.0f, minY = -200.0f, maxY = 9360.0f;  // Contained
};

inline BodyDesc StaticBox(float x, float y, float hx, float hy)
{
    BodyDesc b;
    b.isStatic = true;
    b.x = x;
    b.y = y;
    b.hx = hx;
    b.hy = hy;
    b.density = 0.0f;
    return b;
}

inline void AddContainer(SceneDesc& s, float halfWidth)
{
    s.bodies.push_back(StaticBox(0.0f, -50.0f, halfWidth + 100.0f, 50.0f));
    s.bodies.push_back(StaticBox(-halfWidth - 50.0f, 3000.0f, 50.0f, 3000.0f));
    s.bodies.push_back(StaticBox(halfWidth + 50.0f, 3000.0f, 50.0f, 3000.0f));
    s.minX = -halfWidth - 1.0f;
    s.maxX = halfWidth + 1.0f;
    s.minY = -1.0f;
}

inline void AddPyramid(SceneDesc& s, int rows, float half)
{
    for (int row = 0; row < rows; ++row) {
        const int count = rows - row;
        for (int i = 0; i < count; ++i) {
            BodyDesc b;
            b.x = (static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * 2.0f * half;
            b.y = half + 2.0f * half * static_cast<float>(row);
            b.hx = b.hy = half;
            s.bodies.push_back(b);
        }
    }
}

inline SceneDesc Pyramid(int rows)
{
    SceneDesc s;
    s.name = "pyramid_" + std::to_string(rows);
    s.bodies.push_back(StaticBox(0.0f, -50.0f, 3000.0f, 50.0f));
    AddPyramid(s, rows, 50.0f);
    s.rule = StandRule::StayPut;
    s.tolerance = 25.0f;
    return s;
}

inline SceneDesc CirclePile(int count)
{
    SceneDesc s;
    s.name = "circles_" + std::to_string(count);
    AddContainer(s, 1500.0f);
    const int columns = 60;
    for (int i = 0; i < count; ++i) {
        BodyDesc b;
        b.kind = Kind::Circle;
        b.radius = 20.0f;
        // Small staggering so the pile does not settle into a perfect lattice.
        b.x = -1400.0f + 47.0f * static_cast<float>(i % columns) + 3.0f * static_cast<float>((i / columns) % 3);
        b.y = 40.0f + 45.0f * static_cast<float>(i / columns);
        s.bodies.push_back(b);
    }
    return s;
}

inline SceneDesc PolygonPile(int count, int vertices)
{
    SceneDesc s;
    s.name = "polygons_" + std::to_string(count) + "x" + std::to_string(vertices);
    AddContainer(s, 1100.0f);
    for (int i = 0; i < count; ++i) {
        BodyDesc b;
        b.kind = Kind::Polygon;
        b.radius = 80.0f;
        b.vertexCount = vertices;
        b.x = -900.0f + 200.0f * static_cast<float>(i % 10) + 20.0f * static_cast<float>((i / 10) % 2);
        b.y = 100.0f + 170.0f * static_cast<float>(i / 10);
        b.angle = 0.1f * static_cast<float>(i);
        s.bodies.push_back(b);
    }
    return s;
}

// Links hang from a fixed pivot, start horizontal and swing down.
inline SceneDesc Chain(int links)
{
    SceneDesc s;
    s.name = "chain_" + std::to_string(links);
    const float half = 20.0f;
    const float top = 8000.0f;
    for (int i = 0; i < links; ++i) {
        BodyDesc b;
        b.hx = half;
        b.hy = 5.0f;
        b.x = half + 2.0f * half * static_cast<float>(i);
        b.y = top;
        s.bodies.push_back(b);
        JointDesc j;
        j.body1 = i - 1;
        j.body2 = i;
        j.ax1 = j.ax2 = 2.0f * half * static_cast<float>(i);
        j.ay1 = j.ay2 = top;
        s.joints.push_back(j);
    }
    return s;
}

// A heavy ball on a rigid rope swings into a 20-row pyramid.
inline SceneDesc WreckingBall()
{
    SceneDesc s = Pyramid(20);
    s.name = "wrecking_ball";
    // The pyramid is meant to fall: "stands" here means every body stays in the world box, which
    // boxes knocked off the ground's edge leave.
    s.rule = StandRule::Contained;
    s.minY = -1040.0f;
    BodyDesc ball;
    ball.kind = Kind::Circle;
    ball.radius = 150.0f;
    ball.density = 10.0f;
    ball.x = -2600.0f;
    ball.y = 2700.0f;
    s.bodies.push_back(ball);
    JointDesc rope;
    rope.kind = JointKind::Distance;
    rope.body1 = -1;
    rope.body2 = static_cast<int>(s.bodies.size()) - 1;
    rope.ax1 = -600.0f;
    rope.ay1 = 2700.0f;
    rope.ax2 = ball.x;
    rope.ay2 = ball.y;
    s.joints.push_back(rope);
    return s;
}

inline std::vector<float> PolygonVertices(const BodyDesc& b)
{
    std::vector<float> v;
    for (int i = 0; i < b.vertexCount; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(b.vertexCount);
        v.push_back(b.radius * std::cos(a));
        v.push_back(b.radius * std::sin(a));
    }
    return v;
}

// Whether body i at (x, y) still stands by the scene's rule.
inline bool BodyStands(const SceneDesc& desc, size_t i, double x, double y)
{
    const BodyDesc& b = desc.bodies[i];
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    if (b.isStatic)
        return true;
    if (desc.rule == StandRule::StayPut)
        return std::fabs(x - b.x) <= desc.tolerance && std::fabs(y - b.y) <= desc.tolerance;
    return x >= desc.minX && x <= desc.maxX && y >= desc.minY && y <= desc.maxY;
}

// Outcome of one run of a scene in one engine.
struct RunResult
{
    double msPerStep = 0.0;
    bool stands = false;
    int stepsToSleep = -1;  // -1: not asleep within the steps run
    // Mean over the timed steps of the most position rounds an island ran (the iteration count when the
    // pass never settles); the peer has no separate pass and reports 0.
    double positionPasses = 0.0;
    // A hash of every body's final pose and velocities, bit for bit: a change to the engine that should
    // leave its results alone must leave this alone too.
    unsigned long long digest = 0;
};

// FNV-1a over the bits of the given numbers.
inline void AddToDigest(unsigned long long& digest, std::initializer_list<float> values)
{
    if (digest == 0)
        digest = 1469598103934665603ull;
    for (float v : values) {
        unsigned bits = 0;
        std::memcpy(&bits, &v, sizeof(bits));
        for (int i = 0; i < 4; ++i) {
            digest ^= (bits >> (8 * i)) & 0xFFu;
            digest *= 1099511628211ull;
        }
    }
}

inline constexpr int kTimedSteps = 500;
inline constexpr int kTotalSteps = 3000;

}  // namespace benchscene
