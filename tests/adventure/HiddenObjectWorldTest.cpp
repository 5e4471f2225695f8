// The hidden-object world: fields filled from a scene document, drawing in render order, the pixel hit test
// under the pointer, the queries, and objects leaving through removal, deletion and fading.
#include <cstdio>
#include <functional>

#include "ScenePlacer.h"
#include "ViewTransform.h"
#include "WorldTestUtil.h"

namespace {

constexpr DWORD kRed = 0xFFFF0000;
constexpr DWORD kBlue = 0xFF0000FF;
constexpr DWORD kBlack = 0xFF000000;

// The sprites are 40 by 40 and an object's position is its top left corner, so one placed at 100,
// 100 covers 100 to 140 both ways. The points probed in the tests below are worked out from that.
class SceneWorld : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        AddSprite("spt_red", 40, 40, kRed);
        AddSprite("spt_blue", 40, 40, kBlue);
        DeclareAnimations({"glow"});
        // The red and blue descriptions share layer 2 so that ties between equal render orders can
        // be tested, and blue_top lies above both with 5. Its type is spelt "Boxes" with a
        // capital, which the type query must tell apart from "boxes".
        AddDescription({.name = "red", .type = "boxes", .sprite = "spt_red", .layer = 2});
        AddDescription({.name = "blue", .type = "boxes", .sprite = "spt_blue", .layer = 2});
        AddDescription({.name = "blue_top", .type = "Boxes", .sprite = "spt_blue", .layer = 5});
        AddDescription({.name = "glow", .spritePath = "", .animation = "a", .states = {AnimState("idle", {"glow"})}});
        SwitchToTestLocation();
    }

    static std::string SceneObject(const std::string& name, int type, float x, float y, const std::string& extra = "",
                                   const std::string& head = "")
    {
        return SceneObjectXml(name, type, x, y, extra, head);
    }
    static std::string SceneField(int index, int l, int t, int r, int b, const std::vector<std::string>& objects)
    {
        return SceneFieldXml(index, l, t, r, b, objects);
    }
    static std::string Scene(const std::vector<std::string>& fields) { return SceneXml(fields); }
};

}  // namespace

TEST_F(SceneWorld, ASceneDocumentFillsTheFieldsWithItsObjectsAndTheirValues)
{
    // The left field lists three objects, but "unknown" has no description, so the loaded field is
    // expected to hold two. The layer of 9 differs on purpose from the 2 in the description of
    // red, to show which of the two values ends up where.
    vfs_.Add("Data/Test/scene.xml",
             Scene({SceneField(0, 0, 0, 511, 767,
                               {SceneObject("red", 0, 100, 120,
                                            "<hide_type>1</hide_type><receiver_mutex>3</receiver_mutex>"
                                            "<hide_mutex_secret>4</hide_mutex_secret><bonus_score>50</bonus_score>"
                                            "<inventory_obj>key</inventory_obj>",
                                            "<click_type>1</click_type><sub_object>2</sub_object><layer>9</layer>"),
                                SceneObject("unknown", 0, 10, 10), SceneObject("glow", 1, 300, 300,
                                                                               "<anim_begin>0.5</anim_begin>")}),
                    SceneField(1, 512, 0, 1023, 767, {SceneObject("blue", 0, 700, 200)})}));
    // With a record passed in, the loader fills that record and leaves the world alone. Without
    // one, as further down, it fills the world.
    THOScene record;
    ASSERT_TRUE(LoadSceneStateFile("Data/Test/scene.xml", &record));
    EXPECT_TRUE(World().Fields().empty()) << "a record only is filled";
    ASSERT_EQ(record.fields.size(), 2u);

    // A stray field with an index the scene lacks. If loading added to the world instead of
    // replacing its fields, three fields would be counted below.
    AddField(7, 0, 0, 10, 10);
    ASSERT_TRUE(LoadSceneStateFile("Data/Test/scene.xml"));
    ASSERT_EQ(World().Fields().size(), 2u) << "the world was not cleared first";
    const WorldField& left = World().Fields().at(0);
    EXPECT_EQ(left.right, 511);
    ASSERT_EQ(left.objects.size(), 2u);
    // The checks rely on the set giving red before glow, which is their order in the document.
    CWorldObject* red = *left.objects.begin();
    EXPECT_EQ(red->GetDescription(), World().GetDescription("red"));
    EXPECT_EQ(red->GetPosition().x, 100);
    EXPECT_EQ(red->GetPosition().y, 120);
    EXPECT_EQ(red->hideType, 1);
    EXPECT_EQ(red->receiverMutex, 3);
    EXPECT_EQ(red->hideMutexSecret, 4);
    EXPECT_EQ(red->bonusScore, 50);
    EXPECT_EQ(red->layer, 9);
    // The scene's own layer of 9 is kept in layer, while drawing goes by the description's 2. A
    // scene therefore cannot lift an object above others through its layer value.
    EXPECT_EQ(red->renderOrder, 2) << "the render order is the description's";
    EXPECT_EQ(red->subSubLocation, 2);
    EXPECT_EQ(red->clickType, 1);
    EXPECT_EQ(red->GetInventoryObjectName(), "key");
    EXPECT_FLOAT_EQ((*std::next(left.objects.begin()))->GetAnimBegin(), 0.5f);
    EXPECT_EQ(World().Fields().at(1).objects.size(), 1u);
    EXPECT_FALSE(LoadSceneStateFile("Data/Test/none.xml"));
}

TEST_F(SceneWorld, TheSceneWrittenBackReadsAsTheSameScene)
{
    // Field index 3 stands alone, with no fields 0 to 2 before it, so the round trip also covers a
    // scene whose indices do not start at zero.
    vfs_.Add("Data/Test/scene.xml",
             Scene({SceneField(3, 0, 0, 1023, 767,
                               {SceneObject("red", 0, 100, 120, "<hide_object_mutex>4</hide_object_mutex>"),
                                SceneObject("glow", 1, 300, 300, "<anim_begin>0.5</anim_begin>")})}));
    ASSERT_TRUE(LoadSceneStateFile("Data/Test/scene.xml"));
    // Written beside the test, in the folder it runs in: data files are written inside the data folder only.
    const std::string path = "world_test_scene.xml";
    ASSERT_TRUE(SaveSceneStateFile(path.c_str()));
    // The first record is read from the file the world wrote, the second after that file has been
    // loaded into the world and written once more. Comparing two written files, not a written one
    // with the source above, means that values the writer adds by itself do not count as a
    // difference.
    THOScene first, again;
    ASSERT_TRUE(LoadSceneDocument(path.c_str(), &first));
    ASSERT_TRUE(LoadSceneStateFile(path.c_str()));
    ASSERT_TRUE(SaveSceneStateFile(path.c_str()));
    ASSERT_TRUE(LoadSceneDocument(path.c_str(), &again));
    // The file is deleted before the comparisons, so a failing one does not leave it in the
    // folder.
    std::remove(path.c_str());
    EXPECT_EQ(first, again);
    ASSERT_EQ(first.fields.size(), 1u);
    ASSERT_EQ(first.fields[0].objects.size(), 2u);
    // Two records that had both lost the same value would still be equal, so some values are also
    // compared with the source document.
    EXPECT_EQ(first.fields[0].objects[0].name, "red");
    EXPECT_EQ(first.fields[0].objects[0].hide_object_mutex, 4);
    EXPECT_FLOAT_EQ(first.fields[0].objects[1].anim_begin, 0.5f);
}

TEST_F(SceneWorld, APointBelongsToTheFirstFieldWhoseRectangleHoldsItEdgesIncluded)
{
    // Field 2 is added before field 1, yet 250, 250, which lies in both, must answer 1. The lower
    // index decides, not the order of adding. The edges belong to the rectangle: 400, 400 is still
    // in field 1, while 400.5 is outside.
    AddField(2, 100, 100, 300, 300);
    AddField(1, 200, 200, 400, 400);
    struct Case {
        float x, y;
        int field;  // -1 none
    } const cases[] = {
        {150, 150, 2}, {250, 250, 1}, {350, 350, 1}, {400, 400, 1}, {400.5f, 400, -1}, {100, 100, 2}, {99.9f, 150, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        WorldField* field = World().FieldRectAt(c.x, c.y);
        EXPECT_EQ(field ? field->index : -1, c.field);
    }
}

TEST_F(SceneWorld, TheHitTestAnswersTheObjectDrawnOnTop)
{
    // The three sprites overlap in a row: top covers x 100 to 140, first 120 to 160 and later 130
    // to 170. First and later share render order 2, so between them the one made last must win.
    WorldField* field = AddField(0, 0, 0, 1023, 767);
    CWorldObject* top = PlaceSprite(field, "blue_top", 100, 100);  // higher render order, made first
    CWorldObject* first = PlaceSprite(field, "red", 120, 100);
    CWorldObject* later = PlaceSprite(field, "blue", 130, 100);
    CWorldObject* glow = World().CreateWorldObject("glow", WorldObjectType::Animated, field, 0, false);
    ASSERT_TRUE(top && first && later && glow);
    glow->SetPosition(150, 110);
    struct Case {
        float x, y;
        CWorldObject* hit;
    } const cases[] = {
        {110, 110, top}, {135, 110, top}, {145, 110, later}, {165, 110, later}, {125, 139, top}, {175, 110, nullptr},
    };
    // At 135 all three sprites overlap and top wins by its render order of 5, although it was made
    // first. At 145 only the two of order 2 remain and the later one answers. At 175 the sprites
    // have ended, and the animated glow placed at 150, 110 is not given as an answer.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(World().ObjectAtPoint(c.x, c.y), c.hit);
    }
    // Drawing agrees: the higher render order on top, then the later object.
    RunWorldFrames(1);
    EXPECT_TRUE(SameColour(PixelAt(135, 110), kBlue));
    EXPECT_TRUE(SameColour(PixelAt(145, 130), kBlue));

    // The pointer is in screen units: the camera moves the world under it.
    ViewTransform::cameraX = 100;
    // With the camera at 100, screen x 45 is world x 145, the point that answered the later object
    // above.
    EXPECT_EQ(World().ObjectAtPoint(45, 110), later);
}

TEST_F(SceneWorld, OverlappingFieldsOfferOnlyTheObjectsOfTheLowerIndex)
{
    // The rectangles share the square from 100 to 200. The world first picks one field for the
    // point and then asks that field's objects alone, so an object of the higher field cannot be
    // hit inside the shared square, even where nothing of the lower field lies.
    WorldField* low = AddField(0, 0, 0, 200, 200);
    WorldField* high = AddField(1, 100, 100, 400, 400);
    CWorldObject* inHigh = PlaceSprite(high, "blue_top", 180, 150);
    ASSERT_NE(inHigh, nullptr);
    // The object covers 180 to 220 across, so 190 is on it, but that point belongs to field 0,
    // which is still empty. At 210 field 0 has ended and the same object answers.
    EXPECT_EQ(World().ObjectAtPoint(190, 160), nullptr);
    EXPECT_EQ(World().ObjectAtPoint(210, 160), inHigh);
    CWorldObject* inLow = PlaceSprite(low, "red", 150, 150);
    EXPECT_EQ(World().ObjectAtPoint(185, 160), inLow);
    EXPECT_EQ(World().ObjectAtPoint(1000, 700), nullptr);
}

TEST_F(SceneWorld, HiddenObjectsAreNotDrawn)
{
    struct Case {
        const char* what;
        int hideType, receiverMutex, hideObjectMutex;
        bool glass;
        int subSubLocation;
        bool drawn;
    } const cases[] = {
        {"plain", 0, 0, 0, false, 0, true},
        {"glass only", 1, 0, 0, false, 0, false},
        {"glass only, glass view", 1, 0, 0, true, 0, true},
        {"waiting for its parts", 0, 1, 0, false, 0, false},
        {"an unrevealed secret", 0, 0, 2, false, 0, false},
        {"in a close-up window that is not open", 0, 0, 0, false, 3, false},
    };
    WorldField* field = AddField(0, 0, 0, 1023, 767);
    CWorldObject* red = PlaceSprite(field, "red", 100, 100);
    ASSERT_NE(red, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One object serves every case, so all five values are set each time and none carries over
        // from the case before. Being undrawn and being out of reach are separate matters: an
        // object hidden for the glass view, or an unrevealed secret, is not drawn but still
        // answers the hit test, while one waiting for its parts does neither.
        red->hideType = c.hideType;
        red->receiverMutex = c.receiverMutex;
        red->hideObjectMutex = c.hideObjectMutex;
        red->subSubLocation = c.subSubLocation;
        World().glassView = c.glass;
        RunWorldFrames(1);
        EXPECT_EQ(SameColour(PixelAt(120, 120), kRed), c.drawn);
        // Only the objects of an open close-up window are left out of the hit test by the world.
        EXPECT_EQ(World().ObjectAtPoint(120, 120) == red, c.subSubLocation == 0 && c.receiverMutex == 0);
    }
}

TEST_F(SceneWorld, ARevealedSecretFadesOverItsLastThreeSeconds)
{
    WorldField* field = AddField(0, 0, 0, 1023, 767);
    CWorldObject* red = PlaceSprite(field, "red", 100, 100);
    ASSERT_NE(red, nullptr);
    // A mutex of -1 marks a secret as revealed. A positive value, as in the drawing test above,
    // means it is still hidden.
    red->hideObjectMutex = -1;
    // From three seconds up the alpha stays at 255. Below that it is 255 * (timer - 0.2) / 3, not
    // less than zero: 2.99 gives 237.15, 1.6 gives 119, and from 0.2 down nothing is left. The
    // fade thus starts with a small step and ends a little before the timer does.
    struct Case {
        float timer, alpha;
    } const cases[] = {{5.0f, 255.0f}, {3.0f, 255.0f}, {2.99f, 237.15f}, {1.6f, 119.0f}, {0.2f, 0.0f}, {0.1f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timer);
        red->alpha = 255.0f;
        red->secretTimer = c.timer;
        // Render is called without an Update, so no frame time passes and the alpha follows from
        // exactly the timer set here.
        World().Render();
        EXPECT_NEAR(red->alpha, c.alpha, 0.05f);
    }
}

TEST_F(SceneWorld, QueriesAnswerFromThePlacedObjects)
{
    WorldField* a = AddField(0, 0, 0, 511, 767);
    WorldField* b = AddField(1, 512, 0, 1023, 767);
    CWorldObject* red = PlaceSprite(a, "red", 10, 10);
    CWorldObject* blue = PlaceSprite(b, "blue", 600, 10);
    CWorldObject* top = PlaceSprite(b, "blue_top", 700, 10);
    ASSERT_TRUE(red && blue && top);
    red->hideMutexSecret = blue->hideMutexSecret = 4;
    blue->receiverMutex = top->receiverMutex = 2;
    red->hideObjectMutex = -1;
    top->hideObjectMutex = 6;

    // Red and blue both carry secret 4, and blue and top both carry receiver 2. The single-object
    // queries give the first match, going through the lower field first and then in placing order.
    EXPECT_EQ(World().FindByHideMutexSecret(4), red);
    EXPECT_EQ(World().FindByReceiverMutex(2), blue);
    EXPECT_EQ(World().FindByReceiverMutex(9), nullptr);
    // This query adds to the set it is given, so blue stays in it. The query for revealed secrets
    // below replaces the contents instead, and blue and top are gone afterwards. A caller who
    // gathers several results must know which kind it calls.
    WorldObjectSet set{blue};
    World().CollectByHideObjectMutex(6, &set);
    EXPECT_EQ(set, (WorldObjectSet{blue, top}));
    World().CollectRevealedSecrets(&set);
    EXPECT_EQ(set, WorldObjectSet{red});

    // The vector starts with an object in it to show what happens to old contents. An empty type
    // is refused and leaves the vector as it was, while a real type replaces the contents, and a
    // type without objects empties it.
    std::vector<CWorldObject*> found{top};
    EXPECT_FALSE(World().CollectObjectsByType("", &found));
    EXPECT_EQ(found, std::vector<CWorldObject*>{top});
    EXPECT_TRUE(World().CollectObjectsByType("boxes", &found));
    // The type compares in its letter case, so blue_top with "Boxes" is left out.
    EXPECT_EQ(found, (std::vector<CWorldObject*>{red, blue}));
    EXPECT_FALSE(World().CollectObjectsByType("nothing", &found));
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(World().CollectObjectsByDescription(World().GetDescription("blue_top"), &found));
    EXPECT_EQ(found, std::vector<CWorldObject*>{top});
    EXPECT_FALSE(World().CollectObjectsByDescription(nullptr, &found));

    EXPECT_TRUE(World().ContainsObject(top));
    EXPECT_FALSE(World().ContainsObject(nullptr));
    // The marked objects are worked out in Update, so an object that is already placed is not
    // reported before the first one has run.
    EXPECT_FALSE(World().HasMarkedObject(top));
    World().Update(0.016f);
    EXPECT_TRUE(World().HasMarkedObject(top));
}

TEST_F(SceneWorld, RemovedObjectsStayUntilTheNextUpdateAndDeletedOnesGoAtOnce)
{
    WorldField* field = AddField(0, 0, 0, 1023, 767);
    CWorldObject* red = PlaceSprite(field, "red", 10, 10);
    CWorldObject* blue = PlaceSprite(field, "blue", 100, 10);
    CWorldObject* top = PlaceSprite(field, "blue_top", 200, 10);
    CWorldObject* other = PlaceSprite(field, "blue_top", 300, 10);
    ASSERT_TRUE(red && blue && top && other);
    // Two links point at objects about to go. Whoever destroys an object must also clear the links
    // to it, or the remaining objects would keep pointers to freed memory.
    top->link = red;
    other->link = blue;

    // The name "nothing" matches no placed object and is passed over. Both this removal and the
    // scheduled deletion take effect in the next Update, so pointers to the two objects stay
    // usable until then.
    World().RemoveCollectedObjects({{"block", {"red", "nothing"}}});
    World().ScheduleDelete(blue);
    EXPECT_TRUE(World().ContainsObject(red)) << "collected objects stay for the rest of the frame";
    EXPECT_TRUE(World().ContainsObject(blue));
    World().Update(0.016f);
    EXPECT_FALSE(World().ContainsObject(red));
    EXPECT_FALSE(World().ContainsObject(blue));
    EXPECT_EQ(top->link, nullptr);
    EXPECT_EQ(other->link, nullptr);

    other->link = top;
    // DeleteObject does not wait for an Update: the object is gone and the link to it cleared when
    // the call returns, so it must not be used afterwards.
    World().DeleteObject(top);
    EXPECT_FALSE(World().ContainsObject(top));
    EXPECT_EQ(other->link, nullptr);
    World().DeleteObject(nullptr);

    // Only this object is left in the field by now, so deleting the revealed secrets has to leave
    // the field empty, again without an Update.
    other->hideObjectMutex = -1;
    World().DeleteRevealedSecrets();
    EXPECT_TRUE(field->objects.empty());
}

TEST_F(SceneWorld, AnObjectMovedByTheEditorChangesFieldOrIsDeletedOutsideEveryField)
{
    WorldField* left = AddField(0, 0, 0, 511, 767);
    // The right field ends at y 600, lower down there is no field at x 700 or 800. Creating at
    // 800, 700 therefore gives null, and so does a name without a description.
    WorldField* right = AddField(1, 512, 0, 1023, 600);
    CWorldObject* red = World().CreateSpriteObjectAt("red", 100, 100);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->renderOrder, 2);
    EXPECT_EQ(left->objects.count(red), 1u);
    EXPECT_EQ(World().CreateSpriteObjectAt("red", 800, 700), nullptr);
    EXPECT_EQ(World().CreateSpriteObjectAt("blue_missing", 100, 100), nullptr);

    // SetPosition alone does not move the object between fields, ReassignObjectField does that
    // afterwards. At 700, 700 no field holds it, so the second call destroys it and red may not be
    // touched from there on.
    red->SetPosition(700, 100);
    World().ReassignObjectField(red);
    EXPECT_EQ(left->objects.count(red), 0u);
    EXPECT_EQ(right->objects.count(red), 1u);
    red->SetPosition(700, 700);
    World().ReassignObjectField(red);
    EXPECT_TRUE(right->objects.empty());
    World().ReassignObjectField(nullptr);
}

TEST_F(SceneWorld, ClearingTheFieldsLeavesTheFadingObjectsToFinish)
{
    WorldField* field = AddField(0, 0, 0, 1023, 767);
    CWorldObject* red = PlaceSprite(field, "red", 100, 100);
    CWorldObject* blue = PlaceSprite(field, "blue", 300, 100);
    ASSERT_TRUE(red && blue);
    blue->hideMutexSecret = 1;
    // The effect takes red out of its field and into the fading set, which is why clearing the
    // fields destroys blue but not red. The fading set is emptied when the location is released.
    World().RemoveObjectWithEffect(red);
    World().ClearFields();
    EXPECT_EQ(World().FieldRectAt(300, 100), nullptr);
    EXPECT_EQ(World().ObjectAtPoint(310, 110), nullptr);
    EXPECT_EQ(World().FindByHideMutexSecret(1), nullptr);
    ASSERT_EQ(World().FadingObjects().count(red), 1u);
    RunWorldFrames(5);
    EXPECT_FALSE(SameColour(PixelAt(120, 120), kBlack, 2)) << "the found effect is still drawn";
    World().ReleaseLocation();
    EXPECT_TRUE(World().FadingObjects().empty());
}

TEST_F(SceneWorld, AnObjectRemovingItselfDuringTheUpdateDoesNotDisturbTheWalk)
{
    WorldField* field = AddField(0, 0, 0, 1023, 767);
    CWorldObject* red = PlaceSprite(field, "red", 100, 100);
    CWorldObject* blue = PlaceSprite(field, "blue", 300, 100);
    ASSERT_TRUE(red && blue);
    // A found effect that runs while the object is still placed removes the object from its field when it ends.
    red->StartFoundEffect();
    RunWorldFrames(2);
    EXPECT_TRUE(World().ContainsObject(red));
    // The test does not fix the length of the effect. It runs in portions of 30 frames until the
    // object has gone, and gives up after 40 of them, 1200 frames, so an effect that does not end
    // fails the check below instead of hanging.
    for (int i = 0; i < 40 && World().ContainsObject(red); ++i) RunWorldFrames(30);
    EXPECT_FALSE(World().ContainsObject(red));
    EXPECT_TRUE(World().ContainsObject(blue));
    EXPECT_EQ(field->objects.size(), 1u);
}

TEST_F(SceneWorld, AnObjectInTwoLeavingSetsIsDestroyedOnceWhenTheLocationIsReleased)
{
    WorldField* field = AddField(0, 0, 0, 1023, 767);
    CWorldObject* red = PlaceSprite(field, "red", 100, 100);
    CWorldObject* blue = PlaceSprite(field, "blue", 300, 100);
    CWorldObject* kept = PlaceSprite(field, "blue_top", 500, 100);
    CWorldObject* last = PlaceSprite(field, "blue_top", 700, 100);
    ASSERT_TRUE(red && blue && kept && last);
    // The count is taken with all four objects alive and compared as a difference, so objects from
    // elsewhere do not matter.
    const int live = CWorldObject::LiveCount();
    // Fading and deferred, removed and deferred: each set holds its own pointer to the one object. The last
    // one keeps the deferred set from being empty while the others are gone.
    World().RemoveObjectWithEffect(red);
    World().ScheduleDelete(red);
    World().RemoveObject(blue);
    World().ScheduleDelete(blue);
    World().ScheduleDelete(last);
    World().ReleaseLocation();
    // Red, blue and last go and kept stays, which makes three, although red and blue were each
    // handed over twice. Going through the sets one by one and deleting what each holds would
    // destroy those two a second time.
    EXPECT_EQ(CWorldObject::LiveCount(), live - 3);
    EXPECT_TRUE(World().FadingObjects().empty());
    EXPECT_TRUE(World().ContainsObject(kept)) << "placed objects stay";
}

namespace {

// A placed object that runs a step of the test when it is updated, and counts its updates.
class ProbeObject : public CWorldObject {
public:
    bool InitFromDescription(THidingObjectDesc*) override { return true; }
    void Render() override {}
    void Update(float) override
    {
        ++updates;
        if (onUpdate) onUpdate();
    }
    bool HitTest(float, float) override { return false; }

    int updates = 0;
    std::function<void()> onUpdate;
};

}  // namespace

TEST_F(SceneWorld, AnUpdateThatDestroysAnotherObjectLeavesItUnread)
{
    WorldField* field = AddField(0, 0, 0, 1023, 767);
    auto* first = new ProbeObject;
    auto* victim = new ProbeObject;
    // The probes go straight into the field's set, past the world's creating calls. The test needs
    // the victim to come after first in the walk, so that it is destroyed before its turn.
    field->objects.insert(first);
    field->objects.insert(victim);
    ProbeObject* replacement = nullptr;
    // The first object destroys the one after it and places a new one, which may take the freed address.
    first->onUpdate = [&] {
        World().DeleteObject(victim);
        replacement = new ProbeObject;
        field->objects.insert(replacement);
        first->onUpdate = nullptr;
    };
    World().Update(0.016f);
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(first->updates, 1);
    // The replacement may sit at the victim's old address. A walk that checked only whether that
    // address is still placed would take it for the victim and update it in this frame, which a
    // count of 1 would show.
    EXPECT_EQ(replacement->updates, 0) << "an object placed during the walk waits for the next frame";
    World().Update(0.016f);
    EXPECT_EQ(replacement->updates, 1);
    EXPECT_EQ(first->updates, 2);
}
