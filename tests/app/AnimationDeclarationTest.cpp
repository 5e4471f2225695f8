// Animation declarations: the list file, the declaration files, lazy opening of the resource sets.
#include <gtest/gtest.h>

#include "AnimationManager.h"
#include "DrawTestUtil.h"
#include "FrameAnimation.h"

namespace {

class AnimationDeclarationTest : public AnimationFixture {};

}  // namespace

TEST_F(AnimationDeclarationTest, FirstEntryOfANameWhoseFileLoadsIsDeclared)
{
    const AnimationDeclaration* loop4 = AnimationManager::GetDeclaration("loop4");
    ASSERT_NE(loop4, nullptr);
    EXPECT_EQ(loop4->name, "loop4");
    EXPECT_EQ(loop4->partNames, (std::vector<std::string>{"anm_loop4"}));
    EXPECT_EQ(loop4->resourceScript, "Data/Anim/anim.res");
    // The later entry of a declared name is passed over without reading its file.
    EXPECT_FALSE(DiskVfs::WasRequested("Data/Anim/duplicate.xml"));

    // An entry whose file is missing does not take the name.
    EXPECT_TRUE(DiskVfs::WasRequested("Data/Anim/missing.xml"));
    const AnimationDeclaration* late = AnimationManager::GetDeclaration("late");
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->partNames, (std::vector<std::string>{"anm_once4"}));
}

TEST_F(AnimationDeclarationTest, EntriesAndFilesThatDeclareNothing)
{
    struct Case {
        const char* name;
        bool declared;
    };
    const Case cases[] = {
        {"", true},          // an entry without "name" is declared under the empty name
        {"noparts", false},  // no "part" with a "name"
        {"badroot", false},  // the file's root is "animation"
        {"nopath", false},
        {"lower", false},    // an "animation" entry is not an "Animation"
        {"LOOP4", false},    // names compare exactly
        {"nofirst", true},   // declared; its first part is not in the script
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AnimationManager::GetDeclaration(c.name) != nullptr, c.declared);
    }
    EXPECT_EQ(AnimationManager::GetDeclaration(nullptr), nullptr);

    // Parts without a name are passed over.
    const AnimationDeclaration* two = AnimationManager::GetDeclaration("two_parts");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->partNames, (std::vector<std::string>{"anm_a", "anm_b"}));
}

TEST_F(AnimationDeclarationTest, ListWithASmallInitialInTheRootDeclaresNothing)
{
    AnimationManager::LoadAnimations("data/anim/lower_root.xml");
    EXPECT_EQ(AnimationManager::GetDeclaration("loop4"), nullptr);
    AnimationManager::LoadAnimations("data/anim/none.xml");
    EXPECT_EQ(AnimationManager::GetDeclaration("loop4"), nullptr);
    AnimationManager::LoadAnimations(kList);
    EXPECT_NE(AnimationManager::GetDeclaration("loop4"), nullptr);
}

TEST_F(AnimationDeclarationTest, PartsOpenOnFirstUseAndTheLastPartFoundGivesTheFrameRectangle)
{
    EXPECT_EQ(AnimationManager::GetDeclarationPart("sizes", 0), nullptr);  // not used yet
    const AnimationDeclaration* sizes = AnimationManager::GetDeclaration("sizes");
    ASSERT_NE(sizes, nullptr);
    EXPECT_TRUE(sizes->opened);
    FrameAnimation* small = AnimationManager::GetDeclarationPart("sizes", 0);
    ASSERT_NE(small, nullptr);
    EXPECT_TRUE(small->IsPlaying());
    EXPECT_NE(AnimationManager::GetDeclarationPart("sizes", 1), nullptr);
    EXPECT_EQ(AnimationManager::GetDeclarationPart("sizes", 2), nullptr);  // not in the script
    EXPECT_EQ(AnimationManager::GetDeclarationPart("sizes", 3), nullptr);
    EXPECT_EQ(AnimationManager::GetDeclarationPart("sizes", -1), nullptr);
    EXPECT_EQ(AnimationManager::GetDeclarationPart("nothing", 0), nullptr);
    // anm_big (0, 16, 16 x 16): the missing part after it changes nothing.
    EXPECT_EQ(sizes->frameX, 0.0f);
    EXPECT_EQ(sizes->frameY, 16.0f);
    EXPECT_EQ(sizes->frameWidth, 16.0f);
    EXPECT_EQ(sizes->frameHeight, 16.0f);
}

TEST_F(AnimationDeclarationTest, PlayDeclarationRestartsOnlyStoppedParts)
{
    EXPECT_TRUE(AnimationManager::IsDeclarationPlaying("once4"));  // opening starts the parts
    FrameAnimation* part = AnimationManager::GetDeclarationPart("once4", 0);
    ASSERT_NE(part, nullptr);
    part->SetFrame(2);
    AnimationManager::PlayDeclaration("once4");
    EXPECT_EQ(part->GetFrame(), 2);

    part->Stop();
    EXPECT_FALSE(AnimationManager::IsDeclarationPlaying("once4"));
    AnimationManager::PlayDeclaration("once4");
    EXPECT_TRUE(part->IsPlaying());
    EXPECT_EQ(part->GetFrame(), 0);
    EXPECT_FALSE(AnimationManager::IsDeclarationPlaying("nothing"));
    EXPECT_FALSE(AnimationManager::IsDeclarationPlaying("nofirst"));
}

TEST(SampleAnimations, CursorAndCoinAreDeclaredAndPlay)
{
    StartHeadless(kDrawWidth, kDrawHeight);
    InSampleData in;
    DiskVfs vfs;
    AnimationManager::Reset();
    AnimationManager::Load();
    const AnimationHandle cursor = AnimationManager::CreateAnimation("cursor_anim");
    ASSERT_NE(cursor, kNoAnimation);
    EXPECT_TRUE(AnimationManager::StartAnimation(cursor, true, false, false));
    FrameAnimation* cursorPart = AnimationManager::GetCurrentPart(cursor);
    ASSERT_NE(cursorPart, nullptr);
    EXPECT_EQ(cursorPart->GetFrames(), 6);

    // The coin: four frames in a loop at 8 per second.
    const AnimationHandle coin = AnimationManager::CreateAnimation("coin_spin");
    ASSERT_NE(coin, kNoAnimation);
    ASSERT_TRUE(AnimationManager::StartAnimation(coin, true, false, false));
    AnimationKey key;
    ASSERT_TRUE(AnimationManager::GetHandleKey(coin, &key));
    std::vector<int> frames;
    std::vector<bool> finished;
    for (int i = 0; i < 6; ++i) {
        AnimationManager::UpdateAnimation(coin, 0.125f);
        frames.push_back(AnimationManager::FindState(key)->frame);
        finished.push_back(AnimationManager::SequenceFinished());
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(finished, (std::vector<bool>{false, false, false, true, false, false}));
    AnimationManager::Reset();
}
