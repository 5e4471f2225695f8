#include "BeltGeometry.h"

#include <cmath>

namespace {

BeltStrand Strand(const b2Vec2& from, const b2Vec2& to)
{
    return {from, to, (to - from).Length()};
}

}  // namespace

BeltStrands OuterBeltStrands(const b2Vec2& s, float r1, const b2Vec2& e, float r2)
{
    const b2Vec2 v = e - s;
    const float distance = v.Length();
    if (distance <= 0.0f) return {Strand(s, e), Strand(s, e)};
    // The belt's side normal, as the gear draws it: (0, 1) turned by the angle of s - e.
    const b2Vec2 u(v.x / distance, v.y / distance);
    const b2Vec2 side(u.y, -u.x);
    float sine = (r1 - r2) / distance;
    float r2Used = r2;
    if (std::fabs(sine) >= 1.0f) {
        sine = 0.0f;
        r2Used = r1;
    }
    const float cosine = std::sqrt(1.0f - sine * sine);
    // Each normal leans toward the smaller wheel, so that both circles touch the same line.
    const b2Vec2 upperNormal = cosine * side + sine * u;
    const b2Vec2 lowerNormal = -cosine * side + sine * u;
    return {Strand(s + r1 * upperNormal, e + r2Used * upperNormal),
            Strand(s + r1 * lowerNormal, e + r2Used * lowerNormal)};
}
