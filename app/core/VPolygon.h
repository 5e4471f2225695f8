#pragma once
// Plain 2-D polygons in the caller's units: point containment by the even-odd rule, segment intersection,
// polygon overlap and the band-shaped polygon. No physics types, so the mini-games and the garden use them too.
#include <vector>

struct VPoint {
    float x = 0.0f;
    float y = 0.0f;
};

class VPolygon {
public:
    // Updates whatever a derived polygon keeps beside the vertex list; called after every change.
    virtual void Refresh() {}

    // The first point sets all four bounds; later points only push them outwards.
    void AddPoint(const VPoint& point);
    // No points and a zero bounding box, as a new polygon; the lists keep their storage.
    void Clear();

    const std::vector<VPoint>& Points() const { return points; }

    std::vector<VPoint> points;
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
};

// The tests read the working copy; the bounding box describes the vertex list.
class VMPolygon final : public VPolygon {
public:
    void Refresh() override;

    // Box test first (points on the box edges pass), then the even-odd crossing rule.
    bool ContainsPoint(float x, float y) const;
    // A vertex of either polygon inside the other, else (with the edge test) crossing edges: the first
    // crossing, or with a reference point the crossing nearest to it. hit may be null. Every edge of both
    // closed outlines is tried, the open chains first.
    bool Intersects(const VMPolygon& other, VPoint* hit, bool edgeTest, const VPoint* reference = nullptr) const;

    std::vector<VPoint> working;
};

// Segment p1-p2 against p3-p4, ends included; parallel and zero-length segments never intersect.
bool SegmentIntersection(const VPoint& p1, const VPoint& p2, const VPoint& p3, const VPoint& p4, VPoint* point);

// Replaces the polygon with the band of half width around a-b: a + hN, b + hN, b - hN, a - hN, N the direction
// a->b turned by +90 degrees. With a = b the band is the point a, four times.
VMPolygon& BuildBandPolygon(VMPolygon& polygon, const VPoint& a, const VPoint& b, float halfWidth);
