/*
 * Gives the joint descriptions their bitwise comparison and their XML layout. A TJointDesc carries
 * the data of all three joint kinds side by side, and its defaulted comparison calls the three
 * operators here, so blocks that its type does not use count as well. Each field of the three data
 * structs is listed twice, once in the comparison and once in the schema. A new field has to be
 * added to both, as the compiler reports neither omission.
 */
#include "JointFormat.h"

#include "SameBits.h"

bool TRevoluteJointDesc::operator==(const TRevoluteJointDesc& o) const
{
    // Goes field by field rather than over the struct's memory, so padding after the bool members
    // has no say. Comparing bits makes 0.0f differ from -0.0f, which == calls equal, and makes a
    // NaN equal to one with the same bits, so a copied description equals its source whatever its
    // floats hold.
    return SameBits(loc_anchor1, o.loc_anchor1) && SameBits(loc_anchor2, o.loc_anchor2) &&
           SameBits(enable_limit, o.enable_limit) && SameBits(lower_ang, o.lower_ang) &&
           SameBits(upper_ang, o.upper_ang) && SameBits(enable_motor, o.enable_motor) &&
           SameBits(motor_max_torque, o.motor_max_torque) && SameBits(motor_speed, o.motor_speed) &&
           SameBits(limit_state, o.limit_state) && SameBits(ptp_impulse, o.ptp_impulse) &&
           SameBits(motor_impulse, o.motor_impulse) && SameBits(limit_impulse, o.limit_impulse) &&
           SameBits(limit_pos_impulse, o.limit_pos_impulse);
}

bool TPrismaticJointDesc::operator==(const TPrismaticJointDesc& o) const
{
    // The solver's masses and impulses count too: two sliders with the same anchors, axes and
    // limits are unequal if they were captured in different states.
    return SameBits(loc_anchor1, o.loc_anchor1) && SameBits(loc_anchor2, o.loc_anchor2) &&
           SameBits(loc_Xaxis1, o.loc_Xaxis1) && SameBits(loc_Yaxis2, o.loc_Yaxis2) &&
           SameBits(enable_limit, o.enable_limit) && SameBits(lower_trans, o.lower_trans) &&
           SameBits(upper_trans, o.upper_trans) && SameBits(enable_motor, o.enable_motor) &&
           SameBits(motor_max_force, o.motor_max_force) && SameBits(motor_speed, o.motor_speed) &&
           SameBits(limit_state, o.limit_state) && SameBits(limit_impulse, o.limit_impulse) &&
           SameBits(limit_pos_impulse, o.limit_pos_impulse) && SameBits(linear_mass, o.linear_mass) &&
           SameBits(linear_impulse, o.linear_impulse) && SameBits(angular_mass, o.angular_mass) &&
           SameBits(angular_impulse, o.angular_impulse) && SameBits(motor_mass, o.motor_mass) &&
           SameBits(motor_impulse, o.motor_impulse);
}

bool TDistanceJointDesc::operator==(const TDistanceJointDesc& o) const
{
    // Values are compared as stored, not by their effect: a length of 0 and one of -1 differ here,
    // though both leave the measured length in use.
    return SameBits(loc_anchor1, o.loc_anchor1) && SameBits(loc_anchor2, o.loc_anchor2) &&
           SameBits(length, o.length) && SameBits(stiffness, o.stiffness) &&
           SameBits(springWidth, o.springWidth) && SameBits(springSegments, o.springSegments) &&
           SameBits(dmpRatio, o.dmpRatio) && SameBits(gamma, o.gamma) && SameBits(bias, o.bias) &&
           SameBits(impulse, o.impulse) && SameBits(mass, o.mass);
}

void DeclareSchema(MemberTiXmlBinding<TRevoluteJointDesc>& schema)
{
    // None of the thirteen members is marked optional, the accumulated impulses included, so a
    // hinge written by hand has to list them as well.
    schema.AddMember("loc_anchor1", &TRevoluteJointDesc::loc_anchor1);
    schema.AddMember("loc_anchor2", &TRevoluteJointDesc::loc_anchor2);
    schema.AddMember("enable_limit", &TRevoluteJointDesc::enable_limit);
    schema.AddMember("lower_ang", &TRevoluteJointDesc::lower_ang);
    schema.AddMember("upper_ang", &TRevoluteJointDesc::upper_ang);
    schema.AddMember("enable_motor", &TRevoluteJointDesc::enable_motor);
    schema.AddMember("motor_max_torque", &TRevoluteJointDesc::motor_max_torque);
    schema.AddMember("motor_speed", &TRevoluteJointDesc::motor_speed);
    schema.AddMember("limit_state", &TRevoluteJointDesc::limit_state);
    schema.AddMember("ptp_impulse", &TRevoluteJointDesc::ptp_impulse);
    schema.AddMember("motor_impulse", &TRevoluteJointDesc::motor_impulse);
    schema.AddMember("limit_impulse", &TRevoluteJointDesc::limit_impulse);
    schema.AddMember("limit_pos_impulse", &TRevoluteJointDesc::limit_pos_impulse);
}

void DeclareSchema(MemberTiXmlBinding<TPrismaticJointDesc>& schema)
{
    // As with the hinge, no member is optional, so the solver's masses and impulses belong in each
    // slider block.
    schema.AddMember("loc_anchor1", &TPrismaticJointDesc::loc_anchor1);
    schema.AddMember("loc_anchor2", &TPrismaticJointDesc::loc_anchor2);
    schema.AddMember("loc_Xaxis1", &TPrismaticJointDesc::loc_Xaxis1);
    schema.AddMember("loc_Yaxis2", &TPrismaticJointDesc::loc_Yaxis2);
    schema.AddMember("enable_limit", &TPrismaticJointDesc::enable_limit);
    schema.AddMember("lower_trans", &TPrismaticJointDesc::lower_trans);
    schema.AddMember("upper_trans", &TPrismaticJointDesc::upper_trans);
    schema.AddMember("enable_motor", &TPrismaticJointDesc::enable_motor);
    schema.AddMember("motor_max_force", &TPrismaticJointDesc::motor_max_force);
    schema.AddMember("motor_speed", &TPrismaticJointDesc::motor_speed);
    schema.AddMember("limit_state", &TPrismaticJointDesc::limit_state);
    schema.AddMember("limit_impulse", &TPrismaticJointDesc::limit_impulse);
    schema.AddMember("limit_pos_impulse", &TPrismaticJointDesc::limit_pos_impulse);
    schema.AddMember("linear_mass", &TPrismaticJointDesc::linear_mass);
    schema.AddMember("linear_impulse", &TPrismaticJointDesc::linear_impulse);
    schema.AddMember("angular_mass", &TPrismaticJointDesc::angular_mass);
    schema.AddMember("angular_impulse", &TPrismaticJointDesc::angular_impulse);
    schema.AddMember("motor_mass", &TPrismaticJointDesc::motor_mass);
    schema.AddMember("motor_impulse", &TPrismaticJointDesc::motor_impulse);
}

void DeclareSchema(MemberTiXmlBinding<TDistanceJointDesc>& schema)
{
    schema.AddMember("loc_anchor1", &TDistanceJointDesc::loc_anchor1);
    schema.AddMember("loc_anchor2", &TDistanceJointDesc::loc_anchor2);
    // The seven members from here to bias may be left out. At their default of 0, length stands
    // for the measured distance and stiffness for a rigid rod, so a plain rod needs neither.
    schema.AddMember("length", &TDistanceJointDesc::length).SetOptional();
    schema.AddMember("stiffness", &TDistanceJointDesc::stiffness).SetOptional();
    schema.AddMember("springWidth", &TDistanceJointDesc::springWidth).SetOptional();
    schema.AddMember("springSegments", &TDistanceJointDesc::springSegments).SetOptional();
    schema.AddMember("dmpRatio", &TDistanceJointDesc::dmpRatio).SetOptional();
    schema.AddMember("gamma", &TDistanceJointDesc::gamma).SetOptional();
    schema.AddMember("bias", &TDistanceJointDesc::bias).SetOptional();
    // The solver values are required again, like the anchors, although they follow the optional
    // group.
    schema.AddMember("impulse", &TDistanceJointDesc::impulse);
    schema.AddMember("mass", &TDistanceJointDesc::mass);
}

void DeclareSchema(MemberTiXmlBinding<TJointDesc>& schema)
{
    // The only attribute; the other members are child elements of the joint.
    schema.AddAttribute("id", &TJointDesc::id);
    schema.AddMember("type", &TJointDesc::type);
    // The two body values are identities to be matched, not addresses to follow: null stands for
    // the ground body and 0xFFFFFFFF for no body.
    schema.AddMember("id_body1", &TJointDesc::id_body1);
    schema.AddMember("id_body2", &TJointDesc::id_body2);
    schema.AddMember("collide_connected", &TJointDesc::collide_connected);
    schema.AddMember("island_flag", &TJointDesc::island_flag);
    schema.AddMember("entity", &TJointDesc::entity).SetOptional();
    // Each data block is optional because a joint needs just the one for its type; the other two
    // stay in the record and still take part in comparisons.
    schema.AddMember("data_revolute", &TJointDesc::data_revolute).SetOptional();
    schema.AddMember("data_distance", &TJointDesc::data_distance).SetOptional();
    schema.AddMember("data_prismatic", &TJointDesc::data_prismatic).SetOptional();
}

