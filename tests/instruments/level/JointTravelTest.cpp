// How far a run moves the sliders and rods: the farthest each went from where it stood at Go, a rod's turn counted
// on past a half turn; hinges and the instrument library's prototypes are not followed.
#include <cmath>

#include <gtest/gtest.h>

#include "HolderTestUtil.h"
#include "JointTravel.h"
#include "b2DistanceJoint.h"
#include "b2PrismaticJoint.h"
#include "b2RevoluteJoint.h"

namespace {

constexpr float kPi = 3.14159265f;

class JointTravelTest : public HolderTest {
protected:
    // A platform on a slider up a static rail; the platform.
    static b2Body* Lift(b2Body** rail, bool prototype = false)
    {
        *rail = Box(b2Vec2(0, 3000), b2Vec2(10, 10), 0.0f);
        b2Body* platform = Box(b2Vec2(0, 3000), b2Vec2(40, 5));
        platform->prototype = prototype ? 1 : 0;
        PrismaticJointDef slider;
        slider.body1 = *rail;
        slider.body2 = platform;
        slider.anchorPoint = platform->position;
        slider.axis = b2Vec2(0, 1);
        CreateJointWithEntity(&slider);
        return platform;
    }
};

}  // namespace

TEST_F(JointTravelTest, ASliderIsFollowedToItsFarthestAndARodThroughAWholeTurn)
{
    b2Body* rail = nullptr;
    b2Body* platform = Lift(&rail);
    b2Body* pin = Box(b2Vec2(2000, 3000), b2Vec2(5, 5), 0.0f);
    b2Body* bob = Box(b2Vec2(2200, 3000), b2Vec2(10, 10));
    DistanceJointDef rod;
    rod.Initialize(pin, bob, pin->position, bob->position);
    CreateJointWithEntity(&rod);
    b2Body* wheel = Box(b2Vec2(-2000, 3000), b2Vec2(10, 10));
    RevoluteJointDef hinge;
    hinge.body1 = rail;
    hinge.body2 = wheel;
    hinge.anchorPoint = wheel->position;
    CreateJointWithEntity(&hinge);

    JointTravel travel;
    travel.Start();
    ASSERT_EQ(travel.Joints().size(), 2u) << "the slider and the rod, not the hinge";
    // The platform up 150 and back down to 50; the bob once round its pin, anticlockwise, in twelfths.
    for (float up : {50.0f, 150.0f, 50.0f}) {
        platform->SetCenterPose(b2Vec2(0, 3000 + up), 0.0f);
        travel.Update();
    }
    for (int k = 1; k <= 12; ++k) {
        const float a = 2 * kPi * k / 12;
        bob->SetCenterPose(pin->position + 200.0f * b2Vec2(std::cos(a), std::sin(a)), 0.0f);
        travel.Update();
    }
    for (const JointTravel::Followed& f : travel.Joints()) {
        if (f.slider) EXPECT_NEAR(f.farthest, 150.0f, 0.5f) << "the farthest, not where it ended";
        else EXPECT_NEAR(f.farthest, 2 * kPi, 0.01f) << "a whole turn, not the half turn its line reads";
    }

    // A new run starts from nothing.
    travel.Start();
    travel.Update();
    for (const JointTravel::Followed& f : travel.Joints()) EXPECT_NEAR(f.farthest, 0.0f, 0.01f);
}

TEST_F(JointTravelTest, APrototypesSliderIsNotFollowed)
{
    b2Body* rail = nullptr;
    Lift(&rail, true);
    JointTravel travel;
    travel.Start();
    EXPECT_TRUE(travel.Joints().empty());
}
