// Joint descriptions: the required head, the optional kind blocks and the writer leaving out zero blocks bit for
// bit.
#include <cmath>

#include <gtest/gtest.h>

#include "JointFormat.h"
#include "PhysicsFormatTestUtil.h"
#include "XmlTestUtil.h"
#include "b2DistanceJoint.h"
#include "b2PrismaticJoint.h"
#include "b2RevoluteJoint.h"

namespace {

// The five required members in their declared order, shared by most joints below. Identities are
// hexadecimal without a prefix, so 0000002A is 42. The type is 1 even where a test adds a
// prismatic block.
const std::string kHead = "<type>1</type><id_body1>00000000</id_body1><id_body2>0000002A</id_body2>"
                          "<collide_connected>1</collide_connected><island_flag>0</island_flag>";

// A complete revolute block. Its numbers differ where members could be confused, such as the three
// impulses 6, 7 and 8.
const char* const kRevolute =
    "<data_revolute><loc_anchor1 x=\"1\" y=\"2\"/><loc_anchor2 x=\"-3\" y=\"4\"/><enable_limit>1</enable_limit>"
    "<lower_ang>-0.5</lower_ang><upper_ang>0.75</upper_ang><enable_motor>1</enable_motor>"
    "<motor_max_torque>5000</motor_max_torque><motor_speed>2.5</motor_speed><limit_state>3</limit_state>"
    "<ptp_impulse x=\"0.25\" y=\"-0.125\"/><motor_impulse>6</motor_impulse><limit_impulse>7</limit_impulse>"
    "<limit_pos_impulse>8</limit_pos_impulse></data_revolute>";

const char* const kPrismatic =
    "<data_prismatic><loc_anchor1 x=\"1\" y=\"1\"/><loc_anchor2 x=\"2\" y=\"2\"/><loc_Xaxis1 x=\"1\" y=\"0\"/>"
    "<loc_Yaxis2 x=\"0\" y=\"1\"/><enable_limit>1</enable_limit><lower_trans>-100</lower_trans>"
    "<upper_trans>250</upper_trans><enable_motor>0</enable_motor><motor_max_force>10</motor_max_force>"
    "<motor_speed>11</motor_speed><limit_state>1</limit_state><limit_impulse>12</limit_impulse>"
    "<limit_pos_impulse>13</limit_pos_impulse><linear_mass>14</linear_mass><linear_impulse>15</linear_impulse>"
    "<angular_mass>16</angular_mass><angular_impulse>17</angular_impulse><motor_mass>18</motor_mass>"
    "<motor_impulse>19</motor_impulse></data_prismatic>";

}  // namespace

// Compares a revolute and a prismatic joint with the values in their text, then a joint with no
// second body.
TEST(JointFormat, RepresentativeJointReadsEveryMember)
{
    TJointDesc j;
    ASSERT_TRUE(ReadRecordText("<joint id=\"00ABCDEF\">" + kHead +
                                   "<entity><joint_data><prismatic_limits_shift>4</prismatic_limits_shift>"
                                   "</joint_data></entity>" +
                                   kRevolute + "</joint>",
                               &j));
    // Identities are plain numbers carried in pointer types. They are compared here and must not
    // be dereferenced.
    EXPECT_EQ(j.id, reinterpret_cast<void*>(0xABCDEF));
    // The numbers are taken over as Box2D's own enumeration values: type 1 is a revolute joint,
    // and limit state 3 below is e_equalLimits.
    EXPECT_EQ(j.type, e_revoluteJoint);
    EXPECT_EQ(j.id_body1, kGroundBodyIdentity);
    EXPECT_EQ(j.id_body2, reinterpret_cast<b2Body*>(0x2A));
    EXPECT_TRUE(j.collide_connected);
    EXPECT_FALSE(j.island_flag);
    EXPECT_EQ(j.entity.joint_data.prismatic_limits_shift, 4.0f);
    const TRevoluteJointDesc& r = j.data_revolute;
    EXPECT_EQ(r.loc_anchor1, b2Vec2(1, 2));
    EXPECT_EQ(r.loc_anchor2, b2Vec2(-3, 4));
    EXPECT_TRUE(r.enable_limit);
    // The fractions used here, such as 0.75 and -0.125, are sums of powers of two and exact in a
    // float, so plain equality works without a tolerance.
    EXPECT_EQ(r.lower_ang, -0.5f);
    EXPECT_EQ(r.upper_ang, 0.75f);
    EXPECT_TRUE(r.enable_motor);
    EXPECT_EQ(r.motor_max_torque, 5000.0f);
    EXPECT_EQ(r.motor_speed, 2.5f);
    EXPECT_EQ(r.limit_state, e_equalLimits);
    EXPECT_EQ(r.ptp_impulse, b2Vec2(0.25f, -0.125f));
    EXPECT_EQ(r.motor_impulse, 6.0f);
    EXPECT_EQ(r.limit_impulse, 7.0f);
    EXPECT_EQ(r.limit_pos_impulse, 8.0f);
    // Blocks absent from the text must equal fresh ones, so reading the revolute block has not
    // spilled into its neighbours.
    EXPECT_TRUE(j.data_distance == TDistanceJointDesc());
    EXPECT_TRUE(j.data_prismatic == TPrismaticJointDesc());

    TJointDesc p;
    // The head says type 1, a revolute joint, but the block is prismatic and is still read. The
    // reader goes by the element it finds and does not check it against the type.
    ASSERT_TRUE(ReadRecordText("<joint>" + kHead + kPrismatic + "</joint>", &p));
    EXPECT_EQ(p.data_prismatic.loc_Xaxis1, b2Vec2(1, 0));
    EXPECT_EQ(p.data_prismatic.loc_Yaxis2, b2Vec2(0, 1));
    EXPECT_EQ(p.data_prismatic.lower_trans, -100.0f);
    EXPECT_EQ(p.data_prismatic.upper_trans, 250.0f);
    EXPECT_EQ(p.data_prismatic.limit_state, e_atLowerLimit);
    EXPECT_EQ(p.data_prismatic.linear_mass, 14.0f);
    EXPECT_EQ(p.data_prismatic.angular_impulse, 17.0f);
    EXPECT_EQ(p.data_prismatic.motor_impulse, 19.0f);
    // A body identity of all ones names no body; it reads as that sign.
    TJointDesc none;
    ASSERT_TRUE(ReadRecordText("<joint><type>3</type><id_body1>00000000</id_body1><id_body2>FFFFFFFF</id_body2>"
                               "<collide_connected>0</collide_connected><island_flag>1</island_flag></joint>",
                               &none));
    EXPECT_EQ(none.id_body2, kNoBodyIdentity);
    EXPECT_TRUE(none.island_flag);
}

// A missing head member rejects the joint, whereas a faulty kind block is dropped and the rest of
// the joint is kept.
TEST(JointFormat, RequiredHeadFailsTheJointAndOptionalBlocksOnlyThemselves)
{
    struct Case {
        const char* what;
        std::string xml;
        bool loads;
        // A plain function pointer is enough because the lambdas capture nothing. It is null in
        // the rows whose joint must fail, where there are no values to check.
        void (*check)(const TJointDesc&);
    };
    // The xml of a row is built from kHead when the case is about an optional block, and spelled
    // out when the head itself is incomplete or has another type. In the row without mass, a
    // length of 250 comes before the missing member, and the check still expects 0, so a failed
    // block leaves no partial values behind.
    const Case cases[] = {
        {"no id attribute keeps the identity", "<joint>" + kHead + "</joint>", true,
         [](const TJointDesc& j) { EXPECT_EQ(j.id, reinterpret_cast<void*>(0x77)); }},
        {"no type", "<joint><id_body1>1</id_body1><id_body2>2</id_body2><collide_connected>0</collide_connected>"
                    "<island_flag>0</island_flag></joint>",
         false, nullptr},
        {"no island_flag", "<joint><type>1</type><id_body1>1</id_body1><id_body2>2</id_body2>"
                           "<collide_connected>0</collide_connected></joint>",
         false, nullptr},
        {"a revolute block without limit_pos_impulse stays as it was; the joint loads",
         "<joint>" + kHead +
             "<data_revolute><loc_anchor1 x=\"1\" y=\"2\"/><loc_anchor2 x=\"1\" y=\"2\"/>"
             "<enable_limit>1</enable_limit><lower_ang>1</lower_ang><upper_ang>2</upper_ang>"
             "<enable_motor>1</enable_motor><motor_max_torque>1</motor_max_torque><motor_speed>1</motor_speed>"
             "<limit_state>1</limit_state><ptp_impulse x=\"1\" y=\"1\"/><motor_impulse>1</motor_impulse>"
             "<limit_impulse>1</limit_impulse></data_revolute></joint>",
         true,
         [](const TJointDesc& j) {
             // The members before the missing one were present, with anchors at (1, 2), yet none
             // of them may remain: the block is taken whole or not at all.
             EXPECT_TRUE(j.data_revolute == TRevoluteJointDesc());
             EXPECT_EQ(j.data_distance.impulse, 0.0f);  // met "data_revolute" in its place: reset
         }},
        {"a distance block with only its required members; a missing optional before a later one reads 0",
         "<joint>" + kHead +
             "<data_distance><loc_anchor1 x=\"5\" y=\"0\"/><loc_anchor2 x=\"0\" y=\"5\"/><stiffness>300</stiffness>"
             "<impulse>1.5</impulse><mass>2</mass></data_distance></joint>",
         true,
         [](const TJointDesc& j) {
             EXPECT_EQ(j.data_distance.loc_anchor1, b2Vec2(5, 0));
             // The text goes from loc_anchor2 straight to stiffness. The absent length and
             // springSegments therefore read 0, while the members after them are still read
             // normally.
             EXPECT_EQ(j.data_distance.length, 0.0f);
             EXPECT_EQ(j.data_distance.stiffness, 300.0f);
             EXPECT_EQ(j.data_distance.springSegments, 0);
             EXPECT_EQ(j.data_distance.impulse, 1.5f);
             EXPECT_EQ(j.data_distance.mass, 2.0f);
         }},
        {"a distance block without mass fails alone",
         "<joint>" + kHead +
             "<data_distance><loc_anchor1 x=\"5\" y=\"0\"/><loc_anchor2 x=\"0\" y=\"5\"/><length>250</length>"
             "<impulse>1.5</impulse></data_distance></joint>",
         true, [](const TJointDesc& j) { EXPECT_EQ(j.data_distance.length, 0.0f); }},
        {"an unknown type loads as it stands",
         "<joint><type>4</type><id_body1>1</id_body1><id_body2>2</id_body2><collide_connected>0</collide_connected>"
         "<island_flag>0</island_flag></joint>",
         true, [](const TJointDesc& j) { EXPECT_EQ(j.type, e_pulleyJoint); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TJointDesc j;
        // A recognisable identity, so that the row without an id attribute can show that the
        // reader leaves the old value in place.
        j.id = reinterpret_cast<void*>(0x77);
        EXPECT_EQ(ReadRecordText(c.xml, &j), c.loads);
        if (c.check) c.check(j);
    }

    // A failing joint fails the list that holds it.
    std::vector<TJointDesc> joints;
    // The first joint is complete and the second has only its type, so a single bad entry is
    // enough to make the list fail.
    EXPECT_FALSE(ReadRecordText("<joints size=\"2\"><joint>" + kHead + "</joint><joint><type>1</type></joint>"
                                "</joints>",
                                &joints));
}

// Writes a joint, looks at the text for what is and is not there, and reads it back.
TEST(JointFormat, WrittenJointsReadBackEqualAndHoldOnlyTheirOwnBlock)
{
    TJointDesc written;
    ASSERT_TRUE(ReadRecordText("<joint id=\"DEADBEEF\">" + kHead + "<entity><body_sprite>rope</body_sprite>"
                                   "<setting_radius>3</setting_radius></entity>" + kPrismatic + "</joint>",
                               &written));
    const std::string text = WriteRecordText(written, "joint");
    // Identities are written as eight upper-case hexadecimal digits, padded with zeros, as the
    // next check shows with 0000002A.
    EXPECT_NE(text.find("<joint id=\"DEADBEEF\">"), std::string::npos) << text;
    EXPECT_NE(text.find("<id_body2>0000002A</id_body2>"), std::string::npos) << text;
    EXPECT_NE(text.find("<data_prismatic>"), std::string::npos) << text;
    // The head still says revolute, but that block is all zero and is left out. The writer chooses
    // blocks by their content and not by the type.
    EXPECT_EQ(text.find("<data_revolute>"), std::string::npos) << text;
    EXPECT_EQ(text.find("<data_distance>"), std::string::npos) << text;
    TJointDesc read;
    ASSERT_TRUE(ReadRecordText(text, &read));
    ExpectSameJoint(read, written);

    // A block is empty only when zero bit for bit: with a negative zero it is written, though the member itself,
    // equal to 0 as a number, is not.
    TJointDesc zero;
    // A distance joint with no data: even the block that belongs to the type is not written while
    // it is zero.
    zero.type = e_distanceJoint;
    const std::string none = WriteRecordText(zero, "joint");
    // Bare names are searched for, without brackets, so an opening tag, a closing tag or an empty
    // element would each be found.
    for (const char* absent : {"data_revolute", "data_distance", "data_prismatic", "entity"})
        EXPECT_EQ(none.find(absent), std::string::npos) << absent;
    // Negative zero equals 0 in a comparison but has its sign bit set. The test for an empty block
    // looks at the bits and sees content, while the test for leaving out the member compares
    // numbers and sees 0. The result is a block without bias, so the sign is not carried in the
    // text.
    zero.data_distance.bias = -0.0f;
    const std::string negative = WriteRecordText(zero, "joint");
    EXPECT_NE(negative.find("<data_distance>"), std::string::npos) << negative;
    EXPECT_EQ(negative.find("<bias>"), std::string::npos) << negative;
}

