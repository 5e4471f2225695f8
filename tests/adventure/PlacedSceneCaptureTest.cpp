// The sample location's scene placed into the world and drawn through the engine, headless, compared with its
// reference capture.
#include "AnimationManager.h"
#include "EngineGlobal.h"
#include "MovieLibrary.h"
#include "ScenePlacer.h"
#include "WorldDrawHooks.h"
#include "WorldTestUtil.h"

namespace {

// Puts scenes into the world in three ways, from a scene file, by creating an object directly and
// from scene text in memory, and then checks hits, drawn pixels or the state captured back. The
// world, its drawing hooks and the movie library are shared by the whole process, so the set-up
// starts from a reset world and the tear-down clears all three.
class PlacedScene : public SampleGuiTest {
protected:
    void SetUp() override
    {
        SampleGuiTest::SetUp();
        // A fixed seed makes the engine's random numbers repeat on each run, which a comparison
        // with a stored picture depends on.
        g_Hge->Random_Seed(1);
        World().ResetForTesting();
        InstallHiddenObjectWorldDrawing();
        World().SwitchLocation("data/Maps/default/Objects.xml", "data/Maps/default/Objects.res");
    }
    void TearDown() override
    {
        World().ResetForTesting();
        ResetWorldDrawHooks();
        MovieLibrary::Clear();
        SampleGuiTest::TearDown();
    }
    static HiddenObjectWorld& World() { return HiddenObjectWorld::Instance(); }
};

}  // namespace

TEST_F(PlacedScene, TheDefaultSceneDrawsItsObjectsOverTheRoom)
{
    ASSERT_EQ(World().Descriptions().size(), 4u);
    ASSERT_TRUE(LoadSceneStateFile("Data/Maps/default.xml"));
    ASSERT_EQ(World().Fields().size(), 2u);
    EXPECT_EQ(World().Fields().at(0).objects.size(), 2u);
    EXPECT_EQ(World().Fields().at(1).objects.size(), 2u);

    // The star is hit, the coin (animated) never; the unrevealed key is hidden from view, not from the pointer.
    CWorldObject* star = World().ObjectAtPoint(200, 340);
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->GetDescription()->name, "star");
    EXPECT_EQ(World().ObjectAtPoint(420, 610), nullptr);
    CWorldObject* key = World().ObjectAtPoint(760, 500);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->hideObjectMutex, 4);

    // Past the coin's start delay, so it turns.
    RunWorldFrames(45, {}, World().GetSprite("spt_room"));
    ExpectRegionMatchesReference(LastScreen(), 0, 0, kGuiScreenWidth, kGuiScreenHeight, "../adventure/placed_scene.png");
}

TEST_F(PlacedScene, AMovieObjectPlaysTheNamedMovieAndIsNeverHit)
{
    // The library has to be loaded first, as the object refers to its movie by name.
    ASSERT_TRUE(MovieLibrary::LoadDefault());
    TWorldField record;
    record.index = 0;
    record.rect = TRECT{0, 0, 1023, 767};
    WorldField* field = World().AddLayer(record);
    CWorldObject* movie = World().CreateWorldObject("intro", WorldObjectType::Movie, field, 4, true);
    ASSERT_NE(movie, nullptr);
    std::string name;
    movie->GetName(&name);
    EXPECT_EQ(name, "intro");
    EXPECT_EQ(movie->renderOrder, 4);
    // This is the middle of the field, which spans 0 to 1023 by 0 to 767.
    EXPECT_EQ(World().ObjectAtPoint(512, 384), nullptr);
    RunWorldFrames(60);
    // The pixel must differ from opaque black by more than the tolerance of 2, so an undrawn
    // screen fails.
    EXPECT_FALSE(SameColour(PixelAt(512, 200), 0xFF000000, 2)) << "the movie's sky is drawn";
}

TEST_F(PlacedScene, AMovieObjectIsSavedUnderTheNameOfItsMovie)
{
    ASSERT_TRUE(MovieLibrary::LoadDefault());
    // A round trip: the text is placed into the world and captured again, and name, type, layer
    // and loop must come back as written.
    const std::string text = SceneXml({SceneFieldXml(0, 0, 0, 1023, 767,
                                                     {SceneObjectXml("intro", WorldObjectType::Movie, 10, 20, "",
                                                                     "<layer>4</layer><loop>1</loop>")})});
    ASSERT_TRUE(LoadSceneStateFromBuffer(text.c_str()));
    THOScene captured;
    CaptureSceneState(&captured);
    // The counts are asserted because the lines below index straight into both lists.
    ASSERT_EQ(captured.fields.size(), 1u);
    ASSERT_EQ(captured.fields[0].objects.size(), 1u);
    const THOObject& movie = captured.fields[0].objects[0];
    EXPECT_EQ(movie.name, "intro");
    EXPECT_EQ(movie.type, WorldObjectType::Movie);
    EXPECT_EQ(movie.layer, 4);
    EXPECT_TRUE(movie.loop);
}
