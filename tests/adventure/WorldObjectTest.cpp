// World objects: made by type through the world's factory, placed, moved, drawn through the engine, hit by
// their opaque pixels and removed with their found effect.
#include "CAnimWorldObject.h"
#include "CGuiWorldObject.h"
#include "CMovieWorldObject.h"
#include "CSpriteWorldObject.h"
#include "SpriteEffect.h"
#include "WorldTestUtil.h"

namespace {

constexpr DWORD kGreen = 0xFF00FF00;

// Sets up one field over the whole screen and two descriptions: "half", a sprite with a
// transparent left side, and "spinner", which has an idle animation and no sprite. Pictures,
// animations and descriptions come before the location switch, which writes the list of them and
// has the world load it.
class WorldObjects : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        // 20 x 20, the left half transparent.
        std::vector<uint32_t> pixels(400, kGreen);
        // Clears columns 0 to 9 of each row. With the sprite placed at x 100, the screen columns
        // 100 to 109 are transparent and 110 to 119 are green.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 10; ++x) pixels[static_cast<size_t>(y) * 20 + x] = 0;
        AddPictureSprite("spt_half", pixels, 20, 20);
        DeclareAnimations({"spin"});
        // Layer 6 differs both from the default of 1 and from the 33 passed as an argument below,
        // so a render order shows where it came from.
        AddDescription({.name = "half", .type = "halves", .sprite = "spt_half", .layer = 6});
        // The sprite path has to be emptied here, since DescSpec would otherwise fill in its
        // default picture path.
        AddDescription({.name = "spinner", .spritePath = "", .animation = "a", .states = {AnimState("idle", {"spin"})}});
        SwitchToTestLocation();
        field_ = AddField(0, 0, 0, 1023, 767);
    }

    WorldField* field_ = nullptr;
};

}  // namespace

TEST_F(WorldObjects, AreMadeByTypeAndPlacedInTheirField)
{
    struct Case {
        const char* name;
        int type;
        bool made;
        int renderOrder;  // the description's layer, or the argument for movies and GUI objects
    } const cases[] = {
        {"half", WorldObjectType::Sprite, true, 6},
        {"spinner", WorldObjectType::Animated, true, 1},
        {"spinner", WorldObjectType::Match3Cell, true, 1},
        {"anything", WorldObjectType::Gui, true, 33},
        {"no_such_movie", WorldObjectType::Movie, false, 0},
        {"missing", WorldObjectType::Sprite, false, 0},
        {"spinner", WorldObjectType::Sprite, false, 0},  // an animated description has no sprite
        {"half", WorldObjectType::Animated, false, 0},   // nor an idle state
        {"half", 5, false, 0},
        {"half", -1, false, 0},
    };
    // Each row passes 33 as the render order. "half" still ends up with 6 and "spinner" with 1,
    // the layers of their descriptions, while the GUI object keeps the 33. The GUI row also shows
    // that this type needs no description of its name.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " as " + std::to_string(c.type));
        CWorldObject* object = World().CreateWorldObject(c.name, c.type, field_, 33, true);
        ASSERT_EQ(object != nullptr, c.made);
        // A row that expects no object has passed the assertion above with null, so there is
        // nothing further to look at.
        if (!object) continue;
        EXPECT_EQ(World().FindObject(object), object);
        EXPECT_EQ(object->type, c.type);
        EXPECT_EQ(object->renderOrder, c.renderOrder);
        EXPECT_EQ(object->initialRenderOrder, c.renderOrder);
        EXPECT_TRUE(object->locked);
    }
    // The loop compares just the stored type number; these casts check that the class behind each
    // number is the right one as well.
    EXPECT_NE(dynamic_cast<CSpriteWorldObject*>(World().CreateWorldObject("half", 0, field_, 0, false)), nullptr);
    EXPECT_NE(dynamic_cast<CAnimWorldObject*>(World().CreateWorldObject("spinner", 1, field_, 0, false)), nullptr);
    EXPECT_NE(dynamic_cast<CGuiWorldObject*>(World().CreateWorldObject("gui", 4, field_, 50, false)), nullptr);
    // A GUI object accepts a name without a description, so null here is refused for being null
    // and not for being unknown.
    EXPECT_EQ(World().CreateWorldObject(nullptr, 4, field_, 0, false), nullptr);
    EXPECT_EQ(World().CreateWorldObject("gui", 4, nullptr, 0, false), nullptr);
}

// At (100, 200) the 20 by 20 sprite covers x 100 to 119 and y 200 to 219. (119, 219) is its last
// pixel, (105, 205) lies inside but on the transparent half, and the other misses lie just outside
// the rectangle.
TEST_F(WorldObjects, ASpriteIsHitOnlyWhereItsPixelsAreOpaque)
{
    CWorldObject* half = PlaceSprite(field_, "half", 100, 200);
    ASSERT_NE(half, nullptr);
    struct Case {
        float x, y;
        bool hit;
    } const cases[] = {
        {115, 205, true}, {119, 219, true}, {105, 205, false}, {121, 205, false}, {115, 199, false}, {95, 205, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(half->HitTest(c.x, c.y), c.hit);
    }
    // A receiverMutex other than zero turns hits off, even at a point that was hit in the table
    // above.
    half->receiverMutex = 2;
    EXPECT_FALSE(half->HitTest(115, 205));
    half->receiverMutex = 0;

    // A description that did not come through the loader is never hit.
    THidingObjectDesc stray = *half->GetDescription();
    stray.clickable = false;
    // Built without the world's factory, from a copy that differs in clickable alone. The copy is
    // declared first and so outlives the object that was given its address.
    CSpriteWorldObject loose;
    ASSERT_TRUE(loose.InitFromDescription(&stray));
    loose.SetPosition(100, 200);
    EXPECT_FALSE(loose.HitTest(115, 205));
}

TEST_F(WorldObjects, ASpriteIsDrawnWhereItIsAndMovesWithItsPosition)
{
    CWorldObject* half = PlaceSprite(field_, "half", 100, 200);
    ASSERT_NE(half, nullptr);
    RunWorldFrames(1);
    // 115 is 15 pixels into the sprite, on the green half; 105 is 5 pixels in, on the transparent
    // half, where the black of the cleared screen shows through.
    EXPECT_TRUE(SameColour(PixelAt(115, 210), kGreen));
    EXPECT_TRUE(SameColour(PixelAt(105, 210), 0xFF000000));

    half->SetPosition(300, 50);
    EXPECT_EQ(half->GetPosition().x, 300);
    RunWorldFrames(1);
    EXPECT_TRUE(SameColour(PixelAt(115, 210), 0xFF000000));
    // The same spot of the sprite as before: 300 + 15 and 50 + 10. The old place must be black
    // again, so the sprite moved and was not drawn twice.
    EXPECT_TRUE(SameColour(PixelAt(315, 60), kGreen));
}

TEST_F(WorldObjects, AFoundSpriteLeavesItsFieldAtOnceAndFadesUntilItsEffectEnds)
{
    CWorldObject* half = PlaceSprite(field_, "half", 100, 200);
    ASSERT_NE(half, nullptr);
    World().RemoveObjectWithEffect(half);
    EXPECT_EQ(half->effectMode, CWorldObject::kFoundEffect);
    ASSERT_NE(half->foundEffect, nullptr);
    // Lookup and picking lose the object at once, while the set of fading objects keeps it for
    // drawing. From here the test uses the pointer just as a key into that set.
    EXPECT_EQ(World().FindObject(half), nullptr);
    EXPECT_EQ(World().ObjectAtPoint(115, 205), nullptr);
    ASSERT_EQ(World().FadingObjects().count(half), 1u);

    // The effect grows the sprite where it lay, then flies it away.
    RunWorldFrames(10);
    ASSERT_EQ(World().FadingObjects().count(half), 1u);
    // The tolerance is tightened from the default 8 to 2 so that even a faint trace of the sprite
    // counts as drawn.
    EXPECT_FALSE(SameColour(PixelAt(115, 210), 0xFF000000, 2));
    int frames = 0;
    // The limit keeps an effect that does not end from hanging the test: after 40 batches of 30
    // frames the loop gives up and the check below fails.
    while (!World().FadingObjects().empty() && frames < 1200) {
        RunWorldFrames(30);
        frames += 30;
    }
    EXPECT_TRUE(World().FadingObjects().empty()) << "the effect never ended";
}

TEST_F(WorldObjects, AFoundObjectOfAnotherKindLeavesAtTheNextUpdateWithoutAnEffect)
{
    CWorldObject* gui = World().CreateWorldObject("gui", WorldObjectType::Gui, field_, 50, false);
    CWorldObject* spinner = World().CreateWorldObject("spinner", WorldObjectType::Animated, field_, 0, false);
    ASSERT_NE(gui, nullptr);
    ASSERT_NE(spinner, nullptr);
    for (CWorldObject* object : {gui, spinner}) {
        World().RemoveObjectWithEffect(object);
        // The removed objects are read before the update that takes them out of the field; after
        // it the pointers are not used again.
        EXPECT_EQ(object->effectMode, CWorldObject::kNoEffect);
        EXPECT_EQ(World().FindObject(object), nullptr);
    }
    World().Update(0.016f);
    EXPECT_TRUE(World().FadingObjects().empty());
    EXPECT_TRUE(World().Fields().at(0).objects.empty());
}

TEST_F(WorldObjects, APulseLastsUntilTheNextUpdate)
{
    CWorldObject* half = PlaceSprite(field_, "half", 100, 200);
    ASSERT_NE(half, nullptr);
    half->Pulse();
    EXPECT_EQ(half->effectMode, CWorldObject::kPulseEffect);
    // A single update of one frame clears the pulse. Unlike the found effect, a pulse leaves the
    // object findable in the world.
    World().Update(0.016f);
    EXPECT_EQ(half->effectMode, CWorldObject::kNoEffect);
    EXPECT_EQ(World().FindObject(half), half);
}

TEST_F(WorldObjects, TheGuiObjectDrawsItsControlOnlyWhileTheControlIsVisible)
{
    AddSprite("spt_panel", 40, 30, 0xFF0000FF);
    vfs_.Add(GuiLayoutFile(kLayoutHiding),
             LayoutFile(Ctrl("<type>BackGround</type><name>panel</name><pos x=\"500\" y=\"400\"/><width>40</width>"
                             "<height>30</height><sprites><spt>spt_panel</spt></sprites>")));
    ASSERT_TRUE(LoadGuiLayout(kLayoutHiding));
    CBaseGui* panel = FindGuiControl(kLayoutHiding, "panel");
    ASSERT_NE(panel, nullptr);
    auto* gui = dynamic_cast<CGuiWorldObject*>(World().CreateWorldObject("gui", WorldObjectType::Gui, field_, 50, true));
    ASSERT_NE(gui, nullptr);
    // The world object finds no control by its own name; it draws the one handed to it here. The
    // frame renderer does not draw the layout itself, so blue on the screen must come from this
    // object.
    gui->SetGuiElement(panel);
    RunWorldFrames(1);
    // The middle of the panel, which is 40 by 30 at (500, 400).
    EXPECT_TRUE(SameColour(PixelAt(520, 415), 0xFF0000FF));
    // A GUI object takes no hit from the world even where its control is visible.
    EXPECT_FALSE(gui->HitTest(520, 415));
    // Hides the control and not the world object, which stays in its field but has nothing to
    // draw.
    panel->SetVisible(false);
    RunWorldFrames(1);
    EXPECT_TRUE(SameColour(PixelAt(520, 415), 0xFF000000));
}
