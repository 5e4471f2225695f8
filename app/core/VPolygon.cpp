#include "VPolygon.h"

#include <cmath>

namespace {

// Start of the nearest-crossing search: a crossing farther from the reference point never becomes the hit.
constexpr float kNearestCrossingStart = 99999.0f;

float Distance(const VPoint& a, const VPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Box rejection per axis: boxes that only touch do not overlap.
bool BoxesOverlap(const VPolygon& a, const VPolygon& b)
{
    const float widthX = (a.maxX - a.minX) + (b.maxX - b.minX);
    const float widthY = (a.maxY - a.minY) + (b.maxY - b.minY);
    return widthX > std::fabs((a.minX + a.maxX) - (b.minX + b.maxX)) &&
           widthY > std::fabs((a.minY + a.maxY) - (b.minY + b.maxY));
}

bool FindVertexInside(const VMPolygon& of, const VMPolygon& in, VPoint* hit)
{
    for (const VPoint& p : of.working) {
        if (!in.ContainsPoint(p.x, p.y)) continue;
        if (hit) *hit = p;
        return true;
    }
    return false;
}

}  // namespace

void VPolygon::AddPoint(const VPoint& point)
{
    if (points.empty()) {
        minX = maxX = point.x;
        minY = maxY = point.y;
    } else {
        if (point.x < minX) minX = point.x;
        if (point.y < minY) minY = point.y;
        if (point.x > maxX) maxX = point.x;
        if (point.y > maxY) maxY = point.y;
    }
    points.push_back(point);
    Refresh();
}

void VPolygon::Clear()
{
    points.clear();
    minX = minY = maxX = maxY = 0.0f;
    Refresh();
}

void VMPolygon::Refresh()
{
    working.assign(points.begin(), points.end());
}

bool VMPolygon::ContainsPoint(float x, float y) const
{
    if (x < minX || y < minY || x > maxX || y > maxY) return false;
    bool inside = false;
    const size_t n = working.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const VPoint& pi = working[i];
        const VPoint& pj = working[j];
        // The half-open test counts an edge only when its ends differ in y, so the division is safe.
        if ((pi.y <= y && y < pj.y) || (pj.y <= y && y < pi.y)) {
            const float crossingX = pi.x + (y - pi.y) * (pj.x - pi.x) / (pj.y - pi.y);
            if (crossingX < x) inside = !inside;
        }
    }
    return inside;
}

bool VMPolygon::Intersects(const VMPolygon& other, VPoint* hit, bool edgeTest, const VPoint* reference) const
{
    if (!BoxesOverlap(*this, other)) return false;
    if (FindVertexInside(*this, other, hit)) return true;
    if (FindVertexInside(other, *this, hit)) return true;
    if (!edgeTest) return false;

    const std::vector<VPoint>& a = working;
    const std::vector<VPoint>& b = other.working;
    // A chain of fewer than two points has no edge.
    if (a.size() < 2 || b.size() < 2) return false;

    // Every edge of the two closed outlines: the open chains first, then the pairs a closing edge takes part
    // in, so that a crossing only a closing edge makes is found too.
    const size_t na = a.size(), nb = b.size();
    bool found = false;
    float nearest = kNearestCrossingStart;
    VPoint crossing;
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t k = 0; k < na; ++k) {
            for (size_t m = 0; m < nb; ++m) {
                const bool closing = k + 1 == na || m + 1 == nb;
                if (closing != (pass == 1)) continue;
                if (!SegmentIntersection(a[k], a[(k + 1) % na], b[m], b[(m + 1) % nb], &crossing)) continue;
                if (!reference) {
                    if (hit) *hit = crossing;
                    return true;
                }
                found = true;
                const float distance = Distance(crossing, *reference);
                if (distance < nearest) {
                    nearest = distance;
                    if (hit) *hit = crossing;
                }
            }
        }
    }
    return found;
}

bool SegmentIntersection(const VPoint& p1, const VPoint& p2, const VPoint& p3, const VPoint& p4, VPoint* point)
{
    const float d = (p2.x - p1.x) * (p3.y - p4.y) - (p3.x - p4.x) * (p2.y - p1.y);
    if (d == 0.0f) return false;
    const float t = ((p3.y - p4.y) * (p3.x - p1.x) - (p3.x - p4.x) * (p3.y - p1.y)) / d;
    const float u = ((p2.x - p1.x) * (p3.y - p1.y) - (p2.y - p1.y) * (p3.x - p1.x)) / d;
    // Written so that a NaN (from infinite input) fails the test.
    if (!(t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f)) return false;
    if (point) {
        point->x = p1.x + t * (p2.x - p1.x);
        point->y = p1.y + t * (p2.y - p1.y);
    }
    return true;
}

VMPolygon& BuildBandPolygon(VMPolygon& polygon, const VPoint& a, const VPoint& b, float halfWidth)
{
    polygon.Clear();
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length = std::hypot(dx, dy);
    VPoint offset;  // halfWidth times N; zero for a band without direction
    if (length > 0.0f) {
        offset.x = -dy / length * halfWidth;
        offset.y = dx / length * halfWidth;
    }
    polygon.AddPoint({a.x + offset.x, a.y + offset.y});
    polygon.AddPoint({b.x + offset.x, b.y + offset.y});
    polygon.AddPoint({b.x - offset.x, b.y - offset.y});
    polygon.AddPoint({a.x - offset.x, a.y - offset.y});
    return polygon;
}
