// The sample game's museum as the game ships it: each sub-location's game (a find variant each, the storeroom's
// special objects, the cellar behind its door) made from its record with the location's pictures and played to
// its end by clicks at the places its scene file gives, with a reference capture mid-game.
#include <algorithm>
#include <map>

#include "CBaseListBox.h"
#include "CInventory.h"
#include "CPromtDialog.h"
#include "CSubSubLocationDialog.h"
#include "EngineGlobal.h"
#include "FindGameTestUtil.h"
#include "Fixtures.h"
#include "FlyToInventory.h"
#include "GameFlowGlobals.h"
#include "GuiEventRegistry.h"
#include "GuiLayout.h"
#include "GuiManager.h"
#include "InventoryStrip.h"
#include "LocationFormat.h"
#include "PlayerBlockIndex.h"
#include "RenderTargetList.h"
#include "SceneBackground.h"
#include "ScenePlacer.h"
#include "hgeResourceManager.h"

namespace {

constexpr const char* kLocation = "museum";
constexpr const char* kReferences = "../museum/";

class SampleMuseum : public FindGameTest {
protected:
    void SetUp() override
    {
        FindGameTest::SetUp();
        // The HUD along the bottom, as the game has it: the museum's exhibits stand across the whole room above
        // it, and a press on the HUD reaches none of them.
        std::string hud = ReadFixture("findgame/hud.xml");
        const std::string rightHand = "<pos x=\"864\" y=\"0\"/>\n      <width>160</width>\n      <height>768</height>";
        ASSERT_NE(hud.find(rightHand), std::string::npos);
        hud.replace(hud.find(rightHand), rightHand.size(), "<pos x=\"0\" y=\"640\"/><width>1024</width><height>128</height>");
        vfs_.Add(GuiLayoutFile(kLayoutHiding), hud);
        ASSERT_TRUE(LoadGuiLayout(kLayoutHiding));
        for (const char* folder : {"Data/Maps/museum", "Data/Textures/Museum"}) ServeSampleFolder(folder);
        // The game asks for the location's files under the lower-case folder name; the data folder resolves it.
        for (const char* file : {kLocationMainFile, kLocationObjectsFile, kLocationObjectsResources})
            vfs_.Add(LocationFilePath(kLocation, file), ReadSampleFile(std::string("Data/Maps/museum/") + file));
        vfs_.Add(kRenderTargetListPath, ReadSampleFile(kRenderTargetListPath));
        ASSERT_TRUE(RenderTargetList::LoadDefault());
        ASSERT_TRUE(LoadLocationDescription(kLocation, &CurrentLocation));
        World().SwitchLocation(LocationFilePath(kLocation, kLocationObjectsFile).c_str(),
                               LocationFilePath(kLocation, kLocationObjectsResources).c_str());
        ASSERT_NE(World().GetDescription("urn"), nullptr);
        LocationResources = std::make_unique<hgeResourceManager>(CurrentLocation.Resources.c_str());
        UseWorldScene();
    }
    void TearDown() override
    {
        EndGame();
        LocationResources.reset();
        CurrentLocation = TLocation();
        RenderTargetList::Clear();
        FindGameTest::TearDown();
    }

    // The sub-location's game started as the flow starts it, its background from the location's pictures.
    CFindObject* Start(int n)
    {
        const TSubLocation* sub = CurrentLocation.FindSubLocation(n);
        if (!sub || !sub->FindGame(0)) return nullptr;
        Record() = *sub->FindGame(0);
        CurrentGameRecords.recorded = &Record();
        CurrentSubLocationNumber = n;
        if (!Record().Backgrounds.empty())
            SceneBackground::SetSprites(LocationResources->GetSprite(Record().Backgrounds.front().c_str()), nullptr);
        if (!LoadSceneStateFile(Record().path.c_str(), &scene_)) return nullptr;
        return StartGame(1800);
    }
    // Where the scene file puts each object of that name, in file order (field by field).
    std::vector<std::pair<float, float>> Places(const std::string& name, int field = -1) const
    {
        std::vector<std::pair<float, float>> out;
        for (const TWorldField& f : scene_.fields)
            for (const THOObject& o : f.objects)
                if (o.name == name && (field < 0 || f.index == field)) out.emplace_back(o.position.x, o.position.y);
        return out;
    }
    std::pair<float, float> Place(const std::string& name) const { return Places(name).at(0); }
    // One click a frame apart enough for the find to settle, drawn as the scene draws.
    void ClickAt(std::pair<float, float> p) { RunInSceneOrder(6, ::ClickAt(1, p.first, p.second)); }
    void Settle()
    {
        for (int i = 0; i < 20 && !World().FadingObjects().empty(); ++i) RunInSceneOrder(30);
        RunInSceneOrder(2, {MoveAt(1, 1000, 60)});
    }
    void ExpectLooksAsReference(const std::string& name)
    {
        ExpectRegionMatchesReference(LastScreen(), 0, 0, kGuiScreenWidth, kGuiScreenHeight, kReferences + name);
    }

    THOScene scene_;
};

}  // namespace

TEST_F(SampleMuseum, EveryVariantPlaysToItsEnd)
{
    struct Case {
        int n;
        int kind;
        const char* reference;
    } const cases[] = {
        {0, 2, "silhouettes_mid.png"}, {1, 3, "coinciding_mid.png"}, {2, 4, "differences_mid.png"},
        {3, 6, "lantern_mid.png"},     {4, 7, "pairs_mid.png"},      {5, 8, "magnifier_mid.png"},
        {6, 9, "glass_mid.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        g_Hge->Random_Seed(1);
        const size_t wrongBefore = Traces("wrong-click").size();
        CFindObject* game = Start(c.n);
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(Record().game_type, c.kind);
        // The clicks that find everything, in the order the player makes them.
        std::vector<std::pair<float, float>> clicks;
        if (c.kind == 2) {
            // Only the first four rows are found: each time the first row's exhibit.
            while (Game().findListBox->GetItemCount() > 0 && clicks.size() < 16) {
                const THidingObjectDesc* row = Game().RowDescription(0);
                ASSERT_NE(row, nullptr);
                clicks.push_back(Place(row->name));
                ClickAt(clicks.back());
                if (clicks.size() == 4) {
                    Settle();
                    ExpectLooksAsReference(c.reference);
                }
            }
        } else {
            std::vector<std::string> finds;
            for (const FindEntry& entry : Game().findList) finds.push_back(entry.first);
            for (const std::string& type : finds) {
                const int field = c.kind == 4 ? 1 : -1;  // the differences are on the right
                const auto places = Places(type, field);
                for (const auto& p : places) clicks.push_back(p);
            }
            for (size_t i = 0; i < clicks.size(); ++i) {
                if (i == clicks.size() / 2) {
                    Settle();
                    // The lens and the lantern are shown at an exhibit still to find.
                    RunInSceneOrder(3, {MoveAt(1, clicks[i].first, clicks[i].second)});
                    ExpectLooksAsReference(c.reference);
                }
                ClickAt(clicks[i]);
            }
        }
        EXPECT_TRUE(Game().IsComplete()) << "after " << clicks.size() << " clicks";
        EXPECT_EQ(Traces("wrong-click").size() - wrongBefore, c.kind == 7 ? clicks.size() / 2 : 0u)
            << "the first of each pair is a wrong click";
        EndGame();
    }
}

TEST_F(SampleMuseum, TheStoreroomsSpecialObjectsLeadToTheEndAndTheCellar)
{
    ASSERT_NE(Start(7), nullptr);
    // The door leads nowhere until the cabinet has been opened.
    RunInSceneOrder(2, {MoveAt(1, Place("door").first, Place("door").second)});
    EXPECT_EQ(Game().cursorKind, CFindObject::kCursorDefault);
    ClickAt(Place("cabinet"));
    auto* window = dynamic_cast<CSubSubLocationDialog*>(FindActiveSubSubLocationDialog());
    ASSERT_NE(window, nullptr) << "the cabinet's close-up window";
    EXPECT_EQ(window->GetWindowNumber(), 5);
    const float wx = window->GetX(), wy = window->GetY();
    for (const char* inside : {"ring", "brooch"}) {
        const auto at = Place(inside);
        ClickAt({wx + at.first, wy + at.second});
        if (std::string(inside) == "ring") {
            Settle();
            ExpectLooksAsReference("storeroom_window.png");
        }
    }
    EXPECT_EQ(Profile().progress.item_flags.at("museum_cabinet"), true);
    window->Close(true);

    ClickAt(Place("torch"));
    EXPECT_EQ(Profile().progress.GetLocationRecord(CurrentPlayerIndex).inventory["torch"], 1);
    // The torch carried from the strip to the lamp.
    for (int i = 0; i < 30 && !FlyToInventoryEffects.empty(); ++i) RunInSceneOrder(20);
    auto* strip = dynamic_cast<CInventory*>(FindInventoryStrip());
    ASSERT_NE(strip, nullptr);
    RebuildInventoryKeepSelection(strip);  // as the flow does once the flight has landed
    ASSERT_FALSE(strip->GetItems().empty());
    const auto lamp = Place("lamp");
    RunInSceneOrder(3, {MoveAt(1, 300, 640), PressAt(2), MoveAt(3, lamp.first, lamp.second)});
    strip->SetCurrentItem(0);
    GuiEventRegistry::Fire(kControlEventChannel, kGuiStripItemDropped, strip);
    RunInSceneOrder(3, {ReleaseAt(1)});

    const auto left = Place("urn_left"), right = Place("urn_right");
    RunInSceneOrder(10, {MoveAt(1, left.first, left.second), PressAt(2), MoveAt(4, right.first, right.second),
                         ReleaseAt(7)});
    ClickAt(Place("key"));
    if (CBaseGui* text = FindGuiControl(kLayoutHiding, "promt_dialog1")) dynamic_cast<CXDialog*>(text)->Close(true);
    ClickAt(Place("chest"));
    if (CBaseGui* text = FindGuiControl(kLayoutHiding, "promt_dialog1")) dynamic_cast<CXDialog*>(text)->Close(true);
    ClickAt(Place("star"));
    ClickAt(Place("dagger"));
    std::vector<std::string> found = Traces("object-found");
    for (std::string& line : found) line = line.substr(0, line.find(' '));
    EXPECT_EQ(found, (std::vector<std::string>{"ring", "brooch", "lamp", "urn", "key", "chest", "star", "dagger"}));
    EXPECT_EQ(Traces("object-found").back(), "dagger 500") << "the revealed secret's own bonus";

    // The cabinet opened, the door leads to the cellar.
    const auto door = Place("door");
    RunInSceneOrder(2, {MoveAt(1, door.first, door.second)});
    EXPECT_EQ(Game().cursorKind, CFindObject::kCursorHand);
    ClickAt(door);
    EXPECT_EQ(Game().requestedSubLocation, 8);
    Settle();
    EXPECT_TRUE(Game().IsComplete());

    EndGame();
    ASSERT_NE(Start(8), nullptr);
    for (const FindEntry& entry : std::vector<FindEntry>(Game().findList)) ClickAt(Place(entry.first));
    EXPECT_TRUE(Game().IsComplete());
}
