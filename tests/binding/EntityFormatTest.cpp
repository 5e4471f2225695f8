// Entity descriptions: looks, goal events and abilities, the members an absent element resets, the writer's
// narrow equality and the ability kind table.
#include <gtest/gtest.h>

#include "EntityFormat.h"
#include "PhysicsFormatTestUtil.h"
#include "XmlTestUtil.h"

namespace {

// Sample shared by the reading test and the round trip test. Neighbouring members of the same type
// hold different values, so two swapped members would show up. The second render_block gives one
// animation only, to exercise a look that is mostly absent.
const char* const kFullEntity =
    "<entity><body_sprite>spt_fan</body_sprite><shadow_sprite>spt_fan_sh</shadow_sprite>"
    "<icon_sprite>spt_fan_icon</icon_sprite><used_render_blocks>1</used_render_blocks>"
    "<render_blocks size=\"2\">"
    "<render_block><active_body_sprite>on</active_body_sprite><active_shadow_sprite>on_sh</active_shadow_sprite>"
    "<inactive_body_sprite>off</inactive_body_sprite><inactive_shadow_sprite>off_sh</inactive_shadow_sprite>"
    "<active_body_anim>spin</active_body_anim><active_shadow_anim>spin_sh</active_shadow_anim>"
    "<inactive_body_anim>stop</inactive_body_anim><inactive_shadow_anim>stop_sh</inactive_shadow_anim>"
    "</render_block>"
    "<render_block><active_body_anim>blink</active_body_anim></render_block></render_blocks>"
    "<setting_radius>42.5</setting_radius><body_data><dummy>3</dummy></body_data>"
    "<joint_data><prismatic_limits_shift>-12.5</prismatic_limits_shift></joint_data>"
    "<abilities size=\"1\"><ability><name>EOA_FanAbility</name><max_radius_effect>300</max_radius_effect>"
    "<param1>0.5</param1><param2>a</param2><param3>b</param3><param4>c</param4><param5>d</param5>"
    "<param6>e</param6><param7>f</param7><param8>g</param8><param9>h</param9><param10>i j</param10>"
    "<DX>4</DX><DY>-6</DY></ability></abilities>"
    "<body_events size=\"2\"><event><type>0</type></event>"
    "<event><type>1</type><dx>10</dx><dy>20</dy><radius>50</radius><iniciator_name>ball</iniciator_name>"
    "</event></body_events>"
    "<explode>boom</explode><render_prior>7</render_prior></entity>";

}  // namespace

TEST(EntityFormat, RepresentativeEntityReadsEveryMember)
{
    TBaseEntityDesc e;
    ASSERT_TRUE(ReadRecordText(kFullEntity, &e));
    EXPECT_EQ(e.body_sprite, "spt_fan");
    EXPECT_EQ(e.shadow_sprite, "spt_fan_sh");
    EXPECT_EQ(e.icon_sprite, "spt_fan_icon");
    EXPECT_EQ(e.used_render_blocks, 1);
    // Stops the test on a wrong count, since both looks are indexed below.
    ASSERT_EQ(e.render_blocks.size(), 2u);
    const TRenderBlockDesc& look = e.render_blocks[0];
    EXPECT_EQ(look.active_body_sprite, "on");
    EXPECT_EQ(look.active_shadow_sprite, "on_sh");
    EXPECT_EQ(look.inactive_body_sprite, "off");
    EXPECT_EQ(look.inactive_shadow_sprite, "off_sh");
    EXPECT_EQ(look.active_body_anim, "spin");
    EXPECT_EQ(look.active_shadow_anim, "spin_sh");
    EXPECT_EQ(look.inactive_body_anim, "stop");
    EXPECT_EQ(look.inactive_shadow_anim, "stop_sh");
    // Every slot before the one given is reset; none follows it.
    TRenderBlockDesc blink;
    // Comparing with a default look that has just this one slot set covers the other slots in a
    // single step.
    blink.active_body_anim = "blink";
    EXPECT_EQ(e.render_blocks[1], blink);
    EXPECT_FLOAT_EQ(e.setting_radius, 42.5f);
    EXPECT_EQ(e.body_data.dummy, 3);
    EXPECT_FLOAT_EQ(e.joint_data.prismatic_limits_shift, -12.5f);
    ASSERT_EQ(e.abilities.size(), 1u);
    const TAbility& fan = e.abilities[0];
    EXPECT_EQ(fan.name, "EOA_FanAbility");
    EXPECT_FLOAT_EQ(fan.max_radius_effect, 300);
    EXPECT_EQ(fan.param1, "0.5");
    EXPECT_EQ(fan.param5, "d");
    EXPECT_EQ(fan.param9, "h");
    EXPECT_EQ(fan.param10, "i j");
    EXPECT_FLOAT_EQ(fan.DX, 4);
    EXPECT_FLOAT_EQ(fan.DY, -6);
    ASSERT_EQ(e.body_events.size(), 2u);
    EXPECT_EQ(e.body_events[0].type, BodyEventType::Initiator);
    // The braces fill type, dx, dy, radius and iniciator_name in that order. The outer parentheses
    // keep their commas from splitting the macro's arguments.
    EXPECT_EQ(e.body_events[1],
              (TBodyEvent{BodyEventType::Receiver, 10, 20, 50, "ball"}));
    EXPECT_EQ(e.explode, "boom");
    EXPECT_EQ(e.render_prior, 7);
}

// An absent member is treated by its position: if a later child exists it is reset, and if no
// child is left it keeps what the record held. Each case starts from a record filled with marks,
// so that kept, reset and read values can be told apart.
TEST(EntityFormat, AbsentMembersResetBeforeALaterElementAndKeepTheirValueAfterTheLast)
{
    // check is a plain function pointer, so the lambdas may not capture anything. It is called
    // without a null test, so each case must supply one.
    struct Case {
        const char* what;
        const char* xml;
        bool loads;
        void (*check)(const TBaseEntityDesc&);
    };
    const Case cases[] = {
        {"only body_sprite and explode", "<entity><body_sprite>s</body_sprite><explode>x</explode></entity>", true,
         [](const TBaseEntityDesc& e) {
             EXPECT_EQ(e.body_sprite, "s");
             EXPECT_EQ(e.explode, "x");
             EXPECT_TRUE(e.render_blocks.empty());
             EXPECT_TRUE(e.abilities.empty());
             EXPECT_TRUE(e.body_events.empty());
             EXPECT_EQ(e.icon_sprite, "");
             // A new record holds -1 here, as the next case shows, so 0 proves that the member was
             // reset and not just left alone.
             EXPECT_EQ(e.used_render_blocks, 0);
             EXPECT_EQ(e.setting_radius, 0.0f);
             EXPECT_EQ(e.render_prior, 9);  // after the last child: kept
         }},
        {"an empty element keeps everything", "<entity/>", true,
         [](const TBaseEntityDesc& e) {
             EXPECT_EQ(e.used_render_blocks, -1);
             EXPECT_EQ(e.body_sprite, "kept");
             // This is the ability put in before the read, still there because no child element
             // was met.
             EXPECT_EQ(e.abilities.size(), 1u);
         }},
        {"an ability without a name fails its list, which keeps its items; what follows is reset",
         "<entity><abilities><ability><name>EOA_MineAbility</name></ability><ability><DX>1</DX></ability>"
         "</abilities><body_events size=\"1\"><event><type>2</type></event></body_events>"
         "<explode>x</explode></entity>",
         true,
         [](const TBaseEntityDesc& e) {
             // The name is the one set before the read. The document's first ability,
             // EOA_MineAbility, is valid, but it is dropped along with the list when the second
             // one has no name.
             ASSERT_EQ(e.abilities.size(), 1u);
             EXPECT_EQ(e.abilities[0].name, "EOA_LazerAbility");
             EXPECT_TRUE(e.body_events.empty());  // "abilities" stays current: reset, never read
             EXPECT_EQ(e.explode, "");
         }},
        {"an event without a type fails its list",
         "<entity><body_events><event><dx>1</dx></event></body_events><explode>x</explode></entity>", true,
         [](const TBaseEntityDesc& e) {
             EXPECT_TRUE(e.body_events.empty());
             EXPECT_EQ(e.explode, "");
         }},
        {"children out of order: the earlier members are reset and the misplaced one is not read",
         "<entity><explode>x</explode><body_sprite>s</body_sprite></entity>", true,
         [](const TBaseEntityDesc& e) {
             EXPECT_EQ(e.body_sprite, "");
             EXPECT_EQ(e.explode, "x");
             EXPECT_EQ(e.render_prior, 0);  // the misplaced element stands in its place
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TBaseEntityDesc e;
        // These marks differ from the reset values: render_prior, for example, stays 9 when kept
        // and becomes 0 when reset.
        e.body_sprite = "kept";
        e.render_prior = 9;
        e.abilities.resize(1);
        e.abilities[0].name = "EOA_LazerAbility";
        // Every case here expects true: a list that fails inside the entity does not make the
        // entity itself fail.
        EXPECT_EQ(ReadRecordText(c.xml, &e), c.loads);
        c.check(e);
    }
}

TEST(EntityFormat, AbilityAndEventOptionalMembers)
{
    TAbility ability;
    ability.DX = 3;
    ability.param4 = "kept";
    ability.max_radius_effect = 8;
    // The members between name and DY are absent but have DY after them, so all are reset:
    // max_radius_effect goes from 8 to 0, param4 from "kept" to empty and DX from 3 to 0.
    ASSERT_TRUE(ReadRecordText("<ability><name>EOA_LazerAbility</name><DY>5</DY></ability>", &ability));
    EXPECT_EQ(ability.max_radius_effect, 0.0f);
    EXPECT_EQ(ability.param4, "");
    EXPECT_EQ(ability.DX, 0.0f);
    EXPECT_EQ(ability.DY, 5.0f);

    TAbility unnamed;
    unnamed.DX = 3;
    EXPECT_FALSE(ReadRecordText("<ability><DX>1</DX></ability>", &unnamed));
    // The name comes first and is required, so the read fails before it reaches DX. The 1 in the
    // document is never stored and the old 3 stays.
    EXPECT_EQ(unnamed.DX, 3.0f);

    // A receiver 10 units along the body's own x axis, reached by every initiator within 50 units.
    TBodyEvent event;
    event.dy = 4;
    event.iniciator_name = "kept";
    ASSERT_TRUE(ReadRecordText("<event><type>1</type><dx>10</dx><radius>50</radius></event>", &event));
    EXPECT_EQ(event.type, BodyEventType::Receiver);
    EXPECT_EQ(event.dx, 10.0f);
    // dy lies between dx and radius, which are both given, so its old 4 is reset. iniciator_name
    // comes after radius, the last child, so it is kept.
    EXPECT_EQ(event.dy, 0.0f);
    EXPECT_EQ(event.radius, 50.0f);
    EXPECT_EQ(event.iniciator_name, "kept");
    EXPECT_FALSE(ReadRecordText("<event><dx>10</dx></event>", &event));
}

TEST(EntityFormat, WrittenEntityReadsBackEqual)
{
    TBaseEntityDesc written;
    ASSERT_TRUE(ReadRecordText(kFullEntity, &written));
    const std::string text = WriteRecordText(written, "entity");
    TBaseEntityDesc read;
    ASSERT_TRUE(ReadRecordText(text, &read));
    // The == operator would not notice lost abilities or events, as the equality test below shows,
    // so SameEntity is asked instead.
    EXPECT_TRUE(SameEntity(read, written)) << text;
    EXPECT_NE(text.find("<render_blocks size=\"2\">"), std::string::npos) << text;
    EXPECT_NE(text.find("<abilities size=\"1\">"), std::string::npos) << text;

    // Empty optional members are left out: the second look writes only its animation.
    const std::string second = ElementText(text, "render_block", text.find("</render_block>"));
    // The search began at the first closing render_block tag, so this is the second look. The
    // leading angle bracket matters: without it the text would also match inside
    // inactive_body_anim.
    EXPECT_NE(second.find("<active_body_anim>blink</active_body_anim>"), std::string::npos) << text;
    // Three fragments cover the other seven slots: "sprite" the four sprites, "shadow_anim" both
    // shadow animations, and "inactive" the remaining inactive_body_anim.
    for (const char* absent : {"sprite", "shadow_anim", "inactive"})
        EXPECT_EQ(second.find(absent), std::string::npos) << absent << " in " << second;

    // A default entity writes only used_render_blocks, which is not empty at -1.
    const std::string empty = WriteRecordText(TBaseEntityDesc(), "entity");
    // The pattern runs from the opening tag to the closing one, so a single extra member would
    // break the match. What stands before the element is not checked.
    EXPECT_NE(empty.find("<entity>\n    <used_render_blocks>-1</used_render_blocks>\n</entity>"), std::string::npos)
        << empty;
}

TEST(EntityFormat, EqualityLooksAtSpritesAndTheBodyAndJointPartsOnly)
{
    TBaseEntityDesc base;
    TBaseEntityDesc others = base;
    // All eight members that equality ignores are changed at once, so the one check below fails if
    // any of them starts to count.
    others.icon_sprite = "i";
    others.explode = "x";
    others.setting_radius = 5;
    others.used_render_blocks = 2;
    others.render_prior = 3;
    others.abilities.resize(2);
    others.body_events.resize(1);
    others.render_blocks.resize(1);
    EXPECT_TRUE(others == base);

    struct Case {
        const char* what;
        void (*change)(TBaseEntityDesc&);
    };
    const Case differing[] = {
        {"body sprite", [](TBaseEntityDesc& e) { e.body_sprite = "b"; }},
        {"shadow sprite", [](TBaseEntityDesc& e) { e.shadow_sprite = "s"; }},
        {"body part", [](TBaseEntityDesc& e) { e.body_data.dummy = 1; }},
        {"joint part", [](TBaseEntityDesc& e) { e.joint_data.prismatic_limits_shift = 1; }},
        {"joint part of negative zero", [](TBaseEntityDesc& e) { e.joint_data.prismatic_limits_shift = -0.0f; }},
    };
    for (const Case& c : differing) {
        SCOPED_TRACE(c.what);
        // A new entity for each case means that the one changed member alone must make the two
        // unequal. For negative zero, comparing float values is not enough, because -0.0f == 0.0f
        // is true.
        TBaseEntityDesc e;
        c.change(e);
        EXPECT_FALSE(e == base);
    }
}

TEST(EntityFormat, AbilityKindsMatchTheirNamesExactly)
{
    struct Case {
        const char* name;
        int kind;
    };
    // The rows with -1 are near misses: a shortened name, lower case, a trailing space, "Conveyer"
    // beside the valid "Conveyor", and the empty string. A lookup by prefix, or one that ignores
    // case or trims spaces, would fail here.
    const Case cases[] = {
        {"EOA_BodyAbility", 0},     {"EOA_MagnetInfluenceAbility", 5}, {"EOA_ConveyorAbility", 12},
        {"EOA_FanAbility", 13},     {"EOA_LeverAbility", 19},          {"EOA_LazerTimerAbility", 24},
        {"EOA_Fan", -1},            {"eoa_fanability", -1},            {"EOA_FanAbility ", -1},
        {"EOA_ConveyerAbility", -1}, {"", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(FindAbilityKind(c.name), c.kind) << c.name;
}

TEST(EntityFormat, CapturedSpriteNamesSayEmptyForNone)
{
    EXPECT_EQ(CapturedSpriteName(""), "empty");
    EXPECT_EQ(CapturedSpriteName("spt_lever"), "spt_lever");
}
