// Animated world objects: the animations of their description's states, the idle state played and drawn, the
// start delay, the fade-in and the release of their instances.
#include "AnimationManager.h"
#include "CAnimWorldObject.h"
#include "WorldTestUtil.h"

namespace {

// Builds one animated object per test from a description whose state strings name declared
// animations, then compares the object's handles, state and frames with what AnimationManager
// holds for them. SetUp has to run first, since it declares the animations and adds the field the
// object is put on. Make then turns the states into an object, and FrameOf follows a handle to the
// animation state behind it, which tells whether time has moved it.
class AnimatedObjects : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        DeclareAnimations({"glow", "shine", "blink"});
        field_ = AddField(0, 0, 0, 1023, 767);
    }

    // The result is null both when the world makes nothing and when it makes an object of another
    // class, so a caller has to check it before use.
    CAnimWorldObject* Make(const std::vector<std::string>& states)
    {
        AddDescription({.name = "thing", .spritePath = "", .animation = "a", .states = states});
        SwitchToTestLocation();
        return dynamic_cast<CAnimWorldObject*>(
            World().CreateWorldObject("thing", WorldObjectType::Animated, field_, 0, false));
    }

    // Goes from handle to key to state. Either lookup failing gives -1, so a 0 means an existing
    // animation on its first frame and not a missing one.
    static int FrameOf(AnimationHandle handle)
    {
        AnimationKey key;
        if (!AnimationManager::GetHandleKey(handle, &key)) return -1;
        const AnimationState* state = AnimationManager::FindState(key);
        return state ? state->frame : -1;
    }

    WorldField* field_ = nullptr;
};

}  // namespace

TEST_F(AnimatedObjects, TheIdleStateGivesTheFirstAndSecondAnimation)
{
    // The idle state is listed second on purpose: taking simply the first state would give "blink"
    // and fail the last expectation.
    CAnimWorldObject* object = Make({AnimState("open", {"blink"}), AnimState("idle", {"glow"}, {"shine"})});
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->States().count("idle"), 1u);
    EXPECT_EQ(object->firstAnimation, object->States().at("idle").first.front());
    EXPECT_EQ(object->secondAnimation, object->States().at("idle").second.front());
    EXPECT_NE(object->firstAnimation, kNoAnimation);
    EXPECT_NE(object->secondAnimation, kNoAnimation);
    EXPECT_NE(object->States().at("open").first.front(), object->firstAnimation);
}

TEST_F(AnimatedObjects, WithoutAPlayableIdleStateNoObjectIsMade)
{
    const std::vector<std::string> cases[] = {
        {AnimState("open", {"glow"})},
        {AnimState("Idle", {"glow"})},  // letter case counts
        {AnimState("idle", {"unknown"})},
        {AnimState("idle", {}, {"glow"})},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // Starts each round without the descriptions and objects of the one before, so that the
        // object list checked below speaks for this case alone.
        listed_.clear();
        World().ReleaseLocation();
        EXPECT_EQ(Make(cases[i]), nullptr);
        EXPECT_TRUE(World().Fields().at(0).objects.empty());
    }
}

TEST_F(AnimatedObjects, AnimationNamedInTwoStatesIsOneInstance)
{
    CAnimWorldObject* object = Make({AnimState("idle", {"glow"}), AnimState("open", {"blink", "glow"})});
    ASSERT_NE(object, nullptr);
    const AnimationHandle idle = object->States().at("idle").first.front();
    EXPECT_EQ(object->States().at("open").first.back(), idle);
    // Set directly to skip the start delay, as a waiting object does not advance its frames.
    object->state = CAnimWorldObject::kAnimating;
    ASSERT_EQ(FrameOf(idle), 0);
    // Three steps of 0.13 s are 0.39 s, about three frames of 0.125 s, so the frame seen through
    // the other state must have left 0.
    for (int i = 0; i < 3; ++i) object->Update(0.13f);  // 8 frames a second
    EXPECT_GT(FrameOf(object->States().at("open").first.back()), 0);
}

TEST_F(AnimatedObjects, HoldStillForTheirStartDelayThenAnimate)
{
    CAnimWorldObject* object = Make({AnimState("idle", {"glow"})});
    ASSERT_NE(object, nullptr);
    object->SetAnimBegin(2.5f);
    EXPECT_FLOAT_EQ(object->GetAnimBegin(), 2.5f);
    // Four half seconds use up 2.0 of the 2.5 s, so the object has started but still waits.
    for (int i = 0; i < 4; ++i) object->Update(0.5f);
    EXPECT_TRUE(object->started);
    EXPECT_EQ(object->state, CAnimWorldObject::kWaiting);
    EXPECT_EQ(FrameOf(object->firstAnimation), 0);
    object->Update(0.5f);  // the delay runs out: this update does not animate yet
    EXPECT_EQ(object->state, CAnimWorldObject::kAnimating);
    EXPECT_EQ(FrameOf(object->firstAnimation), 0);
    for (int i = 0; i < 3; ++i) object->Update(0.13f);
    EXPECT_GT(FrameOf(object->firstAnimation), 0);
}

TEST_F(AnimatedObjects, FadeInFromNothingToFullAlpha)
{
    CAnimWorldObject* object = Make({AnimState("idle", {"glow"})});
    ASSERT_NE(object, nullptr);
    object->SetPosition(200, 200);
    object->scale = 0.0f;
    object->fadingIn = true;
    // Ten frames stop the fade part way. Alpha follows the scale, so a scale of 0.3 would mean an
    // alpha of about 76.5.
    RunWorldFrames(10);
    EXPECT_TRUE(object->fadingIn);
    EXPECT_GT(object->scale, 0.2f);
    EXPECT_LT(object->scale, 0.5f);
    EXPECT_NEAR(object->alpha, object->scale * 255.0f, 0.5f);
    EXPECT_FLOAT_EQ(object->GetFade(), object->scale);
    RunWorldFrames(40);
    EXPECT_FALSE(object->fadingIn);
    EXPECT_FLOAT_EQ(object->scale, 1.0f);
    EXPECT_NEAR(object->alpha, 255.0f, 0.5f);
    EXPECT_FALSE(SameColour(PixelAt(200, 200), 0xFF000000, 2));
}

TEST_F(AnimatedObjects, AreNeverHitAndReleaseTheirInstancesWhenDestroyed)
{
    CAnimWorldObject* object = Make({AnimState("idle", {"glow"}, {"shine"}), AnimState("open", {"glow"})});
    ASSERT_NE(object, nullptr);
    object->SetPosition(200, 200);
    EXPECT_FALSE(object->HitTest(200, 200));
    // Copied before the deletion, because the object cannot be read afterwards.
    const AnimationHandle first = object->firstAnimation, second = object->secondAnimation;
    AnimationKey key;
    // Shows that the handle resolves while the object lives, so the failed lookup below is due to
    // the deletion. "glow" stands in two states, and neither may keep it alive.
    ASSERT_TRUE(AnimationManager::GetHandleKey(first, &key));
    World().DeleteObject(object);
    EXPECT_FALSE(AnimationManager::GetHandleKey(first, &key));
    EXPECT_FALSE(AnimationManager::GetHandleKey(second, &key));
}
