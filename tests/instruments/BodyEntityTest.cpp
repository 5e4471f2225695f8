// Body entities on the headless engine: the body sprite, render blocks chosen by the body's enable flag, the
// shadow, colour, crop and visibility, their animations with the frames recorded while the simulation runs,
// and their abilities.
#include <gtest/gtest.h>

#include "DrawTestUtil.h"
#include "HolderTestUtil.h"
#include "InstrumentLibrary.h"
#include "hgeSprite.h"

namespace {

constexpr const char* kInstrumentScript = "Data/Instr/instr.res";
constexpr DWORD kBlack = 0xFF000000;
constexpr DWORD kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;
constexpr DWORD kYellow = 0xFFFFFF00;

// World (40, 30) lies at screen (40, 30) with the view at rest; the sprites' hot spots are their top-left.
const b2Vec2 kAt(40, 30);

// Every test starts with one body at kAt, its entity, and a stopped simulation. The entity reads
// its sprites through the global g_InstrumentLibrary, so the library has to be there before a test
// calls LoadSprites.
class BodyEntityTest : public AnimationFixture {
protected:
    void SetUp() override
    {
        // The base comes first because it prepares the scratch folder that the script is written
        // into.
        AnimationFixture::SetUp();
        // Each rect is x, y, width, height on a strip of 8-pixel cells, so spr_green starts at x =
        // 8 and spr_white at x = 24. spr_tall is 16 high and takes in the row below the red cell
        // as well.
        scratch_.Write(kInstrumentScript,
                       "Texture tex_strip { filename = \"Data/Anim/strip.png\" }\n"
                       "Sprite spr_red { texture = tex_strip rect = 0, 0, 8, 8 }\n"
                       "Sprite spr_green { texture = tex_strip rect = 8, 0, 8, 8 }\n"
                       "Sprite spr_blue { texture = tex_strip rect = 16, 0, 8, 8 }\n"
                       "Sprite spr_white { texture = tex_strip rect = 24, 0, 8, 8 }\n"
                       "Sprite spr_tall { texture = tex_strip rect = 0, 0, 8, 16 }\n");
        g_InstrumentLibrary = new InstrumentLibrary;
        g_InstrumentLibrary->LoadResources(kInstrumentScript);
        // Counted before the world exists, so that TearDown can require every entity made from
        // here on to be gone.
        liveBefore_ = CBaseEntity::LiveCount();
        CreatePhysicsWorld();
        // While this is set, drawing an animation records no frame; a test that wants records
        // clears it itself.
        PhysicsWorldHolder::stopped = true;
        BodyDef def;
        def.position = kAt;
        body_ = CreateBodyWithEntity(&def);
        entity_ = GetBodyEntity(body_);
    }
    void TearDown() override
    {
        // The worlds go first: the entities must be destroyed before they are counted, and while
        // the library still exists.
        DestroyPhysicsWorlds();
        EXPECT_EQ(CBaseEntity::LiveCount(), liveBefore_);
        delete g_InstrumentLibrary;
        g_InstrumentLibrary = nullptr;
        // The flag is static and one test clears it, so it is set back here for whichever test
        // runs next.
        PhysicsWorldHolder::stopped = true;
        AnimationFixture::TearDown();
    }

    // Capture stores the picture's width in width_, which At needs to find a pixel. A Draw must
    // therefore come before the first At.
    std::vector<DWORD> Draw(const std::function<void()>& draw) { return Capture(draw, &width_); }
    DWORD At(const std::vector<DWORD>& px, int x, int y) const { return PixelAt(px, width_, x, y); }
    // Every call renders the entity once more. That matters where a test counts renders or looks
    // at the frame records, since the call itself changes both.
    DWORD RenderedAt(int x, int y)
    {
        return At(Draw([&] { entity_->Render(); }), x, y);
    }

    // Replaces the whole list by one block and rebuilds, which makes block 0 the current one. A
    // reference into renderBlocks taken earlier must not be used after this.
    void UseBlock(const TRenderBlockDesc& block)
    {
        entity_->renderBlockDescs = {block};
        entity_->LoadSprites();
    }

    // Neither pointer is owned: destroying the body or its world ends both, and TearDown does not
    // touch them.
    b2Body* body_ = nullptr;
    CBodyEntity* entity_ = nullptr;
    int width_ = 0;
    int liveBefore_ = 0;
};

TRenderBlockDesc SpriteBlock(const char* active, const char* inactive)
{
    TRenderBlockDesc block;
    block.active_body_sprite = active;
    block.inactive_body_sprite = inactive;
    return block;
}

TRenderBlockDesc AnimatedBlock(const char* active, const char* inactive)
{
    TRenderBlockDesc block;
    block.active_body_anim = active;
    block.inactive_body_anim = inactive;
    return block;
}

}  // namespace

TEST_F(BodyEntityTest, AnEntityWithoutBlocksDrawsOnlyItsBodySprite)
{
    entity_->bodySpriteName = "spr_red";
    entity_->LoadSprites();
    EXPECT_TRUE(entity_->hasSprites);
    // With no blocks there is nothing to choose, and the index stays at -1.
    EXPECT_EQ(entity_->currentRenderBlock, -1);
    // The 8 by 8 sprite covers x from 40 to 47, so 43 lies inside it and 49 just beyond its right
    // edge.
    EXPECT_TRUE(NearColour(RenderedAt(43, 33), kRed));
    EXPECT_TRUE(NearColour(RenderedAt(49, 33), kBlack));
    const size_t states = AnimationManager::StateCount();
    entity_->Update(0.5f);
    EXPECT_EQ(AnimationManager::StateCount(), states);

    // Loading again with an unknown name must also drop the red sprite loaded before, not keep
    // showing it.
    entity_->bodySpriteName = "spr_missing";
    entity_->LoadSprites();
    EXPECT_FALSE(entity_->hasSprites);
    EXPECT_TRUE(NearColour(RenderedAt(43, 33), kBlack));
}

TEST_F(BodyEntityTest, TheBodysEnableFlagPicksTheActiveOrInactiveLook)
{
    struct Case {
        const char* what;
        const char* inactive;
        bool enable;
        DWORD shown;
    };
    const Case cases[] = {
        {"enabled: the active sprite", "spr_blue", true, kGreen},
        {"disabled: the inactive sprite", "spr_blue", false, kBlue},
        {"disabled without an inactive name: the active sprite", "", false, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseBlock(SpriteBlock("spr_green", c.inactive));
        // The flag changes after LoadSprites, so the look has to follow the body's present state
        // without a reload.
        body_->enable = c.enable ? 1 : 0;
        EXPECT_EQ(entity_->currentRenderBlock, 0);
        EXPECT_TRUE(NearColour(RenderedAt(43, 33), c.shown));
    }
}

TEST_F(BodyEntityTest, ABlockIndexOutsideTheBlocksDrawsNoBlock)
{
    UseBlock(SpriteBlock("spr_green", ""));
    // With one block only index 0 is valid; 3 must be caught by a range check, not just by a test
    // for -1.
    entity_->currentRenderBlock = 3;
    EXPECT_TRUE(NearColour(RenderedAt(43, 33), kBlack));
    // Nothing is compared here: the update passes by getting through the bad index without a
    // crash.
    entity_->Update(0.1f);
}

TEST_F(BodyEntityTest, ColourShadowAndVisibility)
{
    entity_->bodySpriteName = "spr_white";
    entity_->shadowSpriteName = "spr_blue";
    entity_->LoadSprites();
    CountingAbility* ability = AddCountingAbility(body_);

    entity_->colour = 0xFF00FF00;
    // The entity's colour multiplies the sprite's pixels, so white under 0xFF00FF00 comes out as
    // pure green.
    EXPECT_TRUE(NearColour(RenderedAt(43, 33), kGreen));
    // The tint must not stay on the sprite after the draw.
    EXPECT_EQ(entity_->bodySprite->GetColor(), kWhite);

    const std::vector<DWORD> shadow = Draw([&] { entity_->RenderShadow(); });
    EXPECT_TRUE(NearColour(At(shadow, 43 - 8, 33 - 8), kBlue & 0xFF00FF00));  // in the entity's colour
    EXPECT_TRUE(NearColour(At(shadow, 43, 33 + 4), kBlack));

    entity_->hidden = true;
    // The ability has already been drawn by the Render above, so only the increase is checked.
    const int renders = ability->renders;
    EXPECT_TRUE(NearColour(RenderedAt(43, 33), kBlack));
    EXPECT_EQ(ability->renders, renders + 1);  // the abilities of a hidden body still draw
    EXPECT_TRUE(NearColour(At(Draw([&] { entity_->RenderShadow(); }), 35, 25), kBlack));
}

TEST_F(BodyEntityTest, SpriteCropCutsTheTopOffAndLiftsTheRest)
{
    entity_->bodySpriteName = "spr_tall";  // eight red rows over eight yellow ones
    entity_->LoadSprites();
    struct Case {
        float crop;
        DWORD at26, at33, at41;  // rows above, at and below the body position
    };
    // The sprite's top is at row 30. Uncropped, row 33 is its red row 3 and row 41 its yellow row
    // 11. A crop of 8 removes the red half, and the yellow half shows above the body position. A
    // crop of 16 or more leaves nothing to draw, even when it exceeds the sprite's height.
    const Case cases[] = {
        {0, kBlack, kRed, kYellow},
        {8, kYellow, kBlack, kBlack},
        {16, kBlack, kBlack, kBlack},
        {20, kBlack, kBlack, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crop);
        entity_->spriteCrop = c.crop;
        const std::vector<DWORD> px = Draw([&] { entity_->Render(); });
        EXPECT_TRUE(NearColour(At(px, 43, 26), c.at26));
        EXPECT_TRUE(NearColour(At(px, 43, 33), c.at33));
        EXPECT_TRUE(NearColour(At(px, 43, 41), c.at41));
        float x, y, w, h;
        // The crop may change the texture rectangle only during the draw. If it stayed cut, the
        // next case, which uses the same sprite, would start from a shorter one.
        entity_->bodySprite->GetTextureRect(&x, &y, &w, &h);
        EXPECT_EQ(y, 0.0f);
        EXPECT_EQ(h, 16.0f);
    }
}

TEST_F(BodyEntityTest, BlockAnimationsPlayWhileTheBodyIsEnabledOrAnimatesAlways)
{
    struct Case {
        const char* what;
        bool enable, animateAlways, advances;
    };
    const Case cases[] = {
        {"enabled", true, false, true},
        {"disabled", false, false, false},
        {"disabled but animating always", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseBlock(AnimatedBlock("loop4", ""));
        const RenderBlock& block = entity_->renderBlocks[0];
        ASSERT_NE(block.activeBodyAnim, nullptr);
        // An empty inactive name falls back to the active animation, but with a key and a state of
        // its own, so the two looks keep separate play positions.
        EXPECT_EQ(block.inactiveBodyAnim, block.activeBodyAnim);
        EXPECT_NE(block.inactiveBodyKey.id, block.activeBodyKey.id);
        const AnimationState* active = AnimationManager::FindState(block.activeBodyKey);
        ASSERT_NE(active, nullptr);
        EXPECT_TRUE(active->playing);
        EXPECT_EQ(active->frame, 0);
        body_->enable = c.enable ? 1 : 0;
        body_->animateAlways = c.animateAlways ? 1 : 0;
        entity_->Update(0.1f);  // the first update only starts the clock
        entity_->Update(0.1f);
        // Both states advance or stand still together, whichever look is shown, so switching the
        // enable flag does not find one of them left behind.
        EXPECT_EQ(AnimationManager::FindState(block.activeBodyKey)->frame > 0, c.advances);
        EXPECT_EQ(AnimationManager::FindState(block.inactiveBodyKey)->frame > 0, c.advances);
    }
}

TEST_F(BodyEntityTest, AnimationsAreDrawnAtTheBodyAndRecordedOnlyWhileRunning)
{
    // With that hot spot, screen pixel (41, 30) shows the frame's pixel (3, 3): 41 - 40 + 2 across
    // and 30 - 30 + 3 down.
    UseBlock(AnimatedBlock("loop4", ""));
    // loop4's hot spot is (2, 3); frame 0 is red, frame 1 green.
    EXPECT_TRUE(NearColour(RenderedAt(41, 30), kRed));
    EXPECT_TRUE(entity_->frameRecords.empty());

    PhysicsWorldHolder::stopped = false;
    // No update follows before the state is checked, so it is Render that hands the direction on
    // to the animation state.
    entity_->animForward = false;
    Draw([&] { entity_->Render(); });
    ASSERT_EQ(entity_->frameRecords.size(), 1u);
    const AnimationFrameRecord& record = entity_->frameRecords[0];
    EXPECT_EQ(record.declaration, entity_->renderBlocks[0].activeBodyAnim);
    EXPECT_EQ(record.x, 40.0f);
    EXPECT_EQ(record.y, 30.0f);
    EXPECT_TRUE(record.playing);
    EXPECT_FALSE(AnimationManager::FindState(entity_->renderBlocks[0].activeBodyKey)->forward);
    Draw([&] { entity_->Render(); });
    EXPECT_EQ(entity_->frameRecords.size(), 1u);  // each draw starts the list again

    entity_->animForward = true;
    entity_->Update(0.1f);
    entity_->Update(0.1f);
    const int frame = AnimationManager::FindState(entity_->renderBlocks[0].activeBodyKey)->frame;
    ASSERT_GT(frame, 0);
    EXPECT_TRUE(NearColour(RenderedAt(41, 30), kStripRow0[frame]));
    entity_->hidden = true;
    EXPECT_TRUE(NearColour(RenderedAt(41, 30), kBlack));
    // A hidden body still clears the list at its draw, so no record of the last visible frame is
    // left over.
    EXPECT_TRUE(entity_->frameRecords.empty());
}

TEST_F(BodyEntityTest, UnknownNamesGiveNoSpriteNorAnimation)
{
    UseBlock(AnimatedBlock("no_such_animation", ""));
    // The block is still made, with a null declaration and an empty key, so block indices keep
    // matching the descriptions. Render and Update both have to cope with it.
    ASSERT_EQ(entity_->renderBlocks.size(), 1u);
    EXPECT_EQ(entity_->renderBlocks[0].activeBodyAnim, nullptr);
    EXPECT_EQ(entity_->renderBlocks[0].activeBodyKey.declaration, nullptr);
    EXPECT_TRUE(NearColour(RenderedAt(41, 30), kBlack));
    entity_->Update(0.1f);
}

TEST_F(BodyEntityTest, AnEntityTakesItsAbilitiesAndAnimationStatesAlong)
{
    const size_t statesBefore = AnimationManager::StateCount();
    TRenderBlockDesc both = AnimatedBlock("loop4", "two_parts");
    both.active_shadow_anim = "once4";
    entity_->renderBlockDescs = {both, AnimatedBlock("loop4", "")};
    entity_->LoadSprites();
    // The second block accounts for two states, one for each look although both play loop4. The
    // other four belong to the first block with its shadow.
    EXPECT_EQ(AnimationManager::StateCount(), statesBefore + 6);
    entity_->LoadSprites();  // rebuilding replaces the states of the old blocks
    EXPECT_EQ(AnimationManager::StateCount(), statesBefore + 6);

    // Two abilities share type 7, and the lookup must return the one added first. A type nobody
    // has, or a null body, gives null.
    CountingAbility* first = AddCountingAbility(body_, 7);
    AddCountingAbility(body_, 3);
    AddCountingAbility(body_, 7);
    EXPECT_EQ(FindAbilityOfType(entity_, 7), first);
    EXPECT_EQ(FindBodyAbilityOfType(body_, 3), entity_->abilities[1].get());
    EXPECT_EQ(FindBodyAbilityOfType(body_, 4), nullptr);
    EXPECT_EQ(FindBodyAbilityOfType(nullptr, 7), nullptr);

    // The entity goes with its body and releases its states. From here on body_ and entity_ must
    // not be used.
    DestroyBodyNow(body_);
    EXPECT_EQ(AnimationManager::StateCount(), statesBefore);
    EXPECT_EQ(GetBodyEntity(nullptr), nullptr);
}
