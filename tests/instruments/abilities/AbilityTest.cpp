// Abilities: made by kind name from a body's description and attached in order with one plain ability last,
// their parameters and attachment point, their release with the body and the world, the effect handles over
// the animation manager and the draws recorded while the simulation runs.
#include <cmath>
#include <numbers>
#include <set>
#include <typeinfo>

#include <gtest/gtest.h>

#include "AbilityFactory.h"
#include "CLazerAbility.h"
#include "CTeleportAbility.h"
#include "DescriptionConversion.h"
#include "DrawTestUtil.h"
#include "GadgetBuild.h"
#include "HolderTestUtil.h"
#include "InstrumentLibrary.h"
#include "ParticleSystem.h"
#include "SpriteEffect.h"
#include "hgeSprite.h"

namespace {

// Everything but the name stays at its default, so entries can be compared whole.
TAbility Ability(const char* name)
{
    TAbility a;
    a.name = name;
    return a;
}

// Lists the kinds in the order of attachment. The body must have an entity, since the pointer is
// used unchecked.
std::vector<int> KindsOf(b2Body* body)
{
    std::vector<int> kinds;
    for (const auto& ability : GetBodyEntity(body)->abilities) kinds.push_back(ability->kind);
    return kinds;
}

// A description with one circle and unit mass and inertia, complete enough to create a body from
// once it is registered as a template.
TBodyDesc Ball(const char* typeName, float radius)
{
    TBodyDesc b;
    b.type_name = typeName;
    b.R.SetIdentity();
    b.mass = b.invMass = b.I = b.invI = 1;
    b.flags = 0x10;
    TShapeDesc circle;
    circle.type = e_circleShape;
    circle.data_circle.radius = radius;
    circle.CBits = 0x0004;
    circle.MBits = 0x03FD;
    b.Shapes = {circle};
    return b;
}

// Adds an empty instrument library to the physics fixture, so each test registers just the
// templates it needs. The library goes before the base fixture is torn down.
class AbilityAttachTest : public HolderTest {
protected:
    void SetUp() override
    {
        HolderTest::SetUp();
        g_InstrumentLibrary = new InstrumentLibrary;
    }
    void TearDown() override
    {
        delete g_InstrumentLibrary;
        g_InstrumentLibrary = nullptr;
        HolderTest::TearDown();
    }
};

TEST_F(AbilityAttachTest, DescriptionEntriesBecomeAbilitiesInOrderWithOnePlainAbilityLast)
{
    struct Case {
        const char* what;
        std::vector<const char*> names;
        std::vector<int> kinds;
    };
    // Names are matched exactly: another letter case or a trailing space makes an entry unknown.
    // An unknown entry yields no ability but does not stop those after it. The plain ability is
    // appended even when the list already names it, which is why that row has two.
    const Case cases[] = {
        {"no abilities", {}, {AbilityKind::Body}},
        {"the plain one listed itself", {"EOA_BodyAbility"}, {AbilityKind::Body, AbilityKind::Body}},
        {"marker kinds",
         {"EOA_ShieldAbility", "EOA_MagnetInfluenceAbility", "EOA_AntiBoomAbility"},
         {AbilityKind::Shield, AbilityKind::MagnetInfluence, AbilityKind::AntiBoom, AbilityKind::Body}},
        {"letter case differs", {"eoa_shieldability", "EOA_SHIELDABILITY"}, {AbilityKind::Body}},
        {"unknown and empty names", {"EOA_Nothing", "", "EOA_ShieldAbility "}, {AbilityKind::Body}},
        {"unknown between known",
         {"EOA_AntiBoomAbility", "EOA_Nothing", "EOA_ShieldAbility"},
         {AbilityKind::AntiBoom, AbilityKind::Shield, AbilityKind::Body}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InstrumentTemplate t;
        for (const char* name : c.names) t.description.entity.abilities.push_back(Ability(name));
        b2Body* body = Box(b2Vec2(0, 3000), b2Vec2(10, 10));
        AttachBodyAbilities(body, &t);
        EXPECT_EQ(KindsOf(body), c.kinds);
        // The entity's descriptions are the template's, the plain entry appended.
        const std::vector<TAbility>& descs = GetBodyEntity(body)->abilityDescs;
        // Unknown names stay in the descriptions, so the two lists need not line up by index: the
        // row of unknown and empty names has four descriptions but a single ability.
        ASSERT_EQ(descs.size(), c.names.size() + 1);
        for (size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(descs[i].name, c.names[i]);
        EXPECT_EQ(descs.back(), Ability("EOA_BodyAbility"));
        for (const auto& ability : GetBodyEntity(body)->abilities) {
            EXPECT_EQ(ability->body, body);
            EXPECT_EQ(ability->bodyTemplate, &t);
        }
        // The abilities point at the template, which is local to this pass, so the body is
        // destroyed before the template goes out of scope.
        DestroyBodyNow(body);
    }
}

TEST_F(AbilityAttachTest, EachAbilityTakesItsEntrysRadiusPointAndParameters)
{
    InstrumentTemplate t;
    TAbility shield = Ability("EOA_ShieldAbility");
    shield.max_radius_effect = 250.0f;
    shield.DX = 12.0f;
    shield.DY = -7.5f;
    // Pointers to the ten separate fields, so that they can be filled and later compared in a
    // loop. Each gets its own text, p1 to p10, and a swapped pair would be noticed.
    std::string* params[] = {&shield.param1, &shield.param2, &shield.param3, &shield.param4, &shield.param5,
                             &shield.param6, &shield.param7, &shield.param8, &shield.param9, &shield.param10};
    for (int i = 0; i < kAbilityParamCount; ++i) *params[i] = "p" + std::to_string(i + 1);
    t.description.entity.abilities = {shield, Ability("EOA_AntiBoomAbility")};
    b2Body* body = Box(b2Vec2(0, 3000), b2Vec2(10, 10));
    AttachBodyAbilities(body, &t);

    // Two listed entries plus the plain one.
    ASSERT_EQ(GetBodyEntity(body)->abilities.size(), 3u);
    const CBaseAbility& a = *GetBodyEntity(body)->abilities[0];
    EXPECT_FLOAT_EQ(a.maxRadiusEffect, 250.0f);
    EXPECT_FLOAT_EQ(a.DX, 12.0f);
    EXPECT_FLOAT_EQ(a.DY, -7.5f);
    const std::string got[] = {a.param1, a.param2, a.param3, a.param4, a.param5,
                               a.param6, a.param7, a.param8, a.param9, a.param10};
    for (int i = 0; i < kAbilityParamCount; ++i) EXPECT_EQ(got[i], *params[i]);
    // The next entry does not inherit them.
    const CBaseAbility& b = *GetBodyEntity(body)->abilities[1];
    // The second entry set nothing, so its ability shows the defaults; values carried over from
    // the shield would appear here.
    EXPECT_FLOAT_EQ(b.maxRadiusEffect, 0.0f);
    EXPECT_TRUE(b.param1.empty());
    EXPECT_TRUE(b.param10.empty());
    // Found by kind, first in list order.
    EXPECT_EQ(FindBodyAbilityOfType(body, AbilityKind::Shield), &a);
    // The kind lookup also reaches the appended plain ability, which sits last at index 2.
    EXPECT_EQ(FindBodyAbilityOfType(body, AbilityKind::Body), GetBodyEntity(body)->abilities[2].get());
}

TEST_F(AbilityAttachTest, ANullBodyOrABodyWithoutEntityGetsNothing)
{
    InstrumentTemplate t;
    t.description.entity.abilities = {Ability("EOA_ShieldAbility")};
    AttachBodyAbilities(nullptr, &t);
    BodyDef def;
    def.position = b2Vec2(0, 3000);
    // Adding the body straight to the world skips the entity, unlike the helper used elsewhere.
    // Attaching must leave it that way and not create an entity on the side.
    b2Body* bare = World()->AddBody(&def);
    ASSERT_NE(bare, nullptr);
    AttachBodyAbilities(bare, &t);
    EXPECT_EQ(bare->userData, nullptr);
    // Without a template only the plain ability.
    b2Body* body = Box(b2Vec2(0, 3000), b2Vec2(10, 10));
    AttachBodyAbilities(body, nullptr);
    EXPECT_EQ(KindsOf(body), std::vector<int>{AbilityKind::Body});
    // The template pointer of an ability may be null, so code that reads it has to allow for that.
    EXPECT_EQ(GetBodyEntity(body)->abilities[0]->bodyTemplate, nullptr);
}

TEST_F(AbilityAttachTest, AnInstrumentAndEachOfItsChildBodiesCarryTheirOwnTemplatesAbilities)
{
    TBodyDesc child = Ball("wheel", 15);
    child.entity.abilities = {Ability("EOA_AntiBoomAbility")};
    TBodyDesc parent = Ball("cart", 30);
    parent.entity.abilities = {Ability("EOA_ShieldAbility"), Ability("EOA_MagnetInfluenceAbility")};
    // The child is copied into the parent here, so its abilities have to be set before this line.
    parent.bodies = {child};
    InstrumentTemplate* cartTemplate = AddTemplate(parent);
    // The child is registered under its own type name as well, which gives the wheel a template of
    // its own to take abilities from.
    AddTemplate(child);

    b2Body* cart = CreateBodyFromTemplate("cart", 0, 3000, false);
    ASSERT_NE(cart, nullptr);
    ASSERT_EQ(cart->childBodies.size(), 1u);
    b2Body* wheel = cart->childBodies[0];
    EXPECT_EQ(KindsOf(cart),
              (std::vector<int>{AbilityKind::Shield, AbilityKind::MagnetInfluence, AbilityKind::Body}));
    EXPECT_EQ(KindsOf(wheel), (std::vector<int>{AbilityKind::AntiBoom, AbilityKind::Body}));
    // Compared by address: the ability refers to the registered template itself and not to a copy.
    EXPECT_EQ(GetBodyEntity(cart)->abilities[0]->bodyTemplate, cartTemplate);
    EXPECT_EQ(GetBodyEntity(wheel)->abilities[0]->body, wheel);
}

TEST(AbilityFactory, MakesEveryKindWithItsDefaultsAndNothingOutsideTheTable)
{
    // The kinds whose gadgets take a link, and those that take power.
    const std::set<int> linkable = {AbilityKind::Pinion,      AbilityKind::Transformer, AbilityKind::Socket,
                                    AbilityKind::InTeleport,  AbilityKind::OutTeleport, AbilityKind::Lever,
                                    AbilityKind::Switcher,    AbilityKind::BlackHole};
    const std::set<int> powered = {AbilityKind::Socket, AbilityKind::Engine};
    for (int kind = 0; kind < kAbilityKindCount; ++kind) {
        SCOPED_TRACE(kind);
        // The factory returns a raw pointer that the caller owns.
        std::unique_ptr<CBaseAbility> a(CreateAbility(kind));
        ASSERT_NE(a, nullptr);
        // Defaults: attachment sets the rest.
        EXPECT_EQ(a->kind, -1);
        EXPECT_EQ(a->body, nullptr);
        EXPECT_EQ(a->bodyTemplate, nullptr);
        EXPECT_EQ(a->nextEffectHandle, 0);
        EXPECT_EQ(a->IsLinkable(), linkable.count(kind) == 1);
        EXPECT_EQ(a->NeedsPower(), powered.count(kind) == 1);
    }
    // The marker kinds are plain abilities; the others are the gadgets' own classes.
    for (int kind : {AbilityKind::Body, AbilityKind::MagnetInfluence, AbilityKind::Shield, AbilityKind::AntiBoom}) {
        std::unique_ptr<CBaseAbility> a(CreateAbility(kind));
        // Asking typeid through a reference gives the type of the object actually made, so even a
        // subclass of the plain ability would fail. A dynamic cast would let it pass.
        const CBaseAbility& made = *a;
        EXPECT_EQ(typeid(made), typeid(CBaseAbility)) << kind;
    }
    std::unique_ptr<CBaseAbility> mirror(CreateAbility(AbilityKind::Mirror));
    EXPECT_NE(dynamic_cast<CMirrorAbility*>(mirror.get()), nullptr);
    std::unique_ptr<CBaseAbility> hole(CreateAbility(AbilityKind::BlackHole));
    // The cast accepts the entrance class and anything derived from it.
    EXPECT_NE(dynamic_cast<CInTeleportAbility*>(hole.get()), nullptr) << "a black hole is an entrance";
    // One below the range, the first value past it and one far beyond: all give null instead of
    // reading outside the table.
    for (int kind : {-1, kAbilityKindCount, 1000}) EXPECT_EQ(CreateAbility(kind), nullptr) << kind;
}

TEST_F(AbilityAttachTest, TheAbilityPointTurnsWithTheBody)
{
    b2Body* body = Box(b2Vec2(100, 3000), b2Vec2(10, 10));
    body->SetCenterPose(b2Vec2(100, 3000), std::numbers::pi_v<float> / 2);
    // Not attached to the body; the body pointer and the offsets are all the point calculation
    // needs.
    CBaseAbility ability;
    ability.body = body;
    ability.DX = 10.0f;
    ability.DY = 4.0f;
    // A quarter turn takes the offset (10, 4) to (-4, 10); added to the body's centre (100, 3000)
    // this is (96, 3010).
    const b2Vec2 p = ability.GetPoint();
    EXPECT_NEAR(p.x, 96.0f, 1e-3f);
    EXPECT_NEAR(p.y, 3010.0f, 1e-3f);
    // An offset given in the call replaces the ability's own: (0, -20) turns into (20, 0), giving
    // (120, 3000).
    const b2Vec2 q = ability.GetPointAt(0.0f, -20.0f);
    EXPECT_NEAR(q.x, 120.0f, 1e-3f);
    EXPECT_NEAR(q.y, 3000.0f, 1e-3f);
}

TEST_F(AbilityAttachTest, ExplodeReachesEveryAbilityOfTheBodyButTheOneGiven)
{
    struct Exploding : CountingAbility {
        void Explode() override { ++explosions; }
        int explosions = 0;
    };
    b2Body* body = Box(b2Vec2(0, 3000), b2Vec2(10, 10));
    std::vector<Exploding*> abilities;
    for (int i = 0; i < 3; ++i) {
        auto a = std::make_unique<Exploding>();
        // The plain pointer is noted before the ability is moved into the entity, which owns it
        // from then on. It stays good for as long as the body lives.
        abilities.push_back(a.get());
        GetBodyEntity(body)->abilities.push_back(std::move(a));
    }
    // The middle one is left out, so abilities both before and after the given one are shown to be
    // reached. This lets an exploding ability set off its neighbours without calling itself again.
    ExplodeBodyAbilities(body, abilities[1]);
    EXPECT_EQ(abilities[0]->explosions, 1);
    EXPECT_EQ(abilities[1]->explosions, 0);
    EXPECT_EQ(abilities[2]->explosions, 1);
    // With no body there is nothing to reach, and the call must simply return.
    ExplodeBodyAbilities(nullptr, nullptr);
}

// The headless engine with the animation fixture and a live world.
class AbilityDrawTest : public AnimationFixture {
protected:
    void SetUp() override
    {
        AnimationFixture::SetUp();
        // Counted before the world and the body exist, to match the check after the worlds are
        // destroyed.
        liveBefore_ = CBaseEntity::LiveCount();
        CreatePhysicsWorld();
        // Tests begin with the simulation stopped, a state in which draws are not recorded; a test
        // that wants records clears the flag itself.
        PhysicsWorldHolder::stopped = true;
        BodyDef def;
        def.position = b2Vec2(40, 30);
        body_ = CreateBodyWithEntity(&def);
    }
    void TearDown() override
    {
        // The worlds go first, while the engine and the animations of the base fixture are still
        // there for the abilities being released.
        DestroyPhysicsWorlds();
        EXPECT_EQ(CBaseEntity::LiveCount(), liveBefore_);
        PhysicsWorldHolder::stopped = true;
        AnimationFixture::TearDown();
    }

    // Attaches anew on each call and returns the plain ability just added, which is last. Two
    // calls therefore give two abilities on one body, not the same one twice.
    CBaseAbility* Attached()
    {
        AttachBodyAbilities(body_, nullptr);
        return GetBodyEntity(body_)->abilities.back().get();
    }

    b2Body* body_ = nullptr;
    int liveBefore_ = 0;
};

TEST_F(AbilityDrawTest, EffectHandlesCountUpAndUnknownOnesAreIgnored)
{
    CBaseAbility* a = Attached();
    EXPECT_EQ(a->CreateEffect(nullptr), CBaseAbility::kNoEffect);
    EXPECT_EQ(a->CreateEffect("undeclared"), CBaseAbility::kNoEffect);
    // Handles are counted by successful calls only, so they can serve as indexes into the
    // ability's effects, as the checks further down do.
    EXPECT_EQ(a->nextEffectHandle, 0) << "a refused name uses no handle";
    const int first = a->CreateEffect("loop4");
    const int second = a->CreateEffect("loop4");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // Only 0 and 1 have been given out, so 7 is a handle that was never issued. Calls without a
    // result are there to show they pass quietly; getters answer with zeros.
    for (int unknown : {CBaseAbility::kNoEffect, 7}) {
        SCOPED_TRACE(unknown);
        EXPECT_FALSE(a->PlayEffect(unknown, true));
        a->RewindEffect(unknown);
        a->UpdateEffect(unknown, 1.0f);
        a->SetEffectForward(unknown, false);
        a->SetEffectFrameRect(unknown, 1, 2, 3, 4);
        const TextureRect r = a->GetEffectFrameRect(unknown);
        EXPECT_EQ(r.width, 0.0f);
        EXPECT_EQ(a->GetEffectHotSpot(unknown).x, 0.0f);
        a->DrawEffect(unknown, 0, 0, 0);
    }
    EXPECT_TRUE(a->PlayEffect(first, true));
    a->SetEffectFrameRect(first, 8, 0, 16, 8);
    EXPECT_EQ(a->GetEffectFrameRect(first).x, 8.0f);
    EXPECT_EQ(a->GetEffectFrameRect(first).width, 16.0f);
    // Both handles play the same declared animation, yet the rectangle set through the first must
    // not show in the second.
    EXPECT_EQ(a->GetEffectFrameRect(second).width, 0.0f) << "each handle keeps its own rectangle";

    // The hot spot of the current part, which the ability may move.
    EXPECT_EQ(a->GetEffectHotSpot(first).x, 2.0f);
    EXPECT_EQ(a->GetEffectHotSpot(first).y, 3.0f);
    // Played on (the first update starts the clock), then rewound to the first frame.
    a->UpdateEffect(first, 0.1f);
    a->UpdateEffect(first, 0.25f);
    // The frame is read from the animation manager by the effect's key, since the playing state
    // lives there and not in the ability.
    EXPECT_GT(AnimationManager::FindState(a->effects[first].key)->frame, 0);
    a->RewindEffect(first);
    EXPECT_EQ(AnimationManager::FindState(a->effects[first].key)->frame, 0);
    a->SetEffectForward(first, false);
    EXPECT_FALSE(AnimationManager::FindState(a->effects[first].key)->forward);
    // The direction, too, belongs to the handle: turning the first one round leaves the second
    // running forward.
    EXPECT_TRUE(AnimationManager::FindState(a->effects[second].key)->forward);
}

TEST_F(AbilityDrawTest, EffectStatesGoWithTheBodyAndWithTheWorld)
{
    const size_t before = AnimationManager::StateCount();
    Attached()->CreateEffect("loop4");
    Attached()->CreateEffect("two_parts");
    // Two separate abilities hold these states, and the second attachment must not have dropped
    // the state of the first.
    EXPECT_EQ(AnimationManager::StateCount(), before + 2);
    DestroyBodyNow(body_);
    EXPECT_EQ(AnimationManager::StateCount(), before);

    BodyDef def;
    // The earlier body is gone, so a new one is needed before anything can be attached again.
    body_ = CreateBodyWithEntity(&def);
    Attached()->CreateEffect("loop4");
    EXPECT_EQ(AnimationManager::StateCount(), before + 1);
    // This time the body is never destroyed by name; its states have to be released when the world
    // takes it down.
    DestroyPhysicsWorlds();
    EXPECT_EQ(AnimationManager::StateCount(), before);
    // Puts a world back so that TearDown finds the surroundings SetUp made.
    CreatePhysicsWorld();
}

TEST_F(AbilityDrawTest, DrawsAreRecordedOnlyWhileTheSimulationRunsAndRenderEmptiesThem)
{
    HTEXTURE texture = MakeTexture(8, 8, [](int, int) { return 0xFFFF0000u; });
    hgeSprite sprite(texture, 0, 0, 8, 8);
    CSpriteEffect effect(&sprite);
    ParticleSystemInfo info;
    info.sprite = &sprite;
    ParticleSystem particles(info);
    particles.MoveTo(70, 20);
    CBaseAbility* a = Attached();
    const int handle = a->CreateEffect("loop4");
    a->PlayEffect(handle, true);
    // A rectangle unlike the sprite's own 8 by 8 in all four numbers, so the records show which of
    // the two was used.
    const TextureRect cut{2, 3, 4, 5};

    // The same four draws are used in both passes, so the stopped flag and the zoom are all that
    // differs between them.
    auto drawAll = [&] {
        a->DrawSpriteEffect(&effect, 40, 30, 0.5f, nullptr);
        a->DrawSpriteEffect(&effect, 41, 31, 0.0f, &cut);
        a->DrawParticles(&particles);
        a->DrawEffect(handle, 10, 20, 0.25f);
    };
    std::vector<DWORD> px = Capture(drawAll);
    // SetUp left the simulation stopped, so the draws leave no trace in any of the three lists.
    EXPECT_TRUE(a->spriteRecords.empty());
    EXPECT_TRUE(a->particleRecords.empty());
    EXPECT_TRUE(a->animationRecords.empty());

    PhysicsWorldHolder::stopped = false;
    ViewTransform::zoom = 0.5f;
    px = Capture(drawAll);
    ASSERT_EQ(a->spriteRecords.size(), 2u);
    EXPECT_EQ(a->spriteRecords[0].sprite, &sprite);
    // The position is recorded as it was passed in; the zoom of 0.5 is not worked into it.
    EXPECT_EQ(a->spriteRecords[0].x, 40.0f);
    EXPECT_EQ(a->spriteRecords[0].rotation, 0.5f);
    // No rectangle was given for the first draw, so the record takes the sprite's width of 8. The
    // second draw's record carries the cut instead.
    EXPECT_EQ(a->spriteRecords[0].textureWidth, 8.0f) << "the sprite's own rectangle";
    EXPECT_EQ(a->spriteRecords[1].textureX, 2.0f);
    EXPECT_EQ(a->spriteRecords[1].textureHeight, 5.0f);
    ASSERT_EQ(a->particleRecords.size(), 1u);
    EXPECT_EQ(a->particleRecords[0].system, &particles);
    // Particles are drawn without a position argument; the recorded one is where the system was
    // moved to.
    EXPECT_EQ(a->particleRecords[0].x, 70.0f);
    EXPECT_EQ(a->particleRecords[0].alpha, 255);
    EXPECT_FALSE(a->particleRecords[0].alphaGiven);
    EXPECT_EQ(particles.GetScale(), 0.5f) << "particles are drawn at the view's zoom";
    ASSERT_EQ(a->animationRecords.size(), 1u);
    // The record names the animation's declaration, not the handle, which means something only to
    // this ability.
    EXPECT_EQ(a->animationRecords[0].declaration, a->effects[handle].key.declaration);
    EXPECT_EQ(a->animationRecords[0].y, 20.0f);
    EXPECT_EQ(a->animationRecords[0].rotation, 0.25f);

    // Rendering uses up the records; without that they would pile up from frame to frame.
    a->Render();
    EXPECT_TRUE(a->spriteRecords.empty());
    EXPECT_TRUE(a->particleRecords.empty());
    EXPECT_TRUE(a->animationRecords.empty());
    // Freed only after the records that point at the sprite have been emptied.
    g_Hge->Texture_Free(texture);
}

TEST_F(AbilityDrawTest, APrototypeBodysAbilityDrawsNoSpritesOrParticles)
{
    HTEXTURE texture = MakeTexture(8, 8, [](int, int) { return 0xFF00FF00u; });
    hgeSprite sprite(texture, 0, 0, 8, 8);
    CSpriteEffect effect(&sprite);
    CBaseAbility* a = Attached();
    PhysicsWorldHolder::stopped = false;
    int width = 0;
    const std::vector<DWORD> drawn = Capture([&] { a->DrawSpriteEffect(&effect, 40, 30, 0, nullptr); }, &width);
    // The 8 by 8 sprite is drawn at (40, 30), so the pixel (43, 33) is well inside it. This first
    // pass proves the draw shows up at all before the prototype is tried.
    EXPECT_TRUE(NearColour(PixelAt(drawn, width, 43, 33), 0xFF00FF00));
    // Empties the record of the visible draw, so the final check speaks only of the draw made as a
    // prototype.
    a->Render();
    // The mark is read when drawing, not when attaching: the same ability stops drawing as soon as
    // its body becomes a prototype.
    body_->prototype = 1;
    const std::vector<DWORD> hidden = Capture([&] { a->DrawSpriteEffect(&effect, 40, 30, 0, nullptr); }, &width);
    EXPECT_TRUE(NearColour(PixelAt(hidden, width, 43, 33), 0xFF000000));
    EXPECT_TRUE(a->spriteRecords.empty());
    g_Hge->Texture_Free(texture);
}

}  // namespace
