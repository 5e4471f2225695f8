// The find game's special objects on scenes of their own, played on the headless engine: take-away objects,
// entrances to sub-locations and to close-up windows, locked objects with their keys' texts, composite parts
// dragged onto each other, inventory items put down on the objects that want them, and secrets revealed for a
// while.
#include <algorithm>
#include <functional>

#include "CBaseListBox.h"
#include "CInventory.h"
#include "CPromtDialog.h"
#include "CSubSubLocationDialog.h"
#include "CText.h"
#include "EngineGlobal.h"
#include "EntranceMarkers.h"
#include "FindGameTestUtil.h"
#include "FlyToInventory.h"
#include "GameFlowGlobals.h"
#include "GuiEventRegistry.h"
#include "GuiLayout.h"
#include "GuiManager.h"
#include "HintReports.h"
#include "InventoryStrip.h"
#include "PlayerBlockIndex.h"
#include "ParticleRegistry.h"
#include "ParticleSystem.h"
#include "ProfileManager.h"
#include "ScenePlacer.h"
#include "hgeResourceManager.h"
#include "hgeSprite.h"

namespace {

constexpr const char* kScenePath = "Data/Test/find/special.xml";

std::vector<std::string> g_dragged;

class FindSpecialObjectsTest : public FindGameTest {
protected:
    void SetUp() override
    {
        FindGameTest::SetUp();
        g_dragged.clear();
        HintReportReceivers receivers;
        receivers.combiObjectDragged = [](const std::string& type) { g_dragged.push_back(type); };
        InstallHintReportReceivers(receivers);
        LocationResources = std::make_unique<hgeResourceManager>("Data/Test/find/objects.res");
    }
    void TearDown() override
    {
        InstallHintReportReceivers(HintReportReceivers());
        LocationResources.reset();
        CurrentLocation = TLocation();
        FindGameTest::TearDown();
    }

    // The game's scene: one field over the screen holding the objects; the record's "finds" replaced.
    void UseScene(const std::vector<std::string>& objects, const std::string& finds)
    {
        vfs_.Add(kScenePath, SceneXml({SceneFieldXml(0, 0, 0, 1023, 767, objects)}));
        Record().path = kScenePath;
        for (std::string& param : Record().game_params)
            if (param.rfind("finds:", 0) == 0) param = "finds:" + finds;
    }
    // A press held for some frames at the point, then released.
    void HoldAt(float x, float y, int frames = 3)
    {
        Run(frames + 3, {MoveAt(1, x, y), PressAt(2), ReleaseAt(2 + frames)});
    }
    int Cursor() const { return game_->cursorKind; }
    std::map<std::string, int32_t>& Inventory()
    {
        return Profile().progress.GetLocationRecord(CurrentPlayerIndex).inventory;
    }
};

std::string Object(const std::string& name, float x, float y, const std::string& extra = "",
                   const std::string& head = "")
{
    return SceneObjectXml(name, 0, x, y, extra, head);
}

// A sub-location of that number for the current location.
TSubLocation SubLocation(int n)
{
    TSubLocation s;
    s.n = n;
    return s;
}

}  // namespace

TEST_F(FindSpecialObjectsTest, ATakeAwayObjectGoesIntoTheInventoryOnThePressWithoutScoring)
{
    // shell (a coin's picture) at 500,100 and lens (a gem's) at 100,600, both with a composite to go into.
    UseScene({Object("shell", 500, 100), Object("lens", 100, 600), Object("vase", 700, 300)}, "vase#1");
    ASSERT_NE(StartGame(), nullptr);
    Run(2, {MoveAt(1, 510, 110)});
    EXPECT_EQ(Cursor(), CFindObject::kCursorHandTake);
    Run(2, {MoveAt(1, 110, 610)});
    EXPECT_EQ(Cursor(), CFindObject::kCursorMagnifier) << "the magnifier wins over the hand";
    CWorldObject* shell = PlacedAt("shell", 500, 100);
    // Held for a while: the press is used up by the pick, it is no wrong click in the frames after.
    HoldAt(510, 110, 4);
    EXPECT_FALSE(World().ContainsObject(shell));
    EXPECT_EQ(Inventory()["shell"], 1);
    EXPECT_EQ(FlyToInventoryEffects.size(), 1u);
    EXPECT_TRUE(Traces("object-found").empty());
    EXPECT_TRUE(Traces("wrong-click").empty());
    EXPECT_EQ(Game().scoreTotal, 0);
}

TEST_F(FindSpecialObjectsTest, ASubLocationEntranceLeadsWhereItsRulesAndResultsAllow)
{
    struct Case {
        const char* what;
        bool leadsToExistingPlace;  // the location has sub-location 1
        int result;                 // -1 none, 0 begun, 1 done
        bool hand;
        bool requested;
    } const cases[] = {
        {"a place never played that is open", true, -1, true, true},
        {"a place begun and not done", true, 0, true, true},
        {"a place done", true, 1, false, false},
        {"a place whose rules fail", false, -1, false, false},
    };
    TSubGameDesc door;
    door.clk_object = "vase";
    door.sublocation = 1;
    Record().subgames = {door};
    UseScene({Object("vase", 700, 300), Object("coin", 500, 100)}, "coin#1|vase#1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CurrentLocation = TLocation();
        CurrentLocation.Location = {SubLocation(0)};
        if (c.leadsToExistingPlace) CurrentLocation.Location.push_back(SubLocation(1));
        Profile().progress.game_results.clear();
        if (c.result >= 0) Profile().progress.game_results[1].sub_location_flag2 = c.result == 1;
        ASSERT_NE(StartGame(), nullptr);
        const size_t found = Traces("object-found").size();
        Run(2, {MoveAt(1, kVase.x, kVase.y)});
        EXPECT_EQ(Cursor(), c.hand ? CFindObject::kCursorHand : CFindObject::kCursorDefault);
        HoldAt(kVase.x, kVase.y);
        EXPECT_EQ(Game().requestedSubLocation, c.requested ? 1 : -1);
        // An entrance that leads nowhere is an ordinary object: the listed vase is found.
        EXPECT_EQ(Traces("object-found").size() - found, c.requested ? 0u : 1u);
        EXPECT_TRUE(Traces("wrong-click").empty());
        EndGame();
    }
}

TEST_F(FindSpecialObjectsTest, ACloseUpWindowOpensDressedInItsPicturesAndIsDoneWhenItsObjectsAreFound)
{
    TSubGameDesc chest;
    chest.clk_object = "key";
    chest.game = 1;
    chest.sub_game_block.back_spt = "spt_ring";
    chest.sub_game_block.button_spt_active = "spt_key";
    chest.sub_game_block.button_spt_over = "spt_coin";
    chest.sub_game_block.button_spt_press = "spt_gem";
    chest.sub_game_block.window_pos = hgeVector(400, 200);
    chest.sub_game_block.button_delta = hgeVector(30, 30);
    chest.sub_game_block.category_mutex = 7;
    chest.sub_game_block.unique_name = "chest_window";
    TSubGameDesc shelf = chest;
    shelf.clk_object = "vase";
    shelf.game = 2;
    shelf.sub_game_block.unique_name = "shelf_window";
    Record().subgames = {chest, shelf};
    CurrentGameRecords.recorded = &Record();
    // The gem lies in the window, 10 units from its corner.
    UseScene({Object("key", 100, 100), Object("vase", 700, 300), Object("gem", 10, 10, "", "<sub_object>7</sub_object>"),
              Object("coin", 500, 100)},
             "gem#1|coin#1");
    ASSERT_NE(StartGame(), nullptr);
    ClickAll({At(kCoinA)});

    Run(2, {MoveAt(1, 120, 120)});
    EXPECT_EQ(Cursor(), CFindObject::kCursorHand);
    HoldAt(120, 120);
    auto* window = dynamic_cast<CSubSubLocationDialog*>(FindActiveSubSubLocationDialog());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetWindowNumber(), 7);
    EXPECT_EQ(window->GetX(), 400.0f);
    EXPECT_EQ(window->GetY(), 200.0f);
    EXPECT_EQ(window->GetWidth(), 80) << "the ring's size";
    EXPECT_EQ(window->GetHeight(), 80);
    CBaseGui* ok = window->GetOkControl();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->GetImageSetCount(), 3u);
    EXPECT_EQ(ok->GetWidth(), 40) << "the key's size";
    EXPECT_EQ(Profile().progress.item_flags.at("chest_window"), false);
    EXPECT_TRUE(Traces("wrong-click").empty()) << "the press that opened the window";

    // Another window's entrance does nothing while one is open.
    Run(2, {MoveAt(1, kVase.x, kVase.y)});
    EXPECT_EQ(Cursor(), CFindObject::kCursorDefault);
    HoldAt(kVase.x, kVase.y);
    EXPECT_EQ(window->GetWindowNumber(), 7);
    EXPECT_EQ(Profile().progress.item_flags.count("shelf_window"), 0u);

    ClickAll({{400 + 10 + 5, 200 + 10 + 5}});
    // The gem is a part of the amulet: five times the click score, times the combo.
    EXPECT_EQ(Traces("object-found"), (std::vector<std::string>{"coin 10", "gem 100"}));
    EXPECT_EQ(Profile().progress.item_flags.at("chest_window"), true);
    EXPECT_TRUE(Game().IsComplete());
}

TEST_F(FindSpecialObjectsTest, ALockedObjectIsBlockedUntilItsKeyIsFoundAndThenOpens)
{
    TBlockFindOpen block;
    block.find = "key";
    block.open = "vase";
    block.empty_click_text = "It is locked";
    block.find_click_text = "A key!";
    block.open_click_text = "It opens";
    block.dlg_pos = hgeVector(120, 40);
    Record().find_open_objects = {block};
    UseScene({Object("key", 100, 100), Object("vase", 700, 300), Object("coin", 500, 100)}, "vase#1|coin#1");
    ASSERT_NE(StartGame(), nullptr);
    auto* dialog = dynamic_cast<CPromtDialog*>(FindGuiControl(kLayoutHiding, "promt_dialog1"));
    ASSERT_NE(dialog, nullptr);
    auto shown = [&]() { return dynamic_cast<CText*>(dialog->GetChild("desc_text"))->GetText(); };
    CWorldObject* vase = PlacedAt("vase", 700, 300);

    ClickAll({At(kVase)});
    EXPECT_EQ(shown(), "It is locked");
    EXPECT_TRUE(dialog->IsVisible());
    EXPECT_EQ(dialog->GetX(), 120.0f);
    EXPECT_EQ(dialog->GetY(), 40.0f);
    EXPECT_TRUE(Traces("object-found").empty()) << "neither a find";
    EXPECT_TRUE(Traces("wrong-click").empty()) << "nor a wrong click";
    EXPECT_TRUE(vase->locked);
    dialog->Close(true);

    // The key is no listed object, yet its click is a find.
    ClickAll({{120, 120}});
    EXPECT_EQ(shown(), "A key!");
    EXPECT_EQ(Game().foundCounts.count("key"), 1u);
    dialog->Close(true);

    ClickAll({At(kVase)});
    EXPECT_EQ(shown(), "It opens");
    EXPECT_FALSE(vase->locked);
    EXPECT_EQ(Traces("object-found"), (std::vector<std::string>{"key 10", "vase 20"}));
}

TEST_F(FindSpecialObjectsTest, ACompositePartDraggedOntoItsPartnerAssemblesTheObject)
{
    struct Case {
        const char* what;
        float dropX, dropY;
        bool assembled;
        size_t wrongClicks;  // the press that picks the part up is one
    } const cases[] = {
        {"on its partner", 570, 110, true, 1},
        {"on empty ground", 300, 600, false, 1},
        {"back on itself", 510, 110, false, 2},
    };
    // Two halves of the vase's group 3 (coins' pictures); the vase itself waits hidden for them.
    const std::string part = "<combi_mutex>3</combi_mutex>";
    UseScene({Object("coin", 500, 100, part), Object("coin", 560, 100, part),
              Object("vase", 700, 300, "<receiver_mutex>3</receiver_mutex>"), Object("gem", 100, 600)},
             "vase#1|gem#1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_dragged.clear();
        ASSERT_NE(StartGame(), nullptr);
        const size_t wrong = Traces("wrong-click").size();
        const size_t found = Traces("object-found").size();
        const int sounds = Plays("find_composite_object");
        Run(10, {MoveAt(1, kCoinA.x, kCoinA.y), PressAt(2), MoveAt(4, c.dropX, c.dropY), ReleaseAt(7)});
        EXPECT_EQ(g_dragged, (std::vector<std::string>{"coin"})) << "the hint driver hears of the pick";
        EXPECT_EQ(Traces("wrong-click").size() - wrong, c.wrongClicks);
        EXPECT_EQ(Game().heldPart, nullptr);
        if (c.assembled) {
            ASSERT_EQ(Traces("object-found").size() - found, 1u);
            EXPECT_EQ(Traces("object-found").back(), "vase 10");
            EXPECT_EQ(Plays("find_composite_object") - sounds, 1);
            EXPECT_EQ(PlacedAt("coin", 500, 100), nullptr);
            EXPECT_EQ(PlacedAt("coin", 560, 100), nullptr);
        } else {
            EXPECT_EQ(Traces("object-found").size(), found);
            EXPECT_NE(PlacedAt("coin", 500, 100), nullptr);
            EXPECT_NE(PlacedAt("vase", 700, 300), nullptr) << "the vase stays where it waits";
        }
        EndGame();
    }
}

TEST_F(FindSpecialObjectsTest, AnInventoryItemPutDownOnTheObjectThatWantsItIsUsedUp)
{
    struct Case {
        const char* what;
        std::string item;
        float dropX, dropY;
        bool found;
        std::map<std::string, int32_t> left;
    } const cases[] = {
        {"a plain item on its object", "key", kVase.x, kVase.y, true, {{"key", 1}, {"shell", 1}, {"necklace", 1}}},
        {"an item of parts on its object", "necklace", kGem.x, kGem.y, true, {{"key", 2}}},
        {"an item on empty ground", "key", 300, 600, false, {{"key", 2}, {"shell", 1}, {"necklace", 1}}},
        {"an item on an object that wants another", "key", kGem.x, kGem.y, false,
         {{"key", 2}, {"shell", 1}, {"necklace", 1}}},
    };
    UseScene({Object("vase", 700, 300, "<inventory_obj>key</inventory_obj>"),
              Object("gem", 100, 600, "<inventory_obj>necklace</inventory_obj>"), Object("coin", 500, 100)},
             "vase#1|gem#1|coin#1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Inventory() = {{"key", 2}, {"shell", 1}, {"necklace", 1}};
        ASSERT_NE(StartGame(), nullptr);
        CBaseGui* strip = FindInventoryStrip();
        ASSERT_NE(strip, nullptr);
        RebuildInventoryKeepSelection(strip);
        auto* inventory = dynamic_cast<CInventory*>(strip);
        ASSERT_NE(inventory, nullptr);
        const auto& items = inventory->GetItems();
        const auto at = std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.name == c.item; });
        ASSERT_NE(at, items.end());
        const size_t wrong = Traces("wrong-click").size();
        const size_t found = Traces("object-found").size();
        // The item is carried from the strip (a press that finds nothing) and put down on the scene.
        Run(3, {MoveAt(1, 300, 640), PressAt(2), MoveAt(3, c.dropX, c.dropY)});
        inventory->SetCurrentItem(static_cast<int>(at - items.begin()));
        GuiEventRegistry::Fire(kControlEventChannel, kGuiStripItemDropped, strip);
        Run(3, {ReleaseAt(1)});
        EXPECT_EQ(Traces("object-found").size() - found, c.found ? 1u : 0u);
        EXPECT_EQ(Traces("wrong-click").size() - wrong, c.found ? 1u : 2u);
        EXPECT_EQ(Inventory(), c.left);
        EXPECT_TRUE(Game().draggedItem.empty());
        EndGame();
    }
}

TEST_F(FindSpecialObjectsTest, FindingARevealerShowsItsSecretsForTheirTimeOnly)
{
    // The vase reveals group 5, the coin and the key; it is not listed itself.
    const std::string secret = "<hide_object_mutex>5</hide_object_mutex><time_secret_last>4</time_secret_last>"
                               "<bonus_score>50</bonus_score>";
    UseScene({Object("vase", 700, 300, "<hide_mutex_secret>5</hide_mutex_secret>"), Object("coin", 500, 100, secret),
              Object("key", 100, 100, secret), Object("gem", 100, 600)},
             "gem#1");
    ASSERT_NE(StartGame(), nullptr);
    CWorldObject* coin = PlacedAt("coin", 500, 100);
    CWorldObject* key = PlacedAt("key", 100, 100);
    ClickAll({At(kVase)});
    EXPECT_EQ(Traces("object-found"), (std::vector<std::string>{"vase 10"})) << "the revealer counts as a find";
    EXPECT_EQ(coin->hideObjectMutex, -1);
    EXPECT_EQ(key->hideObjectMutex, -1);

    ClickAll({At(kCoinA)});
    EXPECT_EQ(Traces("object-found").back(), "coin 50");
    // The key is left alone: it goes when its seconds have run out.
    Run(60);
    EXPECT_TRUE(World().ContainsObject(key));
    Run(4 * 60);
    EXPECT_FALSE(World().ContainsObject(key));
    EXPECT_TRUE(Game().revealedSecrets.empty());
}

TEST_F(FindSpecialObjectsTest, EntrancesAreTheWaysOutThatLeadSomewhereNow)
{
    TSubGameDesc door;
    door.clk_object = "vase";
    door.sublocation = 1;
    TSubGameDesc chest;
    chest.clk_object = "key";
    chest.game = 1;
    chest.sub_game_block.category_mutex = 7;
    TSubGameDesc played = chest;
    played.clk_object = "coin";
    played.game = 2;
    played.sub_game_block.category_mutex = 8;
    Record().subgames = {door, chest, played};
    Record().completed_sub_games = {2};
    CurrentGameRecords.recorded = &Record();
    CurrentLocation.Location = {SubLocation(0), SubLocation(1)};
    UseScene({Object("vase", 700, 300), Object("key", 100, 100), Object("coin", 500, 100),
              Object("gem", 10, 10, "", "<sub_object>7</sub_object>"),
              Object("gem", 10, 10, "", "<sub_object>8</sub_object>")},
             "gem#2");
    ASSERT_NE(StartGame(), nullptr);
    std::set<const CWorldObject*> entrances;
    for (const auto& [placed, marker] : EntranceMarkers()) entrances.insert(placed);
    EXPECT_EQ(entrances, (std::set<const CWorldObject*>{PlacedAt("vase", 700, 300), PlacedAt("key", 100, 100)}))
        << "the coin's window was played";
    FreePlayMode = true;
    Game().OnGameStarted();
    EXPECT_TRUE(EntranceMarkers().empty()) << "free play has no entrances";
}

// An object whose entry names a game of the sub-location and no window asks the flow for that game: the hand over
// it, the request on the press. Once that game has been played from this one, or where the sub-location has no
// such game, the object is an ordinary one.
TEST_F(FindSpecialObjectsTest, AnObjectOfASubGameWithoutAWindowAsksForThatGameUntilItHasBeenPlayed)
{
    struct Case {
        const char* what;
        int game;          // the entry's game
        bool played;       // among the record's linked games
        bool requested;
    } const cases[] = {
        {"a game of the sub-location", 1, false, true},
        {"a game played from this one", 1, true, false},
        {"a game the sub-location lacks", 5, false, false},
    };
    TSubLocation running = SubLocation(0);
    running.Games.resize(2);
    CurrentGameRecords.subLocation = &running;
    CurrentGameRecords.recorded = &Record();
    UseScene({Object("vase", 700, 300), Object("coin", 500, 100)}, "coin#1|vase#1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TSubGameDesc board;
        board.clk_object = "vase";
        board.game = c.game;
        Record().subgames = {board};
        Record().completed_sub_games.clear();
        if (c.played) Record().completed_sub_games.insert(c.game);
        ASSERT_NE(StartGame(), nullptr);
        const size_t found = Traces("object-found").size();
        const size_t asked = Traces("sub-game-asked").size();
        Run(2, {MoveAt(1, kVase.x, kVase.y)});
        EXPECT_EQ(Cursor(), c.requested ? CFindObject::kCursorHand : CFindObject::kCursorDefault);
        // The request is made in the frame of the press; the flow takes it that frame, the game's next frame
        // clears it.
        Run(2, {MoveAt(1, kVase.x, kVase.y), PressAt(2)});
        EXPECT_EQ(Game().requestedGame, c.requested ? c.game : -1);
        EXPECT_EQ(Traces("sub-game-asked").size() - asked, c.requested ? 1u : 0u);
        EXPECT_EQ(Traces("object-found").size() - found, c.requested ? 0u : 1u) << "else the listed vase is found";
        Run(3, {ReleaseAt(1)});
        EXPECT_EQ(Game().requestedGame, -1) << "asked for one frame only";
        EXPECT_TRUE(Traces("wrong-click").empty());
        EndGame();
    }
    CurrentGameRecords.subLocation = nullptr;
}

// The markers go back to the particle registry whatever ends them first: the world clearing its fields or
// releasing the location (as the flow does before it deletes the game), the world destroying the entrance, or
// the game going. Nothing of a game is left in the registry once it has gone.
TEST_F(FindSpecialObjectsTest, EntranceMarkersGoBackToTheRegistryWhateverEndsThemFirst)
{
    TSubGameDesc door;
    door.clk_object = "vase";
    door.sublocation = 1;
    Record().subgames = {door};
    CurrentGameRecords.recorded = &Record();
    CurrentLocation.Location = {SubLocation(0), SubLocation(1)};
    struct Case {
        const char* first;
        std::function<void()> end;
    } cases[] = {
        {"the fields cleared", [] { HiddenObjectWorld::Instance().ClearFields(); }},
        {"the location released", [] { HiddenObjectWorld::Instance().ReleaseLocation(); }},
        {"the entrance destroyed", [this] { HiddenObjectWorld::Instance().DeleteObject(PlacedAt("vase", 700, 300)); }},
        {"the game", [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        World().SwitchLocation("Data/Test/find/Objects.xml", "Data/Test/find/objects.res");
        UseScene({Object("vase", 700, 300), Object("coin", 500, 100)}, "coin#1");
        const size_t live = ParticleRegistry::LiveCount(), registered = ParticleRegistry::RegisteredCount();
        ASSERT_NE(StartGame(), nullptr);
        ASSERT_EQ(EntranceMarkers().size(), 1u);
        c.end();
        EndGame();
        EXPECT_TRUE(EntranceMarkers().empty());
        EXPECT_EQ(ParticleRegistry::LiveCount(), live) << "a marker was never given back";
        EXPECT_EQ(ParticleRegistry::RegisteredCount(), registered);
    }
}

// The hint points only at what the player can click now: an object of a close-up window while that window shows
// it, drawn where the window shows it, and forgotten once the window closes.
TEST_F(FindSpecialObjectsTest, AHintPointsOnlyAtWhatThePlayerCanClickNow)
{
    TSubGameDesc chest;
    chest.clk_object = "key";
    chest.game = 1;
    chest.sub_game_block.back_spt = "spt_ring";
    chest.sub_game_block.window_pos = hgeVector(400, 200);
    chest.sub_game_block.button_delta = hgeVector(30, 30);
    chest.sub_game_block.category_mutex = 7;
    chest.sub_game_block.unique_name = "chest_window";
    Record().subgames = {chest};
    CurrentGameRecords.recorded = &Record();
    // The gem, the one listed object, lies in the window, 10 units from its corner.
    UseScene({Object("key", 100, 100), Object("gem", 10, 10, "", "<sub_object>7</sub_object>")}, "gem#1");
    ASSERT_NE(StartGame(), nullptr);
    Game().UseHint();
    EXPECT_EQ(Game().hintTarget, nullptr) << "the gem's window is closed";

    HoldAt(120, 120);
    auto* window = dynamic_cast<CSubSubLocationDialog*>(FindActiveSubSubLocationDialog());
    ASSERT_NE(window, nullptr);
    Run(30);
    Game().UseHint();
    // Drawn in the open window, the gem stands where the window shows it.
    CWorldObject* gem = PlacedAt("gem", 400 + 10, 200 + 10);
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(Game().hintTarget, gem);
    RunInSceneOrder(1);
    ASSERT_NE(Game().hintParticle, nullptr);
    float x = 0, y = 0;
    Game().hintParticle->GetPosition(&x, &y);
    const THidingObjectDesc* desc = gem->GetDescription();
    ASSERT_NE(desc->sprite_object, nullptr);
    EXPECT_FLOAT_EQ(x, 400 + 10 + desc->sprite_object->GetWidth() / 2) << "over the gem where the window shows it";
    EXPECT_FLOAT_EQ(y, 200 + 10 + desc->sprite_object->GetHeight() / 2);

    window->CXDialog::Close(false);
    ASSERT_EQ(FindActiveSubSubLocationDialog(), nullptr);
    RunInSceneOrder(1);
    EXPECT_EQ(Game().hintTarget, nullptr) << "the closed window's gem is not shown over the scene";
}
