// gen_physics_data <sample-data folder>: the physics part of the sample game. The instrument body files (their
// masses and inertias from the physics engine itself), the physics scene document of every sample level (its
// bodies, goal and the instruments the player gets; the gadgets standing in a level come from their body files,
// so gen_gadget_data runs first) and the pictures of the instruments, the levels and the physics layout.
// Deterministic, so the committed files can be checked against a fresh run.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PhysicsSampleArt.h"
#include "PhysicsSampleBodies.h"
#include "PhysicsSceneFormat.h"
#include "SampleDataOutput.h"
#include "XmlDocument.h"
#include "b2World.h"

namespace fs = std::filesystem;

namespace {

// Panel groups of Categories.xml. The panel opens the lowest one that has instruments, so what a level gives
// beside the instrument it needs (a spare one to think about) comes from the same group: both are in view.
constexpr int kBodiesCategory = 1;
constexpr int kMachinesCategory = 2;

constexpr int kInitiator = 0;
constexpr int kReceiver = 1;
constexpr int kMustGo = 2;
constexpr int kMustBeOn = 3;

// ---- instruments ----

// One the player takes from the panel: its sprites are "spt_TYPE" and "spt_icon_TYPE".
SampleBody PlayerInstrument(const std::string& type, SampleRole role, SampleShape shape, float settingRadius,
                            int category, std::vector<std::string> actions)
{
    SampleBody b;
    b.type = b.name = type;
    b.role = role;
    b.shapes = {shape};
    b.levelBody = false;
    b.actions = std::move(actions);
    b.bodySprite = "spt_" + type;
    b.iconSprite = "spt_icon_" + type;
    b.settingRadius = settingRadius;
    b.category = category;
    return b;
}

const std::vector<std::string> kTurnable = {"leftrotation", "rightrotation", "delete"};

SampleBody Ball()
{
    return PlayerInstrument("ball", SampleRole::Dynamic, Disc(40, 0.3f, 0.6f), 45, kBodiesCategory, {"delete"});
}

SampleBody Crate()
{
    return PlayerInstrument("box", SampleRole::Dynamic, Box(80, 80, {}, 0.6f), 60, kBodiesCategory, kTurnable);
}

SampleBody Doska()
{
    return PlayerInstrument("doska", SampleRole::Dynamic, Box(200, 20, {}, 0.6f), 110, kBodiesCategory, kTurnable);
}

SampleBody Ramp()
{
    return PlayerInstrument("ramp", SampleRole::Ground, Box(240, 20, {}, 0.4f), 130, kMachinesCategory, kTurnable);
}

// Level bodies: the player never holds them, so they have no icon. Sprite "spt_TYPE".
SampleBody LevelPiece(const std::string& type, std::vector<SampleShape> shapes)
{
    SampleBody b;
    b.type = b.name = type;
    b.shapes = std::move(shapes);
    b.bodySprite = "spt_" + type;
    return b;
}

SampleBody Floor()
{
    SampleBody b = LevelPiece("floor", {Box(1024, 40, {}, 0.6f)});
    b.position.Set(0, -20);
    return b;
}

SampleBody Shelf()
{
    return LevelPiece("shelf", {Box(300, 20, {}, 0.4f)});
}

SampleBody Wall()
{
    return LevelPiece("wall", {Box(20, 300, {}, 0.4f)});
}

// A basket standing on its bottom: the receiver's circle sits inside it.
SampleBody Bucket()
{
    SampleBody b =
        LevelPiece("bucket", {Box(180, 20, {0, 10}, 0.8f), Box(20, 120, {-80, 70}, 0.8f), Box(20, 120, {80, 70}, 0.8f)});
    b.settingRadius = 130;
    return b;
}

// A ghost area: what falls into it lies on it for the mini-game rules.
// A box of the level (the player's box, the level's own here).
SampleBody LevelBox()
{
    SampleBody b = Crate();
    b.levelBody = true;
    b.iconSprite.clear();
    b.category = 0;
    b.actions.clear();
    return b;
}

// A loose plank of the levels (the player's doska, the level's own here).
SampleBody Plank()
{
    SampleBody b = Doska();
    b.levelBody = true;
    b.iconSprite.clear();
    b.category = 0;
    b.actions.clear();
    return b;
}

SampleBody Zone()
{
    SampleBody b = LevelPiece("zone", {Box(240, 140)});
    b.role = SampleRole::Ghost;
    return b;
}

// ---- levels ----

struct Placed {
    SampleBody body;
    b2Vec2 at;
    float angle = 0.0f;
};

Placed At(SampleBody body, float x, float y, float angle = 0.0f)
{
    return {std::move(body), b2Vec2(x, y), angle};
}

// The level's ball: it falls from where it starts and has to reach the basket.
SampleBody Hero()
{
    SampleBody b = Ball();
    b.name = "hero";
    b.levelBody = true;
    b.shapes = {Disc(40, 0.5f, 0.2f)};
    TBodyEvent initiator;
    initiator.type = kInitiator;
    b.events = {initiator};
    return b;
}

SampleBody Basket()
{
    SampleBody b = Bucket();
    TBodyEvent receiver;
    receiver.type = kReceiver;
    receiver.dy = 70;
    receiver.radius = 60;
    receiver.iniciator_name = "hero";
    b.events = {receiver};
    return b;
}

SampleBody GoalZone()
{
    SampleBody b = Zone();
    TBodyEvent goal;
    goal.type = kInitiator;
    b.events = {goal};
    return b;
}

// A gadget standing in a level as one of its own bodies, from the gadget's body file (gen_gadget_data writes
// them, so it runs first); link names the gadget of the level it is linked to, by its place in the list.
struct PlacedGadget {
    std::string type;
    b2Vec2 at;
    float angle = 0.0f;
    int link = -1;
    std::optional<bool> enable = {};  // the body file's when not given
    std::vector<TBodyEvent> events = {};
    std::string name = {};  // for goals naming it; its type when empty
};

PlacedGadget Gadget(const std::string& type, float x, float y, float angle = 0.0f, int link = -1)
{
    return {type, b2Vec2(x, y), angle, link};
}

TBodyEvent Event(int type)
{
    TBodyEvent e;
    e.type = type;
    return e;
}

// A box of the level that has to be gone for the level to be won.
SampleBody DoomedBox()
{
    SampleBody b = LevelBox();
    b.events = {Event(kMustGo)};
    return b;
}

// A gadget of the level or one of its parts (its children depth first from 0); -1 for the gadget itself.
struct PartOf {
    int gadget = 0;
    int part = -1;
};

struct LevelSpec {
    const char* file;
    std::vector<Placed> bodies;
    std::vector<TInstrumentDef2> instruments;
    std::vector<PlacedGadget> gadgets = {};
    std::vector<std::pair<PartOf, PartOf>> partLinks = {};  // a part's link to another gadget or part
};

// The floor with the two walls at the edges of the screen that keep everything in.
std::vector<Placed> Room(std::vector<Placed> more)
{
    std::vector<Placed> bodies = {At(Floor(), 0, -20), At(Wall(), -522, 150), At(Wall(), 522, 150),
                                  At(Wall(), -522, 450), At(Wall(), 522, 450)};
    for (Placed& p : more) bodies.push_back(std::move(p));
    return bodies;
}

std::vector<LevelSpec> Levels()
{
    std::vector<LevelSpec> levels;
    // 1: a ramp under the falling ball, turned down towards the basket.
    // The second ramp is left over: the level's end counts it up as a bonus.
    levels.push_back({"level1_physics.xml", Room({At(Hero(), -300, 620), At(Basket(), 60, 0)}), {{2, "ramp"}}});
    // 2: the seesaw tips under the ball and lets it roll on to the basket.
    levels.push_back({"level2_physics.xml", Room({At(Hero(), -200, 620), At(Basket(), 100, 0)}), {{1, "seesaw"}}});
    // 3: two ramps zig-zag the ball down to the basket far on the other side.
    levels.push_back({"level3_physics.xml", Room({At(Hero(), 250, 620), At(Basket(), -360, 0)}), {{2, "ramp"}}});
    // 4: the ball rolls off a shelf and flies over the basket; a ramp catches it.
    levels.push_back({"level4_physics.xml",
                      Room({At(Hero(), -400, 620), At(Shelf(), -330, 420, -0.3f), At(Basket(), -60, 0)}),
                      {{1, "ramp"}}});
    // 5: the ball runs down a long shelf too fast for the basket; something has to stop it.
    levels.push_back({"level5_physics.xml",
                      Room({At(Hero(), -420, 620), At(Shelf(), -300, 500, -0.35f), At(Basket(), -40, 0)}),
                      {{1, "seesaw"}, {1, "ramp"}}});
    // 6: the ball falls right of a wall; a ramp sends it over to the basket on the left.
    levels.push_back({"level6_physics.xml",
                      Room({At(Hero(), 250, 620), At(Wall(), 50, 150), At(Basket(), -250, 0)}),
                      {{1, "ramp"}, {1, "seesaw"}}});
    // Mini-game 1: every box into the zone.
    levels.push_back({"boxes_physics.xml", Room({At(GoalZone(), 0, 70)}), {{2, "box"}}});
    // Mini-game 5: every plank into the zone.
    levels.push_back({"planks_physics.xml", Room({At(GoalZone(), -100, 70)}), {{2, "doska"}}});

    // Every body of a level starts below the top bar (world y 677) and clear of the panel (world x 354 on).

    // The gadgets' levels, each won only through its gadget.
    // The ball rests on a plank across the gap between two shelves, over the basket: blow the plank up.
    const auto bridge = [](std::vector<Placed> more) {
        std::vector<Placed> b = {At(Shelf(), -200, 300), At(Shelf(), 200, 300), At(Plank(), 0, 320),
                                 At(Hero(), 0, 370), At(Basket(), 0, 0)};
        for (Placed& p : more) b.push_back(std::move(p));
        return Room(std::move(b));
    };
    levels.push_back({"blast_physics.xml", bridge({}), {{1, "dynamite"}}});
    // The ball lies on a shelf; the basket stands beyond its end: blow the ball off.
    levels.push_back({"wind_physics.xml",
                      Room({At(Shelf(), -250, 300), At(Hero(), -250, 360), At(Basket(), 150, 0)}),
                      {{1, "fan"}}});
    // The ball lies on a weight that hangs while it is switched on; a lever of the level is linked to the
    // weight: drop a ball on the lever's left pad.
    levels.push_back({"lever_physics.xml", Room({At(Hero(), 0, 366), At(Basket(), 0, 0)}), {{1, "ball"}},
                      {Gadget("gravity_block", 0, 300), Gadget("lever", -300, 200, 0.0f, 0)}});
    // Mini-game 1 again: the box lies on the bridge over the zone; a laser shoots the plank away.
    levels.push_back({"laser_physics.xml",
                      Room({At(Shelf(), -200, 300), At(Shelf(), 200, 300), At(Plank(), 0, 320),
                            At(LevelBox(), 0, 370), At(GoalZone(), 0, 70)}),
                      {{1, "laser"}}});
    // Mini-game 1 again: the box falls far from the zone; a conveyor under it carries it over.
    levels.push_back({"conveyor_physics.xml", Room({At(LevelBox(), -300, 620), At(GoalZone(), 100, 70)}),
                      {{1, "conveyor"}}});
    // Mini-game 2: every mirror hit by the laser of the level, which shoots to the right.
    levels.push_back({"mirrors_physics.xml", Room({At(GoalZone(), 200, 70)}), {{1, "mirror"}},
                      {Gadget("laser", -440, 300, 3.1415927f)}});
    // Mini-game 3: every exit delivers: the level's teleport waits for something to fall into it.
    levels.push_back({"teleports_physics.xml", Room({At(GoalZone(), 200, 70)}), {{1, "ball"}},
                      {Gadget("teleport_in", -300, 150, 0.0f, 1), Gadget("teleport_out", 300, 600, 0.0f, 0)}});

    // A box has to go: it falls onto the floor unless a black hole waits for it.
    levels.push_back({"black_hole_physics.xml", Room({At(DoomedBox(), 200, 600)}), {{1, "black_hole"}}});
    // A box has to go: it falls onto the floor, where a mine under it breaks it.
    levels.push_back({"mine_physics.xml", Room({At(DoomedBox(), -200, 600)}), {{1, "mine"}}});
    // A box has to go: it lies on a high shelf, out of reach of everything but a rocket.
    levels.push_back({"rocket_physics.xml", Room({At(Shelf(), 200, 520), At(DoomedBox(), 200, 570)}),
                      {{1, "rocket"}}});
    // The level's iron ball lies on a shelf beside the basket; only a magnet draws it in.
    PlacedGadget iron = Gadget("iron_ball", -200, 230);
    iron.name = "hero";
    iron.events = {Event(kInitiator)};
    levels.push_back({"magnet_physics.xml", Room({At(Shelf(), -200, 200), At(Basket(), 100, 0)}), {{1, "magnet"}}, {iron}});
    // The power chain: the socket has to light up. The push button is linked to the transformer, switched
    // off, whose cable is plugged into the socket: drop a ball on the button.
    PlacedGadget button = Gadget("switch", 200, 10, 0.0f, 1);
    PlacedGadget transformer = Gadget("transformer", -100, 200, 0.0f, 2);
    transformer.enable = false;
    PlacedGadget socket = Gadget("socket", -350, 300);
    socket.events = {Event(kMustBeOn)};
    levels.push_back({"power_physics.xml", Room({}), {{1, "ball"}}, {button, transformer, socket}});
    // The anti-gravity: the ball rolls off a shelf and lands short of the basket; in the beam of an emitter
    // turned along its way it flies on straight, as far as the beam reaches, and drops into the basket.
    levels.push_back({"antigrav_physics.xml",
                      Room({At(Hero(), -400, 620), At(Shelf(), -330, 420, -0.3f), At(Basket(), 230, 0)}),
                      {{1, "antigrav"}}});
    // The chain: the ball falls past the shelf's end onto the floor, far from the basket; a chain laid from the
    // shelf down to the basket's rim rolls it in.
    levels.push_back({"chain_physics.xml", Room({At(Hero(), -200, 620), At(Shelf(), -400, 400), At(Basket(), 250, 0)}),
                      {{1, "chain"}}});
    // The engine and its gear: the ball falls onto a conveyor that stands still; the engine's gear is belted to
    // the conveyor's roller, but no transformer powers the engine: plug one in, and the belt carries the ball
    // over the basket.
    PlacedGadget belt = Gadget("conveyor", 0, 300);
    belt.enable = false;
    levels.push_back({"engine_physics.xml", Room({At(Hero(), -50, 620), At(Basket(), 220, 0)}), {{1, "transformer"}},
                      {Gadget("engine", -300, 100), belt}, {{{0, 0}, {1, 0}}, {{1, 0}, {0, 0}}}});
    // A gear of the player's own: the ball falls onto a conveyor that stands still, belted to nothing. Put a gear
    // down (it turns while switched on) and link it to one of the conveyor's rollers: the belt carries the ball
    // over the basket.
    PlacedGadget idle = Gadget("conveyor", 0, 300);
    idle.enable = false;
    levels.push_back({"gear_physics.xml", Room({At(Hero(), -50, 620), At(Basket(), 220, 0)}), {{1, "gear"}}, {idle}});
    // The timer laser: the ball rests on the bridge's plank over the basket, as in the dynamite's level. The
    // laser fires every two seconds whatever its beam meets, so put in line with the plank it shoots it away.
    levels.push_back({"laser_timer_physics.xml", bridge({}), {{1, "laser_timer"}}});
    // The lift and the pendulum: the ball lies on the lift's platform, which carries it up its rail at Go and
    // holds it at the top; the basket stands far to the left. A pendulum of the player's swings down and back:
    // hung where its bob comes back through the ball at the top, it knocks the ball over to the basket. The bob's
    // swing to the right stays clear of the panel.
    levels.push_back({"lift_physics.xml", Room({At(Hero(), 100, 76), At(Basket(), -400, 0)}), {{1, "pendulum"}},
                      {Gadget("lift", 100, 188)}});
    return levels;
}

bool WriteBodyFile(const fs::path& path, const SampleBody& body)
{
    std::unique_ptr<PhysWorld> world(MakeSampleWorld());
    const TBodyDesc desc = DescribeBody(*world, body, 1);
    return WriteOutput(path, [&](const fs::path& p) { return SaveXmlDocument(p.c_str(), kBodyFileRoot, desc); });
}

// A part of a compound gadget turned and moved as its root is, under an identity of the level's own.
void PlacePart(TBodyDesc* desc, const b2Mat22& turn, const b2Vec2& from, const b2Vec2& to, float angle,
               uintptr_t* identity, std::map<const void*, void*>* identities)
{
    desc->pos = desc->pos0 = to + b2Mul(turn, desc->pos - from);
    desc->rot = desc->rot0 = desc->rot + angle;
    desc->R = b2Mat22(desc->rot);
    for (TShapeDesc& shape : desc->Shapes) {
        shape.pos = to + b2Mul(turn, shape.pos - from);
        shape.R = desc->R;
    }
    desc->flags &= kDescribedBodyFlags;
    void* const mine = reinterpret_cast<void*>((*identity)++);
    if (desc->id) (*identities)[desc->id] = mine;
    desc->id = desc->save_id = mine;
    for (TBodyDesc& part : desc->bodies) PlacePart(&part, turn, from, to, angle, identity, identities);
}

// The joints of the gadget name its parts by their new identities; the ground and the no-body mark stay.
void RenameJointBodies(TBodyDesc* desc, const std::map<const void*, void*>& identities)
{
    for (TJointDesc& joint : desc->joints) {
        for (b2Body** end : {&joint.id_body1, &joint.id_body2}) {
            const auto it = identities.find(*end);
            if (it != identities.end()) *end = static_cast<b2Body*>(it->second);
        }
    }
    for (TBodyDesc& part : desc->bodies) RenameJointBodies(&part, identities);
}

void SetTreeEnable(TBodyDesc* desc, bool on)
{
    desc->enable = on;
    for (TBodyDesc& part : desc->bodies) SetTreeEnable(&part, on);
}

// The gadget's description at its place in the level, as the level's own body under the identity given; its
// parts (the engine's gear, the conveyor's rollers) go inside it, turned and moved with it, each under the
// identity after.
void PlaceGadget(TBodyDesc* desc, const PlacedGadget& g, uintptr_t* identity)
{
    const b2Mat22 turn(g.angle);
    const b2Vec2 from = desc->pos;
    std::map<const void*, void*> identities;
    PlacePart(desc, turn, from, g.at, g.angle, identity, &identities);
    desc->rot = desc->rot0 = g.angle;
    desc->R = turn;
    RenameJointBodies(desc, identities);
    desc->body_static = true;
    // Switched as a whole, as the player's action button switches an instrument.
    if (g.enable) SetTreeEnable(desc, *g.enable);
    if (!g.name.empty()) desc->name = g.name;
    if (!g.events.empty()) desc->entity.body_events = g.events;
}

// The identity of a gadget's part: its parts take the identities after the gadget's own, depth first.
uintptr_t PartIdentity(const std::vector<uintptr_t>& gadgetIds, const PartOf& p)
{
    return gadgetIds[p.gadget] + static_cast<uintptr_t>(p.part + 1);
}

TBodyDesc* FindPart(TBodyDesc* desc, uintptr_t identity)
{
    if (reinterpret_cast<uintptr_t>(desc->id) == identity) return desc;
    for (TBodyDesc& part : desc->bodies)
        if (TBodyDesc* found = FindPart(&part, identity)) return found;
    return nullptr;
}

bool WriteLevel(const fs::path& root, const fs::path& path, const LevelSpec& level)
{
    std::unique_ptr<PhysWorld> world(MakeSampleWorld());
    TB2Scene scene;
    scene.Space = {13312.0f, 10400.0f, 0.95f, 0.05f, 1.0f, b2Vec2()};
    TWorldDesc& w = scene.Physics.Worlds.emplace_back();
    w.allow_sleep = true;
    w.gravity.Set(0.0f, -981.0f);
    w.worldAABB.minVertex.Set(-6656.0f, -1040.0f);
    w.worldAABB.maxVertex.Set(6656.0f, 9360.0f);
    uintptr_t identity = 1;
    for (const Placed& p : level.bodies) {
        SampleBody body = p.body;
        body.position = p.at;
        body.angle = p.angle;
        w.Bodies.push_back(DescribeBody(*world, body, identity++));
    }
    std::vector<uintptr_t> gadgetIds;
    std::vector<std::pair<size_t, int>> links;
    for (const PlacedGadget& g : level.gadgets) {
        TBodyDesc desc;
        const fs::path file = root / "Data/Scripts/Objects/Bodies" / (g.type + ".xml");
        if (!LoadXmlDocument(file.c_str(), kBodyFileRoot, &desc)) return false;
        gadgetIds.push_back(identity);
        PlaceGadget(&desc, g, &identity);
        if (g.link >= 0) links.emplace_back(w.Bodies.size(), g.link);
        w.Bodies.push_back(desc);
    }
    for (const auto& [body, gadget] : links)
        if (gadget < static_cast<int>(gadgetIds.size()))
            w.Bodies[body].save_linker_body_id = reinterpret_cast<void*>(gadgetIds[gadget]);
    for (const auto& [from, to] : level.partLinks) {
        TBodyDesc* part = nullptr;
        for (TBodyDesc& b : w.Bodies)
            if (!part) part = FindPart(&b, PartIdentity(gadgetIds, from));
        if (!part) return false;
        part->save_linker_body_id = reinterpret_cast<void*>(PartIdentity(gadgetIds, to));
    }
    scene.Instruments = level.instruments;
    return WriteOutput(path, [&](const fs::path& f) { return SavePhysicsSceneDocument(f.c_str(), scene); });
}

}  // namespace

int main(int argc, char** argv)
{
    const auto root = SampleDataFolder(argc, argv);
    if (!root) return 2;
    const fs::path bodies = *root / "Data/Scripts/Objects/Bodies";
    bool ok = true;
    for (const SampleBody& body : {Ball(), Crate(), Doska(), Ramp(), Floor(), Shelf(), Wall(), Bucket(), Zone()}) {
        SampleBody atOrigin = body;
        atOrigin.position.SetZero();
        ok = WriteBodyFile(bodies / (body.type + ".xml"), atOrigin) && ok;
    }
    for (const LevelSpec& level : Levels())
        ok = WriteLevel(*root, *root / "Data/Maps/Physics" / level.file, level) && ok;
    ok = WritePhysicsArt(*root) && ok;
    return FinishRun(ok);
}
