// The real program on the sample game's free play and economy, played from the main menu by clicks at the
// places the data files give: the free-play map of locations starting a location's game, the shop and its
// garden, the laboratory, and what a restart finds of it all.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "DataPositions.h"
#include "GameRun.h"
#include "RunScript.h"

#include <tinyxml.h>

namespace fs = std::filesystem;
using namespace e2e;

namespace {

constexpr const char* kLocationsRoom = "Data/Maps/Global_Map_Locations.xml";

// A progress file up to its free-play byte: the story reached `lastLocation` and unlocked free play.
void WriteStoryProgress(const DataCopy& data, const std::string& lastLocation)
{
    const fs::path folder = fs::path(data.UserData()) / "Profiles" / "Player";
    fs::create_directories(folder);
    std::string save("\x03\0\0\0" "3.0", 7);
    const uint32_t n = static_cast<uint32_t>(lastLocation.size());
    save += std::string(reinterpret_cast<const char*>(&n), 4) + lastLocation;
    save += std::string(12, '\0');       // money, play time, player index
    save += std::string("\x01\x01", 2);  // free play unlocked, hints on
    std::ofstream(folder / "Player.save", std::ios::binary) << save;
}

}  // namespace

struct FreePlayCase {
    const char* lastLocation;  // of the story's progress
    const char* chosen;        // the one open place clicked, after clicks on the closed ones
    std::vector<const char*> closed;
    const char* reference;
};

class FreePlayMap : public ::testing::TestWithParam<FreePlayCase> {};

TEST_P(FreePlayMap, OnlyTheLocationsReachedArePickedAndThePickStartsTheLocationsGame)
{
    const FreePlayCase& c = GetParam();
    DataCopy data;
    // None of the last location's games is played yet: its place stays closed.
    WriteStoryProgress(data, c.lastLocation);
    Script s = StartFromTheMenu(data.Path(), "FreePlay", nullptr);
    // The load is held 60 frames a step, so the map is drawn from a known frame on.
    s.At(430);
    for (const char* closed : c.closed) s.Click(LocationPlaceCentre(data.Path(), kLocationsRoom, closed)).Wait(20);
    const int picked = s.Frame();
    s.Click(LocationPlaceCentre(data.Path(), kLocationsRoom, c.chosen));
    data.Write("input.txt", s.Text());
    const std::string map = TempPath("free_play_map.png");
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", "700"}, {"GAME_LOAD_FRAMES", "60"},
                                        {"GAME_INPUT", data.Path() + "/input.txt"}, {"GAME_CAPTURE", "420:" + map}});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_NE(TraceFrame(run, "flow-step", "global_map"), -1);
    const std::string scene = std::string("0 Data/Maps/") + c.chosen + "/scene0.xml";
    EXPECT_EQ(Details(run, "game-started"), std::vector<std::string>{scene}) << "only the open place starts a game";
    EXPECT_GT(TraceFrame(run, "game-started", scene), picked);
    EXPECT_EQ(TraceFrame(run, "progress-saved", "Player"), -1) << "free play keeps the story's progress as it was";
    ExpectMatchesReference(ReadPng(map), c.reference);
    fs::remove(map);
}

INSTANTIATE_TEST_SUITE_P(EconomyRun, FreePlayMap,
                         ::testing::Values(FreePlayCase{"library", "garden", {"attic", "library"}, "free_play_map_garden.png"},
                                           FreePlayCase{"attic", "library", {"attic"}, "free_play_map_library.png"}),
                         [](const ::testing::TestParamInfo<FreePlayCase>& info) {
                             return std::string("ReachedThe") + info.param.lastLocation;
                         });

namespace {

constexpr const char* kGardenRooms = "Data/Maps/garden/Global_Map.xml";

// From the main menu into the story's first game, played to its end: every listed find, the prompt after the
// fifth, the award, the end dialog. The map is open again once it returns.
Script PlayTheFirstGame(const std::string& d)
{
    Script s = StartFromTheMenu(d, "Play", "button_ok");
    s.At(360).Click(MapPlaceCentre(d, kGardenRooms, 0)).Wait(100);
    for (int phrase = 0; phrase < 3; ++phrase) s.Wait(30).Click({512, 600});
    s.Wait(100).Click(ControlCentre(d, kHidingLayout, "button_ok", "help_dialog")).Wait(40);
    const std::vector<SceneObject> objects = SceneObjects(d, "Data/Maps/garden/scene0.xml");
    const std::vector<std::string> listed = ListedFinds(d, "garden", 0);
    const Point promtOk = PromtControlCentre(d, kHidingLayout, "Data/Maps/garden/Promts.xml", "button_ok");
    int found = 0;
    for (const SceneObject& o : objects) {
        if (std::find(listed.begin(), listed.end(), o.name) == listed.end()) continue;
        s.Click(o.position).Wait(8);
        if (++found == 5) s.Wait(40).Click(promtOk).Wait(20);
    }
    s.Wait(60).Click(ControlCentre(d, kHidingLayout, "button_ok", "find_global_obj_dialog1")).Wait(330);
    s.Click(LevelEndContinueCentre(d, kHidingLayout)).Wait(120);
    return s;
}

}  // namespace

namespace {

constexpr const char* kPurchases = "Data/Scripts/Shoping/Purchases.xml";
constexpr const char* kLaboratory = "Data/Scripts/Game/Laboratory/Laboratory.xml";

int ChildInt(const TiXmlElement* e, const char* child)
{
    const TiXmlElement* c = e ? e->FirstChildElement(child) : nullptr;
    return c && c->GetText() ? std::atoi(c->GetText()) : -1;
}

std::string ChildText(const TiXmlElement* e, const char* child)
{
    const TiXmlElement* c = e ? e->FirstChildElement(child) : nullptr;
    return c && c->GetText() ? c->GetText() : "";
}

struct Goods {
    int category = -1;
    int price = -1;
};

// The goods of the shop by name, from its list and their documents.
std::map<std::string, Goods> ReadGoods(const std::string& d)
{
    std::map<std::string, Goods> out;
    TiXmlDocument list;
    EXPECT_TRUE(list.LoadFile((d + "/" + kPurchases).c_str()));
    for (const TiXmlElement* o = list.RootElement() ? list.RootElement()->FirstChildElement("Object") : nullptr; o;
         o = o->NextSiblingElement("Object")) {
        TiXmlDocument doc;
        if (!o->GetText() || !doc.LoadFile((d + "/" + o->GetText()).c_str())) continue;
        out[ChildText(doc.RootElement(), "name")] = {ChildInt(doc.RootElement(), "category"),
                                                     ChildInt(doc.RootElement(), "price")};
    }
    return out;
}

// The price of each invention of the laboratory.
std::map<std::string, int> ReadInventionPrices(const std::string& d)
{
    std::map<std::string, int> out;
    TiXmlDocument doc;
    EXPECT_TRUE(doc.LoadFile((d + "/" + kLaboratory).c_str()));
    const TiXmlElement* list = doc.RootElement() ? doc.RootElement()->FirstChildElement("Objects_Descs") : nullptr;
    for (const TiXmlElement* o = list ? list->FirstChildElement("object") : nullptr; o; o = o->NextSiblingElement("object"))
        out[ChildText(o, "name")] = ChildInt(o, "money");
    return out;
}

// The shop's list as the data lays it out: a row per category that has goods listed (by number), and under
// the open one its listed goods by name.
class ShopList {
public:
    explicit ShopList(const std::string& d) : goods_(ReadGoods(d))
    {
        box_ = ControlBox(d, kHidingLayout, "list_shop");
        rowStep_ = ControlMember(d, kHidingLayout, "list_shop", "height_step");
        goodsStep_ = ControlMember(d, kHidingLayout, "goods", "height_step");
    }
    // Which goods the list shows now (those left in the shop, or those owned in the garden), and which
    // category is open.
    void Shows(std::vector<std::string> listed, int open)
    {
        listed_ = std::move(listed);
        open_ = open;
    }
    void ShowsEverything(int open)
    {
        listed_.clear();
        for (const auto& [name, g] : goods_) listed_.push_back(name);
        open_ = open;
    }
    Point Category(int category) const
    {
        int y = box_.top;
        for (int c : Categories()) {
            if (c == category) break;
            y += rowStep_ + (c == open_ ? goodsStep_ * CountIn(c) : 0);
        }
        return {box_.left + 60, y + rowStep_ / 2};
    }
    Point GoodsRow(const std::string& name) const
    {
        const int category = goods_.at(name).category;
        EXPECT_EQ(category, open_) << name << " is not under the open category";
        int k = 0;
        for (const std::string& other : Listed()) {
            if (other == name) break;
            k += goods_.at(other).category == category;
        }
        return {box_.left + 40, Category(category).y + rowStep_ / 2 + goodsStep_ * k + goodsStep_ / 2};
    }
    int CategoryOf(const std::string& name) const { return goods_.at(name).category; }
    int Price(const std::string& name) const { return goods_.at(name).price; }

private:
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> sorted = listed_;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }
    int CountIn(int category) const
    {
        int n = 0;
        for (const std::string& name : listed_) n += goods_.at(name).category == category;
        return n;
    }
    std::vector<int> Categories() const
    {
        std::vector<int> out;
        for (const std::string& name : listed_)
            if (std::find(out.begin(), out.end(), goods_.at(name).category) == out.end())
                out.push_back(goods_.at(name).category);
        std::sort(out.begin(), out.end());
        return out;
    }
    std::map<std::string, Goods> goods_;
    Box box_;
    int rowStep_ = 0, goodsStep_ = 0;
    std::vector<std::string> listed_;
    int open_ = -1;
};

std::string Captures(const std::vector<std::pair<int, std::string>>& shots)
{
    std::string out;
    for (const auto& [frame, path] : shots) out += (out.empty() ? "" : ",") + std::to_string(frame) + ":" + path;
    return out;
}

fs::path SaveFile(const DataCopy& data)
{
    return fs::path(data.UserData()) / "Profiles" / "Player" / "Player.save";
}

}  // namespace

TEST(EconomyRun, FindGameMoneyBuysGoodsAPlantingAndInventionsAndARestartKeepsThemAll)
{
    DataCopy data;
    const std::string d = data.Path();
    // The first game played to its end pays; the second (the first place's second round) is started, its help
    // seen, then the program ends.
    Script first = PlayTheFirstGame(d);
    first.Click(MapPlaceCentre(d, kGardenRooms, 0)).Wait(100);
    first.Click(ControlCentre(d, kHidingLayout, "button_ok", "help_dialog")).Wait(40);
    data.Write("input.txt", first.Text());
    GameRun played = RunGame(d, {{"GAME_FRAMES", std::to_string(first.Frame())}, {"GAME_LOAD_FRAMES", "60"},
                                 {"GAME_INPUT", d + "/input.txt"}});
    ASSERT_EQ(played.exitCode, 0);
    ASSERT_EQ(Details(played, "game-finished"), std::vector<std::string>{"Data/Maps/garden/scene0.xml won"});
    const SavedProgress earned = ReadProgress(SaveFile(data));
    ASSERT_TRUE(earned.read);
    EXPECT_TRUE(earned.ownedItems.empty());

    // Played again: the second round from the map, then the shop, its garden and the laboratory.
    ShopList list(d);
    const std::map<std::string, int> inventions = ReadInventionPrices(d);
    const Box bed = FindBox(d, "Data/Scripts/Shoping/Garden.xml", "rect");
    const Point plot{(bed.left + bed.right) / 2, (bed.top + bed.bottom) / 2};
    const Point otherPlot{bed.left + 80, bed.top + 80};
    const Point yes = ControlCentre(d, kHidingLayout, "button_yes", "cast_shop_dialog");
    const int flowers = list.CategoryOf("rose"), ornaments = list.CategoryOf("killer");
    Script s;
    s.At(5).Key("Escape").At(60).Click(ControlCentre(d, kMenuLayout, "Play"));
    s.At(420).Click(MapPlaceCentre(d, kGardenRooms, 0)).Wait(100);
    s.Click(ControlCentre(d, kHidingLayout, "shop_btn")).Wait(60);
    const std::string shopShot = TempPath("shop.png"), gardenShot = TempPath("garden.png"),
                      labShot = TempPath("lab.png"), inventoryShot = TempPath("inventory.png");
    std::vector<std::pair<int, std::string>> shots;
    // The shop opens on its first category; a rose and the spade are bought.
    list.ShowsEverything(flowers);
    s.Drag(list.GoodsRow("rose"), plot).Wait(40).Click(yes).Wait(40);
    s.Click(list.Category(ornaments)).Wait(30);
    list.ShowsEverything(ornaments);
    s.Drag(list.GoodsRow("killer"), plot).Wait(40).Click(yes).Wait(40);
    shots.push_back({s.Frame(), shopShot});
    // In the garden the list holds what is owned, the spade's category open as it was last dragged.
    s.Click(ControlCentre(d, kHidingLayout, "button_in_garden")).Wait(30);
    list.Shows({"rose", "killer"}, ornaments);
    s.Click(list.Category(flowers)).Wait(30);
    list.Shows({"rose", "killer"}, flowers);
    s.Drag(list.GoodsRow("rose"), plot).Wait(40);
    // Planted, the rose leaves the list: the spade's category is the only one and opens.
    list.Shows({"killer"}, ornaments);
    s.Drag(list.GoodsRow("killer"), plot).Wait(40);
    // Taken back, the rose is owned again; planted once more elsewhere to stay.
    list.Shows({"rose", "killer"}, ornaments);
    s.Click(list.Category(flowers)).Wait(30);
    list.Shows({"rose", "killer"}, flowers);
    s.Drag(list.GoodsRow("rose"), otherPlot).Wait(40);
    shots.push_back({s.Frame(), gardenShot});
    s.Click(ControlCentre(d, kHidingLayout, "close", "shop_dialog")).Wait(40);
    // The laboratory offers the lens first; the microscope only once the lens is owned.
    const Point buy = ControlCentre(d, kHidingLayout, "button_buy", "laboratory_dialog");
    s.Click(ControlCentre(d, kHidingLayout, "ButtonMap", "right_menu")).Wait(60);
    s.Click(buy).Wait(90).Click(buy).Wait(150);
    shots.push_back({s.Frame(), labShot});
    const Point right = ControlCentre(d, kHidingLayout, "right", "laboratory_dialog");
    s.Click(right).Wait(20).Click(right).Wait(20).Click(buy).Wait(150);
    s.Click(ControlCentre(d, kHidingLayout, "close", "laboratory_dialog")).Wait(60);
    shots.push_back({s.Frame(), inventoryShot});
    data.Write("input.txt", s.Text());
    GameRun run = RunGame(d, {{"GAME_FRAMES", std::to_string(s.Frame() + 10)}, {"GAME_LOAD_FRAMES", "60"},
                              {"GAME_INPUT", d + "/input.txt"}, {"GAME_CAPTURE", Captures(shots)}});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Details(run, "wrong-click"), std::vector<std::string>{}) << "the HUD's buttons take their clicks";
    SavedProgress bought = ReadProgress(SaveFile(data));
    ASSERT_TRUE(bought.read);
    EXPECT_EQ(bought.money, earned.money - list.Price("rose") - list.Price("killer") - inventions.at("lens") -
                                inventions.at("microscope") - inventions.at("elixir"));
    EXPECT_EQ(bought.ownedItems, (std::map<std::string, int32_t>{
                                     {"elixir", 1}, {"killer", 1}, {"lens", 1}, {"microscope", 1}}));
    ASSERT_EQ(bought.garden.size(), 1u) << "the first planting taken back, the second kept";
    EXPECT_EQ(bought.garden[0].name, "rose");
    EXPECT_EQ(bought.garden[0].x, otherPlot.x - 32);
    EXPECT_EQ(bought.garden[0].y, otherPlot.y - 32);
    EXPECT_EQ(bought.inventories[0]["elixir"], 1) << "the artefact in the location's inventory";
    ExpectMatchesReference(ReadPng(shopShot), "economy_shop.png");
    ExpectMatchesReference(ReadPng(gardenShot), "economy_garden.png");
    ExpectMatchesReference(ReadPng(labShot), "economy_laboratory.png");
    ExpectMatchesReference(ReadPng(inventoryShot), "economy_inventory.png");
    for (const std::string& f : {shopShot, gardenShot, labShot, inventoryShot}) fs::remove(f);

    // After a restart the garden and the laboratory show what was bought, and nothing has moved.
    Script again;
    again.At(5).Key("Escape").At(60).Click(ControlCentre(d, kMenuLayout, "Play"));
    again.At(420).Click(MapPlaceCentre(d, kGardenRooms, 0)).Wait(100);
    again.Click(ControlCentre(d, kHidingLayout, "shop_btn")).Wait(60);
    again.Click(ControlCentre(d, kHidingLayout, "button_in_garden")).Wait(60);
    const std::string gardenAgain = TempPath("garden_again.png"), labAgain = TempPath("lab_again.png");
    std::vector<std::pair<int, std::string>> later{{again.Frame(), gardenAgain}};
    again.Click(ControlCentre(d, kHidingLayout, "close", "shop_dialog")).Wait(40);
    again.Click(ControlCentre(d, kHidingLayout, "ButtonMap", "right_menu")).Wait(60);
    later.push_back({again.Frame(), labAgain});
    again.Click(ControlCentre(d, kHidingLayout, "close", "laboratory_dialog")).Wait(40);
    data.Write("input.txt", again.Text());
    GameRun restarted = RunGame(d, {{"GAME_FRAMES", std::to_string(again.Frame())}, {"GAME_LOAD_FRAMES", "60"},
                                    {"GAME_INPUT", d + "/input.txt"}, {"GAME_CAPTURE", Captures(later)}});
    ASSERT_EQ(restarted.exitCode, 0);
    const SavedProgress kept = ReadProgress(SaveFile(data));
    ASSERT_TRUE(kept.read);
    EXPECT_EQ(kept.money, bought.money);
    EXPECT_EQ(kept.ownedItems, bought.ownedItems);
    EXPECT_EQ(kept.garden, bought.garden);
    EXPECT_EQ(kept.inventories, bought.inventories);
    ExpectMatchesReference(ReadPng(gardenAgain), "economy_garden_restarted.png");
    ExpectMatchesReference(ReadPng(labAgain), "economy_laboratory_restarted.png");
    for (const std::string& f : {gardenAgain, labAgain}) fs::remove(f);
}

namespace {

// Into the story's first game with no money yet, the shop opened; `tryToBuy` tries to drag a rose out and to
// confirm it.
Script ShopWithoutMoney(const std::string& d, bool tryToBuy, int* confirmed)
{
    Script s = StartFromTheMenu(d, "Play", "button_ok");
    s.At(360).Click(MapPlaceCentre(d, kGardenRooms, 0)).Wait(100);
    for (int phrase = 0; phrase < 3; ++phrase) s.Wait(30).Click({512, 600});
    s.Wait(100).Click(ControlCentre(d, kHidingLayout, "button_ok", "help_dialog")).Wait(40);
    s.Click(ControlCentre(d, kHidingLayout, "shop_btn")).Wait(60);
    ShopList list(d);
    list.ShowsEverything(list.CategoryOf("rose"));
    const Box bed = FindBox(d, "Data/Scripts/Shoping/Garden.xml", "rect");
    const Point plot{(bed.left + bed.right) / 2, (bed.top + bed.bottom) / 2};
    if (tryToBuy) s.Drag(list.GoodsRow("rose"), plot);
    else s.Wait(28);
    *confirmed = s.Frame();
    s.Wait(40).Click(ControlCentre(d, kHidingLayout, "button_yes", "cast_shop_dialog")).Wait(40);
    s.Click(ControlCentre(d, kHidingLayout, "close", "shop_dialog")).Wait(40);
    return s;
}

}  // namespace

TEST(EconomyRun, APurchaseTheMoneyDoesNotCoverChangesNothing)
{
    std::string bytes[2];
    for (bool tryToBuy : {false, true}) {
        SCOPED_TRACE(tryToBuy ? "tried to buy" : "only looked");
        DataCopy data;
        int confirmed = 0;
        const Script s = ShopWithoutMoney(data.Path(), tryToBuy, &confirmed);
        data.Write("input.txt", s.Text());
        const std::string question = TempPath("question.png");
        GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", std::to_string(s.Frame())}, {"GAME_LOAD_FRAMES", "60"},
                                            {"GAME_INPUT", data.Path() + "/input.txt"},
                                            {"GAME_CAPTURE", std::to_string(confirmed + 20) + ":" + question}});
        ASSERT_EQ(run.exitCode, 0);
        // Goods the money does not cover stay greyed in the list: they cannot be carried out, nothing is asked.
        ExpectMatchesReference(ReadPng(question), tryToBuy ? "economy_refused_drag.png" : "economy_shop_looked_at.png");
        fs::remove(question);
        int savedAfter = 0;
        for (const std::string& line : run.trace)
            if (line.find(" progress-saved ") != std::string::npos && std::atoi(line.c_str()) > confirmed &&
                std::atoi(line.c_str()) < s.Frame())
                ++savedAfter;
        EXPECT_EQ(savedAfter, 0) << "nothing saved while the shop was open";
        const SavedProgress after = ReadProgress(SaveFile(data));
        ASSERT_TRUE(after.read);
        EXPECT_EQ(after.money, 0);
        EXPECT_TRUE(after.ownedItems.empty());
        EXPECT_TRUE(after.garden.empty());
        bytes[tryToBuy] = ReadBytes(SaveFile(data));
    }
    EXPECT_FALSE(bytes[0].empty());
    EXPECT_EQ(bytes[1], bytes[0]) << "the refused purchase leaves the progress file as looking alone does";
}
