// The running level captured for the level save: the view, the saved bodies and the joints between them with
// the game side of their entities, the level ground, and the document text made of it.
#include <memory>

#include "CJointEntity.h"
#include "HolderTestUtil.h"
#include "PhysicsSceneCapture.h"
#include "XmlDocument.h"
#include "b2RevoluteJoint.h"

namespace {

// Fixture for the capture tests. They read the scene either straight from CapturePhysicsScene,
// where body ids can be compared with live pointers, or through SavedScene, which also proves the
// written text.
class SceneCapture : public HolderTest {
protected:
    void TearDown() override
    {
        // The ground pointer is static, so a value set by one test would otherwise still be there
        // in the next.
        PhysicsWorldHolder::groundBody = nullptr;
        HolderTest::TearDown();
    }

    // Joins two bodies at the position of the first. The result can be null, so callers assert it
    // before using the joint's entity.
    static PhysJoint* Pin(b2Body* a, b2Body* b)
    {
        RevoluteJointDef def;
        def.body1 = a;
        def.body2 = b;
        def.anchorPoint = a->position;
        return CreateJointWithEntity(&def);
    }

    // Takes the scene through the whole round trip: saved to text, parsed, and read into a fresh
    // TB2Scene. If there is no text or it does not parse, a default scene comes back. The checks
    // are EXPECT because ASSERT cannot be used in a function that returns a value.
    static TB2Scene SavedScene()
    {
        char* text = nullptr;
        int length = 0;
        EXPECT_TRUE(SavePhysicsSceneToBuffer(&text, &length));
        // Owns the buffer from here on, so each return below releases it with delete[].
        std::unique_ptr<char[]> owned(text);
        TB2Scene scene;
        TiXmlDocument document;
        if (!text || !ParseXmlText(text, &document)) return scene;
        const TiXmlElement* root = FindDocumentRoot(document, kPhysicsSceneRoot);
        EXPECT_NE(root, nullptr);
        if (root) ReadXmlInto(*root, &scene);
        return scene;
    }
};

}  // namespace

TEST_F(SceneCapture, SavedBodiesComeOldestFirstWithTheirEntitiesAndOnlyJointsBetweenThem)
{
    b2Body* a = Box({1000, 500}, {50, 50}, 1.0f, "a");
    b2Body* b = Box({2000, 500}, {50, 50}, 1.0f, "b");
    // Created between b and c, so the expected list a, b, c shows both that an unsaved body is
    // left out and that the order of the others holds.
    b2Body* loose = Box({3000, 500}, {50, 50}, 1.0f, "loose");
    b2Body* c = Box({4000, 500}, {50, 50}, 1.0f, "c");
    ASSERT_TRUE(a && b && loose && c);
    loose->saved = 0;
    World()->groundBody->saved = 0;  // the world's own ground, named by its identity only
    CBodyEntity* entity = GetBodyEntity(a);
    entity->bodySpriteName = "spt_crate";
    entity->materialId = 7;
    entity->renderPriority = 3;
    entity->currentRenderBlock = 1;
    entity->abilityDescs.resize(2);
    PhysJoint* kept = Pin(a, b);
    // One end of this joint is not saved, so of the two joints made only the one between a and b
    // may appear in the scene.
    ASSERT_NE(Pin(a, loose), nullptr);
    ASSERT_NE(kept, nullptr);
    GetJointEntity(kept)->jointData = 2.5f;
    // The level ground is a separate pointer from the world's own ground body: c must come out as
    // id_original_gnd, the other as id_generic_gnd.
    PhysicsWorldHolder::groundBody = c;

    TB2Scene scene;
    CapturePhysicsScene(&scene);
    ASSERT_EQ(scene.Physics.Worlds.size(), 1u);
    const TWorldDesc& world = scene.Physics.Worlds[0];
    std::vector<std::string> names;
    for (const TBodyDesc& body : world.Bodies) names.push_back(body.name);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
    const TBaseEntityDesc& crate = world.Bodies[0].entity;
    EXPECT_EQ(crate.body_sprite, "spt_crate");
    EXPECT_EQ(crate.shadow_sprite, kEmptySpriteName) << "a missing sprite is written as empty";
    EXPECT_EQ(crate.render_prior, 3);
    EXPECT_EQ(crate.used_render_blocks, 1);
    EXPECT_EQ(crate.abilities.size(), 2u);
    EXPECT_EQ(world.Bodies[0].material_id, 7);
    ASSERT_EQ(world.Joints.size(), 1u);
    EXPECT_EQ(world.Joints[0].id_body1, a);
    EXPECT_EQ(world.Joints[0].id_body2, b);
    // The single jointData value of the entity is written to this field even though the joint is a
    // revolute one.
    EXPECT_FLOAT_EQ(world.Joints[0].entity.joint_data.prismatic_limits_shift, 2.5f);
    EXPECT_EQ(world.id_original_gnd, c);
    EXPECT_EQ(world.id_generic_gnd, World()->groundBody);
}

TEST_F(SceneCapture, TheSpaceIsTheViewAtCaptureAndTheLostGroundIsWrittenAsNone)
{
    // Three different values, so a mix-up between scale and the two origin coordinates would show.
    ViewTransform::zoom = 0.5f;
    ViewTransform::cameraX = 300.0f;
    ViewTransform::cameraY = -40.0f;
    PhysicsWorldHolder::groundBody = nullptr;
    const TB2Scene scene = SavedScene();
    EXPECT_FLOAT_EQ(scene.Space.w_width, ViewTransform::physicsWorldWidth);
    EXPECT_FLOAT_EQ(scene.Space.w_height, ViewTransform::physicsWorldHeight);
    EXPECT_FLOAT_EQ(scene.Space.sky_part, ViewTransform::groundFraction);
    EXPECT_FLOAT_EQ(scene.Space.gnd_part, ViewTransform::secondFraction);
    EXPECT_FLOAT_EQ(scene.Space.scale, 0.5f);
    EXPECT_FLOAT_EQ(scene.Space.origin.x, 300.0f);
    EXPECT_FLOAT_EQ(scene.Space.origin.y, -40.0f);
    ASSERT_EQ(scene.Physics.Worlds.size(), 1u);
    EXPECT_EQ(scene.Physics.Worlds[0].id_original_gnd, nullptr);
    // Ids read back from text are checked only for being null or not.
    EXPECT_NE(scene.Physics.Worlds[0].id_generic_gnd, nullptr);
    EXPECT_TRUE(scene.Instruments.empty());
}

TEST_F(SceneCapture, WithoutAWorldTheSceneStillHoldsOneEmptyWorld)
{
    ASSERT_NE(Box({1000, 500}, {50, 50}), nullptr);
    // The box above made sure there was a world with a body in it, so the empty list below comes
    // from the destruction.
    DestroyPhysicsWorlds();
    TB2Scene scene;
    CapturePhysicsScene(&scene);
    ASSERT_EQ(scene.Physics.Worlds.size(), 1u);
    EXPECT_TRUE(scene.Physics.Worlds[0].Bodies.empty());
    EXPECT_EQ(SavedScene().Physics.Worlds.size(), 1u);
}

TEST_F(SceneCapture, NoTextPointerGivesNoText)
{
    char* text = nullptr;
    // A non-zero start value shows that the refused call leaves the length untouched.
    int length = 5;
    EXPECT_FALSE(SavePhysicsSceneToBuffer(nullptr, &length));
    EXPECT_FALSE(SavePhysicsSceneToBuffer(&text, nullptr));
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(length, 5);
}
