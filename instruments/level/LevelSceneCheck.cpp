/*
 * Decides whether a parsed scene may be built into a level, and words the first reason why not.
 * CheckPhysicsScene feeds the view, then each world's box, goal, bodies and joints to one
 * SceneChecker, which tests numbers for size, positions against the world box, and counts against
 * the limits; ParentsEnd then looks for loops among the parent links. All of them share the
 * problem text, and its being empty is what "no failure yet" means. The order matters: the box
 * must be set before positions are tested, and the bodies counted before the joints.
 */
#include "LevelSceneCheck.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "InstrumentLibrary.h"
#include "PhysicsWorldHolder.h"

namespace {

class SceneChecker {
public:
    explicit SceneChecker(std::string* problem) : problem_(problem) {}

    // The problem text doubles as the failure flag. Once it is filled the checks write nothing
    // more, so the first problem found is the one reported.
    bool Fails() const { return !problem_->empty(); }

    void Value(const char* owner, const char* what, float v)
    {
        // Infinities and NaN are refused as well as numbers too large either way; a value of
        // exactly kMaxPhysicsValue passes.
        if (Fails() || (std::isfinite(v) && std::fabs(v) <= kMaxPhysicsValue)) return;
        char line[160];
        std::snprintf(line, sizeof line, "%s holds %s = %g, not a number a level can hold", owner, what,
                      static_cast<double>(v));
        *problem_ = line;
    }
    void Vector(const char* owner, const char* what, const b2Vec2& v)
    {
        Value(owner, what, v.x);
        Value(owner, what, v.y);
    }
    void Matrix(const char* owner, const char* what, const b2Mat22& m)
    {
        Vector(owner, what, m.col1);
        Vector(owner, what, m.col2);
    }
    // The box's edges count as inside: with a box from -10 to 10, x = 10 passes and 10.5 does not.
    // Until SetBox is called, every position passes.
    void Inside(const char* owner, const char* what, const b2Vec2& at)
    {
        if (Fails() || !hasBox_) return;
        if (at.x >= box_.minVertex.x && at.x <= box_.maxVertex.x && at.y >= box_.minVertex.y &&
            at.y <= box_.maxVertex.y)
            return;
        char line[200];
        std::snprintf(line, sizeof line, "%s has its %s at (%g, %g), outside the world box (%g, %g)-(%g, %g)", owner,
                      what, static_cast<double>(at.x), static_cast<double>(at.y),
                      static_cast<double>(box_.minVertex.x), static_cast<double>(box_.minVertex.y),
                      static_cast<double>(box_.maxVertex.x), static_cast<double>(box_.maxVertex.y));
        *problem_ = line;
    }
    void SetBox(const b2AABB& box)
    {
        box_ = box;
        hasBox_ = true;
    }

    void Joint(const TJointDesc& j)
    {
        const char* o = "a joint";
        // A joint's record carries the hinge, slider and rod data side by side; all three are
        // checked, whichever kind the joint is.
        for (const b2Vec2* v : {&j.data_revolute.loc_anchor1, &j.data_revolute.loc_anchor2,
                                &j.data_revolute.ptp_impulse, &j.data_prismatic.loc_anchor1,
                                &j.data_prismatic.loc_anchor2, &j.data_prismatic.loc_Xaxis1,
                                &j.data_prismatic.loc_Yaxis2, &j.data_distance.loc_anchor1,
                                &j.data_distance.loc_anchor2})
            Vector(o, "an anchor or axis", *v);
        const TRevoluteJointDesc& r = j.data_revolute;
        for (float v : {r.lower_ang, r.upper_ang, r.motor_max_torque, r.motor_speed, r.motor_impulse, r.limit_impulse,
                        r.limit_pos_impulse})
            Value(o, "a hinge value", v);
        const TPrismaticJointDesc& p = j.data_prismatic;
        for (float v : {p.lower_trans, p.upper_trans, p.motor_max_force, p.motor_speed, p.limit_impulse,
                        p.limit_pos_impulse, p.linear_mass, p.linear_impulse, p.angular_mass, p.angular_impulse,
                        p.motor_mass, p.motor_impulse})
            Value(o, "a slider value", v);
        const TDistanceJointDesc& d = j.data_distance;
        for (float v : {d.length, d.stiffness, d.springWidth, d.dmpRatio, d.gamma, d.bias, d.impulse, d.mass})
            Value(o, "a rod or spring value", v);
    }

    void Body(const TBodyDesc& b, int depth)
    {
        if (Fails()) return;
        // The world's own bodies are at depth 0 and each level of children adds one. A depth equal
        // to the limit passes, one more is refused, which also bounds this method's recursion.
        if (depth > kMaxInstrumentDepth) {
            *problem_ = "its bodies nest deeper than an instrument may";
            return;
        }
        // Messages name the body by its type when it has no name. The pointer taken below looks
        // into this string, so the string must stay unchanged while the checks run.
        const std::string name = "body \"" + (b.name.empty() ? b.type_name : b.name) + "\"";
        const char* o = name.c_str();
        Vector(o, "center", b.center);
        Vector(o, "force", b.force);
        Vector(o, "lin_velocity", b.lin_velocity);
        Vector(o, "pos", b.pos);
        Vector(o, "pos0", b.pos0);
        Matrix(o, "R", b.R);
        const struct {
            const char* what;
            float v;
        } values[] = {{"ang_damping", b.ang_damping}, {"ang_velocity", b.ang_velocity}, {"I", b.I},
                      {"invI", b.invI},               {"invMass", b.invMass},           {"lin_damping", b.lin_damping},
                      {"mass", b.mass},               {"rot", b.rot},                   {"rot0", b.rot0},
                      {"sleep_time", b.sleep_time},   {"torque", b.torque}};
        for (const auto& v : values) Value(o, v.what, v.v);
        for (const TShapeDesc& s : b.Shapes) {
            Vector(o, "a shape's pos", s.pos);
            Matrix(o, "a shape's R", s.R);
            for (float v : {s.friction, s.restitution, s.max_radius, s.data_circle.radius}) Value(o, "a shape value", v);
            Vector(o, "a circle's local_pos", s.data_circle.local_pos);
            for (const b2Vec2& vertex : s.data_poly.Vertices) Vector(o, "a vertex", vertex);
        }
        // Positions come after the plain value checks, so a NaN is reported as a bad number and
        // not as a place outside the box.
        Inside(o, "pos", b.pos);
        Inside(o, "pos0", b.pos0);
        // Nested bodies count like the world's own, and the count runs on over all worlds of the
        // scene: the body that makes it kMaxSceneBodies still passes, the next does not.
        if (++bodies_ > kMaxSceneBodies && !Fails())
            *problem_ = "it holds more than the " + std::to_string(kMaxSceneBodies) + " bodies a level may hold";
        // Only added up here; the limit is tested in Joints, which must therefore be called after
        // the bodies.
        joints_ += b.joints.size();
        for (const TJointDesc& j : b.joints) Joint(j);
        for (const TBodyDesc& child : b.bodies) Body(child, depth + 1);
    }

    // Adds the world's own joints to those found inside bodies and tests the sum: neither part
    // need be over the limit by itself for the scene to be refused.
    void Joints(size_t count)
    {
        joints_ += count;
        if (!Fails() && joints_ > kMaxSceneJoints)
            *problem_ = "it holds more than the " + std::to_string(kMaxSceneJoints) + " joints a level may hold";
    }

private:
    std::string* problem_;
    b2AABB box_{};
    bool hasBox_ = false;
    size_t bodies_ = 0;
    size_t joints_ = 0;
};

std::string BodyName(const TBodyDesc& b)
{
    return "\"" + (b.name.empty() ? b.type_name : b.name) + "\"";
}

// The parent links of the world's bodies: every chain must end at a body without a parent.
bool ParentsEnd(const std::vector<TBodyDesc>& bodies, std::string* problem)
{
    // Where two bodies share an id, emplace keeps the first. Bodies without an id cannot be
    // anyone's parent and are left out.
    std::map<const void*, const TBodyDesc*> byId;
    for (const TBodyDesc& b : bodies)
        if (b.id) byId.emplace(b.id, &b);
    for (const TBodyDesc& b : bodies) {
        // The ids met on this walk; without them a loop of parents would keep the walk going for
        // ever.
        std::set<const void*> seen;
        const TBodyDesc* at = &b;
        while (at && at->save_parrent_id) {
            if (!at->id || !seen.insert(at->id).second) break;
            // A parent id that no body of the world bears ends the chain, and is no failure.
            const auto parent = byId.find(at->save_parrent_id);
            at = parent == byId.end() ? nullptr : parent->second;
        }
        // True only when the walk came back to an id it had met. With C under A, A under B and B
        // under A, the walk from C meets C, A, B and then A again, so A is named, a body of the
        // loop, and not C.
        if (at && at->save_parrent_id && at->id && seen.count(at->id)) {
            *problem = "the parent links of body " + BodyName(*at) + " lead back to it";
            return false;
        }
    }
    return true;
}

}  // namespace

bool CheckPhysicsScene(const TB2Scene& scene, std::string* problem)
{
    std::string own;
    std::string& p = problem ? *problem : own;
    // Must come before the checks: text left in the caller's string would read as a failure.
    p.clear();
    SceneChecker check(&p);
    const TSpaceDesc& space = scene.Space;
    for (float v : {space.w_width, space.w_height, space.sky_part, space.gnd_part, space.scale})
        check.Value("the view", "a size or part", v);
    check.Vector("the view", "origin", space.origin);
    for (const TWorldDesc& world : scene.Physics.Worlds) {
        check.Vector("the world", "gravity", world.gravity);
        check.Vector("the world", "worldAABB", world.worldAABB.minVertex);
        check.Vector("the world", "worldAABB", world.worldAABB.maxVertex);
        // The box's corners must have passed before they are compared and used as bounds.
        if (check.Fails()) return false;
        const b2AABB& own_box = world.worldAABB;
        // A box needs extent on both axes to be used. One left at (0, 0)-(0, 0) fails 0 < 0, and
        // the live world's bounds take its place if there is a live world.
        if (own_box.minVertex.x < own_box.maxVertex.x && own_box.minVertex.y < own_box.maxVertex.y)
            check.SetBox(own_box);
        else if (PhysicsWorldHolder::world)
            check.SetBox({WorldBoxLower(), WorldBoxUpper()});
        for (float v : {world.final_gl_x, world.final_gl_y, world.final_radius}) check.Value("the goal", "a value", v);
        // A radius of 0 or less means there is no world goal, as in CollectGoals, so its centre
        // may lie anywhere.
        if (world.final_radius > 0.0f) check.Inside("the goal", "centre", b2Vec2(world.final_gl_x, world.final_gl_y));
        for (const TBodyDesc& body : world.Bodies) check.Body(body, 0);
        check.Joints(world.Joints.size());
        for (const TJointDesc& j : world.Joints) check.Joint(j);
        // The parent links are followed only when all else has passed, so ParentsEnd cannot
        // overwrite an earlier problem.
        if (check.Fails() || !ParentsEnd(world.Bodies, &p)) return false;
    }
    // Reached with no worlds too; then only the view has been checked.
    return !check.Fails();
}
