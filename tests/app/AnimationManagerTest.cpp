// The animation manager: handles, keys, the sequence of parts, shared parts swapped between instances,
// spawned animations and the render records of replays.
#include <gtest/gtest.h>

#include "AnimationManager.h"
#include "DrawTestUtil.h"
#include "FrameAnimation.h"

namespace {

constexpr float kFrameTime = 0.1f;  // the fixture's parts run at 10 frames per second

class AnimationManagerTest : public AnimationFixture {
protected:
    // Creates and starts an instance. The three flags, as the tests below show, are play, restart
    // from frame 0, and hold the start for one second. It returns a value, so it can only use
    // EXPECT and goes on after a failure.
    static AnimationHandle Started(const char* name)
    {
        const AnimationHandle h = AnimationManager::CreateAnimation(name);
        EXPECT_NE(h, kNoAnimation) << name;
        EXPECT_TRUE(AnimationManager::StartAnimation(h, true, false, false));
        return h;
    }

    // What is expected right after one update: the index of the part within the declaration, the
    // frame within that part, and whether the sequence reported its end.
    struct Step {
        int part;
        int frame;
        bool finished;
    };
    // One update of kFrameTime per step.
    static void ExpectSteps(AnimationHandle h, const std::vector<Step>& steps)
    {
        for (size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE("update " + std::to_string(i + 1));
            EXPECT_TRUE(AnimationManager::UpdateAnimation(h, kFrameTime));
            const AnimationState s = StateOf(h);
            EXPECT_EQ(s.part, steps[i].part);
            EXPECT_EQ(s.frame, steps[i].frame);
            // The finished flag belongs to the manager and takes no handle, so it is read before
            // any other instance is updated.
            EXPECT_EQ(AnimationManager::SequenceFinished(), steps[i].finished);
        }
    }

    // The colour drawn at a point of each instance, drawn at scale 1 with its hot spot at (x, y).
    static std::vector<DWORD> Drawn(const std::vector<AnimationHandle>& handles)
    {
        int w = 0;
        std::vector<DWORD> px = Capture(
            [&] {
                // Instances stand 16 apart, so 8 x 8 frames do not touch: the second has its hot
                // spot at x = 26.
                for (size_t i = 0; i < handles.size(); ++i)
                    AnimationManager::RenderAnimation(handles[i], 10.0f + 16 * i, 10.0f, 0.0f, 1.0f);
            },
            &w);
        std::vector<DWORD> colours;
        // Reads the pixel at each hot spot. The alpha bits are forced on so that the value can be
        // compared exactly with the opaque strip colours.
        for (size_t i = 0; i < handles.size(); ++i)
            colours.push_back(PixelAt(px, w, 10 + 16 * static_cast<int>(i), 10) | 0xFF000000);
        return colours;
    }
};

}  // namespace

TEST_F(AnimationManagerTest, HandlesCountOnlySuccessfulCreations)
{
    EXPECT_EQ(AnimationManager::CreateAnimation("nothing"), kNoAnimation);
    EXPECT_EQ(AnimationManager::CreateAnimation(nullptr), kNoAnimation);
    // The two failures before this used up no number, so the first success is handle 0.
    EXPECT_EQ(AnimationManager::CreateAnimation("loop4"), 0);
    EXPECT_EQ(AnimationManager::CreateAnimation("loop4"), 1);
    // A declaration whose first part is missing gives a handle that does nothing.
    const AnimationHandle dead = AnimationManager::CreateAnimation("nofirst");
    // The dead handle does take a number, which is why the next creation gives 3.
    EXPECT_EQ(dead, 2);
    AnimationManager::StartAnimation(dead, true, false, true);
    EXPECT_FALSE(AnimationManager::UpdateAnimation(dead, kFrameTime));
    EXPECT_EQ(AnimationManager::GetCurrentPart(dead), nullptr);
    EXPECT_EQ(AnimationManager::CreateAnimation("loop4"), 3);
    // No instance is playing before it is started.
    EXPECT_FALSE(AnimationManager::UpdateAnimation(0, kFrameTime));
    EXPECT_FALSE(AnimationManager::StartAnimation(kNoAnimation, true, false, false));
    // 99 was not given out by any creation here, and an unknown handle is refused like
    // kNoAnimation.
    EXPECT_FALSE(AnimationManager::StartAnimation(99, true, false, false));
}

// With frame 3 not shown, a round takes three updates, so the end is reported on updates 4 and 7.
TEST_F(AnimationManagerTest, FourFrameLoopShowsZeroOneTwoZeroAndFinishesAtTheWrap)
{
    const AnimationHandle h = Started("loop4");
    // The first update only starts the clock; frame 3 is replaced by frame 0 within its update.
    ExpectSteps(h, {{0, 0, false}, {0, 1, false}, {0, 2, false}, {0, 0, true}, {0, 1, false}, {0, 2, false},
                    {0, 0, true}});
}

TEST_F(AnimationManagerTest, SequenceWithoutLoopHoldsItsLastFrameUntilRewound)
{
    const AnimationHandle h = Started("once4");
    // The flag stays set on each update after the end, and the updates still return true: holding
    // the last frame counts as playing.
    ExpectSteps(h, {{0, 0, false}, {0, 1, false}, {0, 2, false}, {0, 3, true}, {0, 3, true}, {0, 3, true}});
    AnimationManager::RewindAnimation(h);
    // The first update after a rewind already shows frame 1. The clock is running by then, unlike
    // after a fresh start, where one update is spent on frame 0.
    ExpectSteps(h, {{0, 1, false}, {0, 2, false}, {0, 3, true}});
}

TEST_F(AnimationManagerTest, PartsFollowOneAnotherWithinAnUpdate)
{
    // anm_a (2 frames, no loop) then anm_b (3 frames), which takes the mode of the part that ended.
    const AnimationHandle h = Started("two_parts");
    // The second update brings anm_a to its last frame and moves on to frame 0 of anm_b at once,
    // so frame 1 of anm_a is not seen. Only the end of the last part sets the finished flag.
    ExpectSteps(h, {{0, 0, false}, {1, 0, false}, {1, 1, false}, {1, 2, true}, {1, 2, true}});
}

TEST_F(AnimationManagerTest, LoopSettingChangesTheSharedParts)
{
    const AnimationHandle h = Started("once4");
    const AnimationHandle other = Started("once4");
    AnimationManager::SetAnimationLoop(h, true);
    ExpectSteps(h, {{0, 0, false}, {0, 1, false}, {0, 2, false}, {0, 0, true}});
    // This instance was not asked to loop. It wraps because both instances use the same part, and
    // the loop mode lives in that part.
    ExpectSteps(other, {{0, 0, false}, {0, 1, false}, {0, 2, false}, {0, 0, true}});
    AnimationManager::SetAnimationLoop(h, false);
    // The instance stands on frame 0 after its wrap, so with the loop off again it runs through 1
    // and 2 and ends on 3.
    ExpectSteps(h, {{0, 1, false}, {0, 2, false}, {0, 3, true}});
}

TEST_F(AnimationManagerTest, TwoInstancesKeepTheirOwnFramesThroughInterleavedUpdatesAndDraws)
{
    const AnimationHandle a = Started("loop4");
    const AnimationHandle b = Started("loop4");
    for (int i = 0; i < 3; ++i) AnimationManager::UpdateAnimation(a, kFrameTime);
    AnimationManager::UpdateAnimation(b, kFrameTime);
    // Three updates bring a to frame 2 and one leaves b on frame 0. Both draw through one shared
    // part, so each drawing has to use the frame of its own instance, whatever was updated or
    // drawn last.
    EXPECT_EQ(Drawn({a, b}), (std::vector<DWORD>{kStripRow0[2], kStripRow0[0]}));
    AnimationManager::UpdateAnimation(b, kFrameTime);
    EXPECT_EQ(Drawn({a, b}), (std::vector<DWORD>{kStripRow0[2], kStripRow0[1]}));
    AnimationManager::UpdateAnimation(a, kFrameTime);
    AnimationManager::UpdateAnimation(b, kFrameTime);
    // Here a has wrapped from 2 to 0 and b has gone from 1 to 2. Drawing them in the opposite
    // order shows that the order does not matter.
    EXPECT_EQ(Drawn({b, a}), (std::vector<DWORD>{kStripRow0[2], kStripRow0[0]}));
    EXPECT_EQ(StateOf(a).frame, 0);
    EXPECT_EQ(StateOf(b).frame, 2);
}

TEST_F(AnimationManagerTest, StartRequestsOnAPlayingInstance)
{
    const AnimationHandle h = Started("loop4");
    AnimationManager::UpdateAnimation(h, kFrameTime);
    AnimationManager::UpdateAnimation(h, kFrameTime);
    ASSERT_EQ(StateOf(h).frame, 1);

    // Without the restart flag, starting an instance that already plays succeeds and keeps its
    // frame.
    EXPECT_TRUE(AnimationManager::StartAnimation(h, true, false, false));
    EXPECT_EQ(StateOf(h).frame, 1);

    // Asking it to stop rewinds the shared part only: it keeps playing, drawn at its own frame.
    EXPECT_TRUE(AnimationManager::StartAnimation(h, false, false, false));
    EXPECT_EQ(AnimationManager::GetCurrentPart(h)->GetFrame(), 0);
    EXPECT_TRUE(StateOf(h).playing);
    EXPECT_EQ(Drawn({h}), (std::vector<DWORD>{kStripRow0[1]}));
    // The update goes on from the instance's own frame 1 to 2, not from the rewound 0 of the
    // shared part.
    ExpectSteps(h, {{0, 2, false}});

    // The restart flag takes effect at once, without waiting for an update.
    EXPECT_TRUE(AnimationManager::StartAnimation(h, true, true, false));
    EXPECT_EQ(StateOf(h).frame, 0);
    EXPECT_EQ(StateOf(h).part, 0);
}

TEST_F(AnimationManagerTest, DelayedStartHoldsTheFirstFrameForOneSecond)
{
    const AnimationHandle h = AnimationManager::CreateAnimation("loop4");
    ASSERT_TRUE(AnimationManager::StartAnimation(h, true, false, true));
    // Three updates add up to 0.75 s, inside the hold. The fourth reaches exactly 1 s, since 0.25
    // has no rounding error in a float, and the frame moves on within that same update.
    for (int i = 0; i < 3; ++i) {
        AnimationManager::UpdateAnimation(h, 0.25f);
        EXPECT_EQ(StateOf(h).frame, 0) << "after " << 0.25f * (i + 1) << " s";
    }
    AnimationManager::UpdateAnimation(h, 0.25f);
    EXPECT_NE(StateOf(h).frame, 0);
}

TEST_F(AnimationManagerTest, UpdateOfAnInstanceNotPlayingLeavesTheFinishedFlag)
{
    const AnimationHandle h = Started("once4");
    for (int i = 0; i < 4; ++i) AnimationManager::UpdateAnimation(h, kFrameTime);
    ASSERT_TRUE(AnimationManager::SequenceFinished());
    const AnimationHandle idle = AnimationManager::CreateAnimation("once4");
    // This instance was created but not started. The flag read below still tells of the earlier
    // instance, so a caller has to check the result of the update before relying on the flag.
    EXPECT_FALSE(AnimationManager::UpdateAnimation(idle, kFrameTime));
    EXPECT_FALSE(AnimationManager::UpdateAnimation(kNoAnimation, kFrameTime));
    EXPECT_TRUE(AnimationManager::SequenceFinished());
}

TEST_F(AnimationManagerTest, KeysGiveBackTheSameInstance)
{
    AnimationDeclaration* loop4 = AnimationManager::GetDeclaration("loop4");
    // Both hold 0 on purpose: an owner is known by its address, not by its value, so these two
    // make different keys.
    const int owner = 0, other = 0;
    AnimationKey key;
    EXPECT_FALSE(AnimationManager::MakeKey(nullptr, &owner, 7, &key));
    EXPECT_EQ(key, AnimationKey());
    ASSERT_TRUE(AnimationManager::MakeKey(loop4, &owner, 7, &key));

    AnimationState* state = AnimationManager::GetOrCreateState(key);
    ASSERT_NE(state, nullptr);
    EXPECT_FALSE(state->playing);
    EXPECT_EQ(state->owner, &owner);
    ASSERT_TRUE(AnimationManager::PlayByKey(key, true, false));
    AnimationManager::UpdateByKey(key, kFrameTime);
    AnimationManager::UpdateByKey(key, kFrameTime);
    // The pointer stays the same across playing and updating, so asking again finds the state and
    // does not make a second one.
    EXPECT_EQ(AnimationManager::GetOrCreateState(key), state);
    EXPECT_EQ(state->frame, 1);

    struct Case {
        const char* what;
        AnimationKey key;
    };
    // Each case differs from the key above in just one field, which shows that all three fields
    // take part in finding a state.
    const Case others[] = {
        {"another id", {&owner, 8, loop4}},
        {"another owner", {&other, 7, loop4}},
        {"another declaration", {&owner, 7, AnimationManager::GetDeclaration("once4")}},
    };
    for (const Case& c : others) {
        SCOPED_TRACE(c.what);
        AnimationState* made = AnimationManager::GetOrCreateState(c.key);
        ASSERT_NE(made, nullptr);
        EXPECT_NE(made, state);
        EXPECT_EQ(made->frame, 0);
    }
    // No state is made for a key without an owner, nor for a declaration whose first part is
    // missing.
    EXPECT_EQ(AnimationManager::GetOrCreateState({nullptr, 7, loop4}), nullptr);
    EXPECT_EQ(AnimationManager::GetOrCreateState({&owner, 7, AnimationManager::GetDeclaration("nofirst")}), nullptr);

    // A handle's instance is the state of its key: (manager, handle, declaration).
    const AnimationHandle h = Started("loop4");
    AnimationKey handleKey;
    ASSERT_TRUE(AnimationManager::GetHandleKey(h, &handleKey));
    EXPECT_EQ(handleKey.id, h);
    EXPECT_EQ(handleKey.declaration, loop4);
    AnimationManager::UpdateAnimation(h, kFrameTime);
    AnimationManager::UpdateAnimation(h, kFrameTime);
    // Frame 1 shows that this is the handle's own state, as a newly made one would be at frame 0.
    EXPECT_EQ(AnimationManager::GetOrCreateState(handleKey)->frame, 1);

    // The key leads to the declaration's shared part, not to a copy for this instance. The
    // declaration has a single part, so index 1 is out of range.
    EXPECT_EQ(AnimationManager::GetPartByKey(key, 0), AnimationManager::GetDeclarationPart("loop4", 0));
    EXPECT_EQ(AnimationManager::GetPartByKey(key, 1), nullptr);
    EXPECT_EQ(AnimationManager::GetPartByKey(key, -1), nullptr);
    AnimationManager::EraseState(key);
    EXPECT_EQ(AnimationManager::FindState(key), nullptr);
    EXPECT_EQ(AnimationManager::GetCurrentPartByKey(key), nullptr);
}

TEST_F(AnimationManagerTest, DeleteForgetsTheInstanceAndNotTheCallersVariable)
{
    const AnimationHandle h = Started("loop4");
    const size_t states = AnimationManager::StateCount();
    AnimationHandle variable = h;
    EXPECT_TRUE(AnimationManager::DeleteAnimation(&variable));
    // The function takes a pointer but does not reset the variable, so the caller is left with a
    // handle that no longer plays.
    EXPECT_EQ(variable, h);
    EXPECT_EQ(AnimationManager::StateCount(), states - 1);
    EXPECT_FALSE(AnimationManager::UpdateAnimation(h, kFrameTime));
    // Deleting twice still returns true: the result does not say whether something was removed.
    // Only kNoAnimation and a null pointer give false here.
    EXPECT_TRUE(AnimationManager::DeleteAnimation(&variable));  // no longer registered
    AnimationHandle none = kNoAnimation;
    EXPECT_FALSE(AnimationManager::DeleteAnimation(&none));
    EXPECT_FALSE(AnimationManager::DeleteAnimation(nullptr));
}

TEST_F(AnimationManagerTest, SpawnedAnimationsRunOnceAndFreeThemselves)
{
    const int owner = 0;
    AnimationKey key;
    // Spawning fills in the key, which is the caller's only way to reach the animation later. The
    // id comes from a range of its own that starts at kFirstSpawnId.
    ASSERT_TRUE(AnimationManager::SpawnAnimation(&key, "once4", 30, 40, 0.5f, &owner));
    EXPECT_EQ(key.id, AnimationManager::kFirstSpawnId);
    EXPECT_EQ(key.owner, &owner);
    EXPECT_EQ(AnimationManager::FindState(key)->x, 30.0f);

    // Not playing until restarted: updates leave it where it is.
    for (int i = 0; i < 6; ++i) AnimationManager::UpdateSpawned(kFrameTime);
    ASSERT_TRUE(AnimationManager::IsSpawned(key));
    EXPECT_EQ(AnimationManager::FindState(key)->frame, 0);

    ASSERT_TRUE(AnimationManager::RestartSpawned(key));
    EXPECT_FALSE(AnimationManager::RestartSpawned(key));  // already playing
    int updates = 0;
    // The limit of 20 ends the loop if the animation is never freed, so the test fails on the
    // count below instead of hanging.
    while (AnimationManager::IsSpawned(key) && updates < 20) {
        AnimationManager::UpdateSpawned(kFrameTime);
        ++updates;
    }
    // Frames 0 to 3, one more update to stop on the last.
    EXPECT_EQ(updates, 5);
    EXPECT_EQ(AnimationManager::FindState(key), nullptr);
    EXPECT_EQ(AnimationManager::StateCount(), 0u);

    AnimationKey next;
    EXPECT_TRUE(AnimationManager::SpawnAnimation(&next, "loop4", 0, 0, 0, &owner));
    // The id moves on although the first animation is gone, so its old key cannot match the new
    // one.
    EXPECT_EQ(next.id, AnimationManager::kFirstSpawnId + 1);
    AnimationKey unowned;
    EXPECT_FALSE(AnimationManager::SpawnAnimation(&unowned, "loop4", 0, 0, 0, nullptr));
    EXPECT_NE(unowned.declaration, nullptr);  // the key is filled all the same
    EXPECT_FALSE(AnimationManager::SpawnAnimation(&unowned, "nothing", 0, 0, 0, &owner));
    EXPECT_FALSE(AnimationManager::SpawnAnimation(&unowned, "nofirst", 0, 0, 0, &owner));
    EXPECT_FALSE(AnimationManager::RestartSpawned(unowned));
    // Only the "loop4" animation with an owner was added; the failed spawns left nothing behind.
    EXPECT_EQ(AnimationManager::SpawnedCount(), 1u);
}

TEST_F(AnimationManagerTest, SpawnedAnimationsOfOneDeclarationEndEachAtItsOwnEnd)
{
    const int owner = 0;
    AnimationKey first, second;
    ASSERT_TRUE(AnimationManager::SpawnAnimation(&first, "once4", 0, 0, 0, &owner));
    ASSERT_TRUE(AnimationManager::RestartSpawned(first));
    AnimationManager::UpdateSpawned(kFrameTime);
    AnimationManager::UpdateSpawned(kFrameTime);
    ASSERT_TRUE(AnimationManager::SpawnAnimation(&second, "once4", 0, 0, 0, &owner));
    ASSERT_TRUE(AnimationManager::RestartSpawned(second));
    // The second, updated after the first every frame, is still running when the first ends.
    for (int i = 0; i < 3; ++i) AnimationManager::UpdateSpawned(kFrameTime);
    // Two updates before the second spawn and three after make five for the first, the count at
    // which a four-frame animation frees itself. The second has had three and stands on frame 2,
    // so it needs two more.
    EXPECT_FALSE(AnimationManager::IsSpawned(first));
    ASSERT_TRUE(AnimationManager::IsSpawned(second));
    EXPECT_EQ(AnimationManager::FindState(second)->frame, 2);
    AnimationManager::UpdateSpawned(kFrameTime);
    AnimationManager::UpdateSpawned(kFrameTime);
    EXPECT_FALSE(AnimationManager::IsSpawned(second));
}

TEST_F(AnimationManagerTest, ClearingSpawnedAnimationsLeavesNoStateBehind)
{
    const int owner = 0;
    const AnimationHandle h = Started("loop4");
    AnimationKey key;
    // The same key is filled three times, so afterwards it names the last animation spawned.
    for (int i = 0; i < 3; ++i) AnimationManager::SpawnAnimation(&key, "loop4", 0, 0, 0, &owner);
    AnimationManager::RestartSpawned(key);
    ASSERT_EQ(AnimationManager::SpawnedCount(), 3u);
    // Three spawned animations and the one made through a handle share the same store of states.
    // Clearing the spawned ones must leave the handle's state, which is the 1 expected below.
    ASSERT_EQ(AnimationManager::StateCount(), 4u);
    AnimationManager::ClearSpawned();
    EXPECT_EQ(AnimationManager::SpawnedCount(), 0u);
    EXPECT_EQ(AnimationManager::StateCount(), 1u);
    EXPECT_TRUE(AnimationManager::UpdateAnimation(h, kFrameTime));

    AnimationManager::SpawnAnimation(&key, "loop4", 0, 0, 0, &owner);
    // Removing a single animation also drops its state, so the count returns to that of the handle
    // alone.
    AnimationManager::RemoveSpawned(key);
    EXPECT_FALSE(AnimationManager::IsSpawned(key));
    EXPECT_EQ(AnimationManager::StateCount(), 1u);
}

TEST_F(AnimationManagerTest, RenderRecordsAreKeptOnlyWhileTheSimulationRuns)
{
    const int owner = 0;
    const AnimationHandle h = Started("loop4");
    AnimationManager::UpdateAnimation(h, kFrameTime);
    AnimationManager::UpdateAnimation(h, kFrameTime);
    AnimationKey spawned;
    AnimationManager::SpawnAnimation(&spawned, "loop4", 50, 60, 1.0f, &owner);
    AnimationManager::RestartSpawned(spawned);
    // Draws the handle's instance first and the spawned ones second, which fixes the order of the
    // records checked below.
    auto drawAll = [&] {
        Capture([&] {
            AnimationManager::RenderAnimation(h, 10, 20, 0.5f, 1.0f);
            AnimationManager::RenderSpawned();
        });
    };

    drawAll();  // nothing installed: stopped
    {
        SimulationRunning stopped(false);
        drawAll();
    }
    EXPECT_TRUE(AnimationManager::GetRenderQueue().empty());

    // Lives until the end of the test, so the simulation counts as running for all that follows.
    SimulationRunning running;
    drawAll();
    const std::vector<AnimationRenderRecord>& queue = AnimationManager::GetRenderQueue();
    // One record for each drawing, and none left from the two calls made while stopped.
    ASSERT_EQ(queue.size(), 2u);
    const AnimationRenderRecord& r = queue[0];
    EXPECT_EQ(r.declaration, AnimationManager::GetDeclaration("loop4"));
    EXPECT_EQ(r.x, 10.0f);
    EXPECT_EQ(r.y, 20.0f);
    EXPECT_EQ(r.rotation, 0.5f);
    // The frame is that of the instance after two updates, so a replay can show it without the
    // state itself.
    EXPECT_EQ(r.frame, 1);
    EXPECT_EQ(r.part, 0);
    EXPECT_TRUE(r.playing);
    EXPECT_EQ(r.hotX, 2.0f);
    EXPECT_EQ(r.hotY, 3.0f);
    EXPECT_EQ(r.rectX, 0.0f);
    EXPECT_EQ(r.rectWidth, 8.0f);
    EXPECT_EQ(r.rectHeight, 8.0f);
    // A record of a spawned animation carries its position and playing state, but its hot spot and
    // rectangle stay zero, unlike those of a handle.
    const AnimationRenderRecord& s = queue[1];
    EXPECT_EQ(s.x, 50.0f);
    EXPECT_EQ(s.y, 60.0f);
    EXPECT_EQ(s.rotation, 0.0f);
    EXPECT_EQ(s.hotX, 0.0f);
    EXPECT_EQ(s.rectWidth, 0.0f);
    EXPECT_TRUE(s.playing);
    AnimationManager::ClearRenderQueue();
    EXPECT_TRUE(AnimationManager::GetRenderQueue().empty());
}

TEST_F(AnimationManagerTest, DrawnAtTheViewZoomWithoutScaleAndWhiteAtAGivenAlpha)
{
    const AnimationHandle h = Started("loop4");  // frame 0, red; hot spot (2, 3)
    ViewTransform::zoom = 2.0f;
    int w = 0;
    std::vector<DWORD> px = Capture([&] { AnimationManager::RenderAnimation(h, 20, 20, 0); }, &w);
    EXPECT_TRUE(NearColour(PixelAt(px, w, 16, 14), 0xFFFF0000));  // (20 - 2 x 2, 20 - 3 x 2)
    // At zoom 2 the 8 x 8 frame covers 16 x 16 pixels from (16, 14), so (31, 29) is its last
    // pixel, and columns 15 and 32 are just outside.
    EXPECT_TRUE(NearColour(PixelAt(px, w, 31, 29), 0xFFFF0000));
    EXPECT_TRUE(NearColour(PixelAt(px, w, 15, 14), 0xFF000000));
    EXPECT_TRUE(NearColour(PixelAt(px, w, 32, 29), 0xFF000000));

    // The zoom is shared state, so it is put back to 1, which also serves the tests that run
    // later.
    ViewTransform::zoom = 1.0f;
    px = Capture([&] { AnimationManager::RenderAnimation(h, 20, 20, 0, std::nullopt, 128); }, &w);
    // Red at alpha 128 over black gives 128, or 0x80. The frame now covers columns 18 to 25, so 26
    // is background.
    EXPECT_TRUE(NearColour(PixelAt(px, w, 20, 20), 0xFF800000));
    EXPECT_TRUE(NearColour(PixelAt(px, w, 26, 20), 0xFF000000));
}

TEST_F(AnimationManagerTest, EveryPartIsDrawnAtTheDeclarationsFrameSize)
{
    // The first part is 8 x 8, the declaration's rectangle 16 x 16: the frame is cut 16 x 16 from its corner.
    const AnimationHandle h = Started("sizes");
    FrameAnimation* part = AnimationManager::GetCurrentPart(h);
    ASSERT_NE(part, nullptr);
    int w = 0;
    std::vector<DWORD> px = Capture(
        [&] {
            AnimationManager::RenderAnimation(h, 0, 0, 0, 1.0f);
            part->Render(40, 0);  // afterwards the part draws its own frame again
        },
        &w);
    // The four points fall in the four 8 x 8 quarters of the 16 x 16 cut: the first two frames of
    // the upper row and the two below them.
    EXPECT_TRUE(NearColour(PixelAt(px, w, 2, 2), kStripRow0[0]));
    EXPECT_TRUE(NearColour(PixelAt(px, w, 13, 2), kStripRow0[1]));
    EXPECT_TRUE(NearColour(PixelAt(px, w, 2, 13), kStripRow1[0]));
    EXPECT_TRUE(NearColour(PixelAt(px, w, 13, 13), kStripRow1[1]));
    EXPECT_TRUE(NearColour(PixelAt(px, w, 17, 2), 0xFF000000));
    // Drawn directly, the part covers only columns 40 to 47. The larger size must not stay in the
    // shared part after the manager has drawn with it.
    EXPECT_TRUE(NearColour(PixelAt(px, w, 42, 2), kStripRow0[0]));
    EXPECT_TRUE(NearColour(PixelAt(px, w, 49, 2), 0xFF000000));
    EXPECT_EQ(part->GetWidth(), 8.0f);
}

TEST_F(AnimationManagerTest, ReleasingTheDeclarationsForgetsEveryInstance)
{
    const int owner = 0;
    const AnimationHandle h = Started("loop4");
    AnimationKey key;
    AnimationManager::SpawnAnimation(&key, "loop4", 0, 0, 0, &owner);
    AnimationManager::ReleaseAll();
    EXPECT_EQ(AnimationManager::GetDeclaration("loop4"), nullptr);
    EXPECT_FALSE(AnimationManager::UpdateAnimation(h, kFrameTime));
    EXPECT_EQ(AnimationManager::GetCurrentPart(h), nullptr);
    EXPECT_EQ(AnimationManager::StateCount(), 0u);
    EXPECT_EQ(AnimationManager::SpawnedCount(), 0u);
    // Nothing is compared here: drawing and updating with a stale handle and no spawned animations
    // just has to do nothing.
    Capture([&] {
        AnimationManager::RenderAnimation(h, 0, 0, 0);
        AnimationManager::RenderSpawned();
    });
    AnimationManager::UpdateSpawned(kFrameTime);
    AnimationHandle variable = h;
    EXPECT_TRUE(AnimationManager::DeleteAnimation(&variable));
    // Handles are not given out again.
    AnimationManager::LoadAnimations(kList);
    // The handle counter outlives the release, so a handle kept from before cannot come to mean a
    // new instance.
    EXPECT_EQ(AnimationManager::CreateAnimation("loop4"), h + 1);
}
