// The recording of a run and its rewind: the particle systems a run drew are drawn again by the rewind after the
// gadgets that owned them are gone (Stop and a failed run clear the world first).
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DrawTestUtil.h"
#include "FrameRecording.h"
#include "HolderTestUtil.h"
#include "InstrumentLibrary.h"
#include "ParticleSystem.h"
#include "PresentTestUtil.h"
#include "SpriteDrawQueue.h"
#include "WorldDrawHooks.h"

namespace {

constexpr int kSize = 64;

class FrameRecordingTest : public HolderTest {
protected:
    void SetUp() override
    {
        HolderTest::SetUp();
        StartHeadless(kSize, kSize);
        InstallPhysicsModeDrawing();
        white_ = MakeTexture(4, 4, [](int, int) { return 0xFFFFFFFFu; });
        dot_ = std::make_unique<hgeSprite>(white_, 0, 0, 4, 4);
        g_InstrumentLibrary = new InstrumentLibrary;
    }
    void TearDown() override
    {
        delete g_InstrumentLibrary;
        g_InstrumentLibrary = nullptr;
        SpriteDrawQueue::Reset();
        dot_.reset();
        g_Hge->Texture_Free(white_);
        HolderTest::TearDown();
    }

    // A running emitter of long-lived particles in the middle of the screen, with some alive.
    std::unique_ptr<ParticleSystem> Sparks() const
    {
        ParticleSystemInfo info;
        info.sprite = dot_.get();
        info.nEmission = 600;
        info.fLifetime = -1;
        info.fParticleLifeMin = info.fParticleLifeMax = 10;
        info.fSizeStart = info.fSizeEnd = 2;
        info.colColorStart = info.colColorEnd = {1, 1, 1, 1};
        auto system = std::make_unique<ParticleSystem>(info);
        system->MoveTo(kSize / 2, kSize / 2);
        system->Fire();
        for (int i = 0; i < 10; ++i) system->Update(1.0f / 60);
        return system;
    }

    static int LitPixels(const std::vector<DWORD>& pixels)
    {
        int lit = 0;
        for (DWORD p : pixels) lit += (p & 0x00FFFFFF) != 0;
        return lit;
    }

    HTEXTURE white_ = 0;
    std::unique_ptr<hgeSprite> dot_;
};

}  // namespace

TEST_F(FrameRecordingTest, TheRewindDrawsTheRunsParticlesAfterTheirGadgetsAreGone)
{
    // The sparks a gadget drew itself (recorded with its body) and the ones it queued for the world's draw.
    for (bool ownRecords : {true, false}) {
        SCOPED_TRACE(ownRecords ? "the gadget's records" : "the draw queue");
        b2Body* prototype = Box({kPrototypePosition, kPrototypePosition}, {10, 10});
        prototype->typeName = "sparkler";
        prototype->prototype = 1;
        g_InstrumentLibrary->prototypes["sparkler"] = prototype;
        b2Body* gadget = Box({0, 200}, {10, 10});
        gadget->typeName = "sparkler";
        CountingAbility* ability = AddCountingAbility(gadget);
        std::unique_ptr<ParticleSystem> sparks = Sparks();
        ASSERT_GT(sparks->GetParticlesAlive(), 0);

        FrameRecording recording;
        if (ownRecords) {
            QueuedParticle drawn;
            drawn.system = sparks.get();
            sparks->GetPosition(&drawn.x, &drawn.y);
            drawn.info = sparks->info;
            ability->particleRecords.push_back(drawn);
        } else {
            SpriteDrawQueue::QueueParticle(sparks.get());
            ASSERT_EQ(SpriteDrawQueue::GetQueuedParticles().size(), 1u);
        }
        RecordBodyFrame(&recording);
        RecordDrawFrame(&recording);
        ASSERT_EQ(recording.BodyFrameCount(), 1);

        // Stop: the gadget and its particle system go before the rewind draws.
        ability->particleRecords.clear();
        SpriteDrawQueue::Reset();
        sparks.reset();
        ClearPhysicsWorld();
        const std::vector<DWORD> drawn = Capture([&] { DrawRecordedFrame(recording, 0); });
        EXPECT_GT(LitPixels(drawn), 0) << "the recorded sparks are drawn";
        recording.Clear();
        DestroyBodyNow(prototype);
        g_InstrumentLibrary->prototypes.clear();
    }
}
