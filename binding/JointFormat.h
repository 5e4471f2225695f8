#pragma once
// A joint between two bodies of the physics puzzle mode: hinge, slider, or rod and spring, with the solver's
// accumulated values so that a captured joint comes back in the state it had. An item of a body description's
// "joints" or of a saved world's "Joints".
#include <cstdint>
#include <vector>

#include "BasicTypeBindings.h"
#include "EntityFormat.h"
#include "XmlBinding.h"
#include "b2Joint.h"

struct TRevoluteJointDesc {
    b2Vec2 loc_anchor1;  // body 1's frame
    b2Vec2 loc_anchor2;  // body 2's frame
    bool enable_limit = false;
    float lower_ang = 0.0f;  // relative to the angle between the bodies when the joint was made
    float upper_ang = 0.0f;
    bool enable_motor = false;
    float motor_max_torque = 0.0f;
    float motor_speed = 0.0f;
    b2LimitState limit_state = e_inactiveLimit;
    b2Vec2 ptp_impulse;
    float motor_impulse = 0.0f;
    float limit_impulse = 0.0f;
    float limit_pos_impulse = 0.0f;

    bool operator==(const TRevoluteJointDesc& other) const;  // bitwise
};

struct TPrismaticJointDesc {
    b2Vec2 loc_anchor1;
    b2Vec2 loc_anchor2;
    b2Vec2 loc_Xaxis1;  // the slide axis in body 1's frame
    b2Vec2 loc_Yaxis2;  // perpendicular to it, also in body 1's frame
    bool enable_limit = false;
    float lower_trans = 0.0f;
    float upper_trans = 0.0f;
    bool enable_motor = false;
    float motor_max_force = 0.0f;
    float motor_speed = 0.0f;
    b2LimitState limit_state = e_inactiveLimit;
    float limit_impulse = 0.0f;
    float limit_pos_impulse = 0.0f;
    float linear_mass = 0.0f;
    float linear_impulse = 0.0f;
    float angular_mass = 0.0f;
    float angular_impulse = 0.0f;
    float motor_mass = 0.0f;
    float motor_impulse = 0.0f;

    bool operator==(const TPrismaticJointDesc& other) const;  // bitwise
};

struct TDistanceJointDesc {
    b2Vec2 loc_anchor1;
    b2Vec2 loc_anchor2;
    float length = 0.0f;     // taken over the measured length only when above 0
    float stiffness = 0.0f;  // above 0 a spring, else a rigid rod
    float springWidth = 0.0f;
    int springSegments = 0;
    float dmpRatio = 0.0f;
    float gamma = 0.0f;
    float bias = 0.0f;
    float impulse = 0.0f;
    float mass = 0.0f;

    bool operator==(const TDistanceJointDesc& other) const;  // bitwise
};

// Body identities naming no body of the description: the level's ground body, and none at all.
inline b2Body* const kGroundBodyIdentity = nullptr;
inline b2Body* const kNoBodyIdentity = reinterpret_cast<b2Body*>(static_cast<uintptr_t>(0xFFFFFFFFu));

struct TJointDesc {
    void* id = nullptr;  // the joint's identity; no effect in a body file
    b2JointType type = e_unknownJoint;  // only revolute, prismatic and distance make a joint
    b2Body* id_body1 = nullptr;
    b2Body* id_body2 = nullptr;
    bool collide_connected = false;
    bool island_flag = false;
    // Zero like the rest: the embedded entity's used_render_blocks is 0 here.
    TBaseEntityDesc entity = ZeroEntity();
    TRevoluteJointDesc data_revolute;
    TDistanceJointDesc data_distance;
    TPrismaticJointDesc data_prismatic;

    bool operator==(const TJointDesc&) const = default;

    static TBaseEntityDesc ZeroEntity()
    {
        TBaseEntityDesc e;
        e.used_render_blocks = 0;
        return e;
    }
};

void DeclareSchema(MemberTiXmlBinding<TRevoluteJointDesc>& schema);
void DeclareSchema(MemberTiXmlBinding<TPrismaticJointDesc>& schema);
void DeclareSchema(MemberTiXmlBinding<TDistanceJointDesc>& schema);
void DeclareSchema(MemberTiXmlBinding<TJointDesc>& schema);

constexpr const char* VectorItemTag(VectorItem<TJointDesc>)
{
    return "joint";
}
