// The seven find variants on the headless engine: made by the factory by kind, with what each does otherwise
// than the find game: silhouettes on four active rows, a description in the list's place, two pictures of
// differences, the lantern's darkness, pairs, the magnifier and the glass drawn from the scene in a render target.
#include <algorithm>
#include <cstdlib>

#include "AdventureGameMakers.h"
#include "CBaseListBox.h"
#include "CBaseScene.h"
#include "CCoincidenceObjects.h"
#include "CFindDistinction.h"
#include "CFindObjectLantern.h"
#include "CFindPairObject.h"
#include "CFindSilhouette.h"
#include "CGlassFinding.h"
#include "CLupaFinding.h"
#include "CText.h"
#include "EngineGlobal.h"
#include "FindGameTestUtil.h"
#include "Fixtures.h"
#include "GameFactory.h"
#include "GameResult.h"
#include "MainResources.h"
#include "MemoryCounts.h"
#include "RenderTargetList.h"
#include "SceneBackground.h"
#include "SceneManager.h"
#include "SpriteDrawQueue.h"
#include "ViewTransform.h"
#include "hgeResourceManager.h"

namespace {

constexpr const char* kScenePath = "Data/Test/find/variant.xml";
constexpr const char* kLensScript = "Data/Test/find/lens.res";
constexpr DWORD kBlue = 0xFF0000FF;   // the vase
constexpr DWORD kRed = 0xFFFF0000;    // the left of the backdrop
constexpr DWORD kGreen = 0xFF00FF00;  // the right of the backdrop
constexpr DWORD kWhite = 0xFFFFFFFF;  // a band across the backdrop
constexpr int kBackdropEdge = 460;    // red left of it, green from it on
constexpr int kBandTop = 350;         // the white band, 10 high

class FindVariantsTest : public FindGameTest {
protected:
    void SetUp() override
    {
        FindGameTest::SetUp();
        // The variants' own pictures, in place of the sample game's main set: a lantern 128 units wide (2048 as
        // drawn, the screen covered from any pointer) whose middle (16 units about the centre, 256 drawn) is clear
        // and the rest black, the magnifier's and the glass's rims.
        std::vector<uint32_t> lantern(128 * 128, 0xFF000000);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                if ((x - 64) * (x - 64) + (y - 64) * (y - 64) < 16 * 16) lantern[y * 128 + x] = 0x00000000;
        vfs_.Add("Data/Test/find/lantern.png", PngBytes(lantern, 128, 128));
        vfs_.Add("Data/Test/find/rim.png", PngBytes(std::vector<uint32_t>(16 * 16, 0x00000000), 16, 16));
        std::vector<uint32_t> backdrop(1024 * 768);
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x)
                backdrop[y * 1024 + x] = y >= kBandTop && y < kBandTop + 10 ? kWhite : x < kBackdropEdge ? kRed : kGreen;
        vfs_.Add("Data/Test/find/backdrop.png", PngBytes(backdrop, 1024, 768));
        vfs_.Add(kLensScript,
                 "Texture tex_lantern { filename = \"Data/Test/find/lantern.png\" }\n"
                 "Sprite spt_lantern { texture = tex_lantern rect = 0, 0, 128, 128 hotspot = 64, 64 }\n"
                 "Texture tex_rim { filename = \"Data/Test/find/rim.png\" }\n"
                 "Sprite spt_lupa { texture = tex_rim rect = 0, 0, 16, 16 hotspot = 8, 8 }\n"
                 "Sprite spt_glass { texture = tex_rim rect = 0, 0, 16, 16 hotspot = 8, 8 }\n"
                 "Texture tex_backdrop { filename = \"Data/Test/find/backdrop.png\" }\n"
                 "Sprite spt_backdrop { texture = tex_backdrop rect = 0, 0, 1024, 768 }\n");
        // The sample set stays alive: the layout's fonts come from it.
        sampleResources_ = MainResources;
        MainResources = new hgeResourceManager(kLensScript);
        vfs_.Add("Data/Test/find/targets.xml",
                 "<Targets><Item name=\"LupaEmulation\" Width=\"1024\" Height=\"768\" /></Targets>");
        ASSERT_TRUE(RenderTargetList::Load("Data/Test/find/targets.xml"));
    }
    void TearDown() override
    {
        EndGame();
        RenderTargetList::Clear();
        delete MainResources;
        MainResources = sampleResources_;
        FindGameTest::TearDown();
    }

    // The record's kind and "finds", and a scene of one field over the screen (or the fields given).
    void UseScene(int kind, const std::vector<std::string>& fields, const std::string& finds,
                  const std::vector<std::string>& extraParams = {})
    {
        Record().game_type = kind;
        vfs_.Add(kScenePath, SceneXml(fields));
        Record().path = kScenePath;
        for (std::string& param : Record().game_params)
            if (param.rfind("finds:", 0) == 0) param = "finds:" + finds;
        for (const std::string& param : extraParams) Record().game_params.push_back(param);
    }
    static std::string Screen(const std::vector<std::string>& objects)
    {
        return SceneFieldXml(0, 0, 0, 1023, 767, objects);
    }
    static std::string Object(const std::string& name, float x, float y, const std::string& extra = "")
    {
        return SceneObjectXml(name, 0, x, y, extra);
    }
    // A lens game over the vase with the striped backdrop under the scene, its lens 100 x 100 at twice the size.
    void UseLensScene(int kind, const std::vector<std::string>& extraParams = {})
    {
        hgeSprite* backdrop = MainResources->GetSprite("spt_backdrop");
        ASSERT_NE(backdrop, nullptr);
        SceneBackground::SetSprites(backdrop, nullptr);
        std::vector<std::string> params{"width:100", "height:100", "scale:2", "dx:0", "dy:0"};
        params.insert(params.end(), extraParams.begin(), extraParams.end());
        UseScene(kind, {Screen({Object("vase", 700, 300)})}, "vase#1", params);
    }
    hgeResourceManager* sampleResources_ = nullptr;

};

// Whether each channel of the colour lies within the tolerance of the expected one.
bool Near(DWORD got, DWORD want, int tolerance = 12)
{
    return SameColour(got, want, tolerance);
}

}  // namespace

TEST_F(FindVariantsTest, TheFactoryMakesEachVariantByItsKind)
{
    struct Case {
        int kind;
        int gameKind;       // what the game reports
        bool keepsScene;
        bool (*isIt)(CBaseGame*);
    } const cases[] = {
        {GameKind::FindSilhouette, 2, true, [](CBaseGame* g) { return dynamic_cast<CFindSilhouette*>(g) != nullptr; }},
        {GameKind::CoincidenceObjects, 3, true,
         [](CBaseGame* g) { return dynamic_cast<CCoincidenceObjects*>(g) != nullptr; }},
        {GameKind::FindDistinction, 4, false, [](CBaseGame* g) { return dynamic_cast<CFindDistinction*>(g) != nullptr; }},
        {GameKind::FindObjectLantern, 0, true,
         [](CBaseGame* g) { return dynamic_cast<CFindObjectLantern*>(g) != nullptr; }},
        {GameKind::FindPairObject, 0, true, [](CBaseGame* g) { return dynamic_cast<CFindPairObject*>(g) != nullptr; }},
        {GameKind::LupaFinding, 0, true, [](CBaseGame* g) { return dynamic_cast<CLupaFinding*>(g) != nullptr; }},
        {GameKind::GlassFinding, 0, false, [](CBaseGame* g) { return dynamic_cast<CGlassFinding*>(g) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::unique_ptr<CBaseGame> game(CreateGame(c.kind));
        ASSERT_NE(game, nullptr);
        EXPECT_TRUE(c.isIt(game.get()));
        EXPECT_EQ(game->gameKind, c.gameKind);
        EXPECT_EQ(game->KeepsSceneState(), c.keepsScene);
        EXPECT_FALSE(game->IsFailed());
    }
}

TEST_F(FindVariantsTest, SilhouettesListOnlyFourFindableRowsOfPicturesWithoutText)
{
    UseScene(GameKind::FindSilhouette,
             {Screen({Object("key", 310, 310), Object("coin", 500, 100), Object("vase", 700, 300),
                      Object("gem", 100, 600), Object("necklace", 300, 600)})},
             "key#1|coin#1|vase#1|gem#1|necklace#1");
    ASSERT_NE(StartGame(), nullptr);
    CBaseListBox* list = Game().findListBox;
    ASSERT_EQ(list->GetItemCount(), 5);
    EXPECT_EQ(list->GetHeightStep(), 75.0f);
    EXPECT_EQ(list->GetDrawnItemLimit(), 4);
    const CListBoxBaseElement* first = list->GetItem(0);
    EXPECT_TRUE(first->text.empty());
    EXPECT_EQ(first->icon, Game().RowDescription(0)->silhouette_object);
    EXPECT_EQ(first->textOffsetX, 70.0f);
    EXPECT_EQ(first->textOffsetY, 10.0f);

    // Where each listed description lies.
    const std::map<std::string, std::pair<float, float>> at = {{"key", {320, 320}},
                                                               {"coin", At(kCoinA)},
                                                               {"vase", At(kVase)},
                                                               {"gem", At(kGem)},
                                                               {"necklace", {310, 610}}};
    const std::string fifth = Game().RowDescription(4)->name;
    const std::string active = Game().RowDescription(0)->name;
    const int money = Profile().progress.money;
    ClickAll({at.at(fifth)});
    EXPECT_EQ(Traces("wrong-click").size(), 1u) << fifth << " is on the fifth row";
    ClickAll({at.at(active)});
    EXPECT_EQ(Traces("object-found"), (std::vector<std::string>{active + " 10"}));
    EXPECT_EQ(Game().foundCounts, (std::map<std::string, int32_t>{{active, 1}}));
    EXPECT_EQ(Profile().progress.money, money) << "a silhouette pays nothing";
    EXPECT_EQ(Plays("find_bonus"), 0);
    EXPECT_EQ(list->GetItemCount(), 4);
    EXPECT_EQ(Game().RowDescription(3)->name, fifth) << "the fifth row moved up";
}

TEST_F(FindVariantsTest, CoincidingObjectsTellWhatToFindInPlaceOfTheList)
{
    Record().game_desc_local = "Find the things that go together";
    UseScene(GameKind::CoincidenceObjects, {Screen({Object("coin", 500, 100), Object("vase", 700, 300)})},
             "coin#1|vase#1");
    ASSERT_NE(StartGame(), nullptr);
    Run(2);
    auto* place = dynamic_cast<CText*>(Game().hudPanel->GetChild("place_desc"));
    ASSERT_NE(place, nullptr);
    EXPECT_TRUE(place->IsVisible());
    EXPECT_EQ(place->GetText(), "Find the things that go together");
    EXPECT_FALSE(Game().findListBox->IsVisible());
    ClickAll({At(kCoinA), At(kVase)});
    EXPECT_EQ(Traces("object-found"), (std::vector<std::string>{"coin 10", "vase 20"}));
    EXPECT_TRUE(Game().IsComplete());
}

TEST_F(FindVariantsTest, DifferencesAreFoundFromEitherPictureAndThePointerStaysOnTheRight)
{
    // Two pictures 400 wide: the left from 0, the right from 450. The vase differs on the right, at 250, 300
    // of its picture.
    UseScene(GameKind::FindDistinction,
             {SceneFieldXml(0, 0, 0, 399, 767, {Object("coin", 100, 100)}),
              SceneFieldXml(1, 450, 0, 849, 767, {Object("vase", 700, 300)})},
             "vase#1|coin#1");
    ASSERT_NE(StartGame(), nullptr);
    CWorldObject* vase = PlacedAt("vase", 700, 300);
    EXPECT_EQ(Game().ObjectAtPoint(260, 310), vase) << "the same spot of the left picture";
    EXPECT_EQ(Game().ObjectAtPoint(720, 330), vase);
    EXPECT_EQ(Game().ObjectAtPoint(420, 310), nullptr) << "between the pictures";

    Run(3, {MoveAt(1, 260, 310)});
    float x = 0, y = 0;
    GetVirtualMousePos(&x, &y);
    EXPECT_EQ(x, 450.0f) << "the pointer never goes left of the right-hand picture";
    EXPECT_EQ(y, 310.0f);
    // The coin of the left picture is found through its spot on the right.
    ClickAll({{560, 110}});
    EXPECT_EQ(Traces("object-found"), (std::vector<std::string>{"coin 10"}));

    GameResult result;
    result.scene_state = "kept";
    result.extra_state = "kept";
    EXPECT_FALSE(Game().SaveState(&result)) << "the answer is false even when the scene is kept";
    EXPECT_FALSE(result.game_state.empty());
    EXPECT_EQ(result.scene_state, "kept");
    EXPECT_FALSE(Game().SaveExtraState(&result));
    EXPECT_EQ(result.extra_state, "kept");
    // The kept state comes back whatever the restart asks.
    ASSERT_TRUE(Game().Load(Record()));
    EXPECT_NE(PlacedAt("coin", 100, 100), nullptr);
    EXPECT_TRUE(Game().Restore(result, true));
    EXPECT_EQ(PlacedAt("coin", 100, 100), nullptr);
    EXPECT_FALSE(Game().Restore(GameResult(), false));
}

TEST_F(FindVariantsTest, TheLanternDarkensAllButTheCircleAroundThePointer)
{
    struct Case {
        const char* what;
        const char* hintAlpha;  // the parameter, none when null
        int alpha;
    } const cases[] = {
        {"no hint_alpha", nullptr, 0},
        {"hint_alpha 200", "hint_alpha:200", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> extra;
        if (c.hintAlpha) extra.push_back(c.hintAlpha);
        UseScene(GameKind::FindObjectLantern, {Screen({Object("vase", 700, 300), Object("coin", 500, 100)})},
                 "vase#1|coin#1", extra);
        ASSERT_NE(StartGame(), nullptr);
        auto& lantern = dynamic_cast<CFindObjectLantern&>(Game());
        EXPECT_EQ(lantern.GetHintAlpha(), c.alpha);
        RunInSceneOrder(3, {MoveAt(1, 720, 330)});
        EXPECT_EQ(lantern.lanternX, 720.0f);
        EXPECT_TRUE(Near(PixelAt(720, 330), kBlue)) << "in the light";
        // Far from the light the vase shows through black of alpha 180.
        RunInSceneOrder(3, {MoveAt(1, 100, 700)});
        const DWORD dark = PixelAt(720, 330);
        EXPECT_TRUE(Near(dark, 0xFF00004B)) << std::hex << dark;
        // A hint redraws the vase over the darkness with the game's hint alpha.
        Game().hintTarget = nullptr;
        Game().UseHint();
        Game().hintTarget = PlacedAt("vase", 700, 300);
        RunInSceneOrder(2);
        // The hint's sparkles, of the same alpha, may brighten it further.
        const int blue = static_cast<int>(PixelAt(725, 335) & 0xFF);
        if (c.alpha == 0)
            EXPECT_NEAR(blue, 0x4B, 12) << "without hint_alpha nothing shows through";
        else
            EXPECT_GE(blue, 0x4B + (255 - 0x4B) * c.alpha / 255 - 12);
        EndGame();
    }
}

TEST_F(FindVariantsTest, PairsAreFoundTwoAtATimeForOneScore)
{
    // Two pairs, of coins and of keys, and a single vase.
    UseScene(GameKind::FindPairObject,
             {Screen({Object("coin", 500, 100), Object("coin", 560, 100), Object("key", 100, 100),
                      Object("key", 200, 100), Object("vase", 700, 300)})},
             "coin#2|key#2|vase#1");
    ASSERT_NE(StartGame(), nullptr);
    auto& pairs = dynamic_cast<CFindPairObject&>(Game());
    std::vector<std::string> rows = Rows();
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"Coin", "Key"})) << "a single vase makes no pair";
    EXPECT_EQ(pairs.pairs.size(), 2u);
    CWorldObject* coinA = PlacedAt("coin", 500, 100);
    CWorldObject* coinB = PlacedAt("coin", 560, 100);

    ClickAll({At(kCoinA), At(kCoinA)});
    EXPECT_EQ(Traces("wrong-click").size(), 2u) << "the first half, and the first half again";
    EXPECT_EQ(pairs.selected, coinA);
    EXPECT_EQ(pairs.ChooseHintTarget(), coinB) << "the hint shows the partner";
    ClickAll({{120, 120}});
    EXPECT_EQ(pairs.selected, coinA) << "another type keeps the selection";
    ClickAll({At(kCoinB)});
    EXPECT_EQ(Traces("object-found"), (std::vector<std::string>{"coin 10"}));
    EXPECT_EQ(pairs.selected, nullptr);
    EXPECT_FALSE(World().ContainsObject(coinA));
    EXPECT_FALSE(World().ContainsObject(coinB));
    EXPECT_EQ(Game().foundCounts, (std::map<std::string, int32_t>{{"coin", 1}}));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Key"}));

    ClickAll({{120, 120}});
    EXPECT_NE(pairs.selected, nullptr);
    ClickAll({At(kVase)});
    EXPECT_EQ(pairs.selected, nullptr) << "an unlisted object clears the selection";
}

TEST_F(FindVariantsTest, APairGameWithoutPairsFailsToStart)
{
    UseScene(GameKind::FindPairObject, {Screen({Object("coin", 500, 100), Object("vase", 700, 300)})},
             "coin#2|vase#1");
    CBaseGame* made = CreateGame(GameKind::FindPairObject);
    std::unique_ptr<CBaseGame> game(made);
    game->SetDescription(&Record());
    game->params = Record().game_params;
    ASSERT_TRUE(game->Load(Record()));
    EXPECT_FALSE(game->Init());
}

TEST_F(FindVariantsTest, TheMagnifierShowsTheSceneUnderItTwiceAsLarge)
{
    ASSERT_NO_FATAL_FAILURE(UseLensScene(GameKind::LupaFinding));
    ASSERT_NE(StartGame(), nullptr);
    EXPECT_EQ(dynamic_cast<CLupaFinding&>(Game()).scale, 2.0f);
    RunInSceneOrder(3, {MoveAt(1, 500, 400)});
    // The square 400..500 x 300..400 shows 450..500 x 350..400 at twice the size: the backdrop's edge at 460
    // comes out at 420, its band 350..360 at 300..320.
    EXPECT_TRUE(Near(PixelAt(410, 340), kRed));
    EXPECT_TRUE(Near(PixelAt(430, 340), kGreen)) << std::hex << PixelAt(430, 340);
    EXPECT_TRUE(Near(PixelAt(430, 310), kWhite)) << std::hex << PixelAt(430, 310);
    EXPECT_TRUE(Near(PixelAt(430, 355), kGreen)) << "the band is not where the scene has it";
    EXPECT_TRUE(Near(PixelAt(430, 420), kRed)) << "below the magnifier the scene is as it is";
    EXPECT_TRUE(Near(PixelAt(510, 355), kWhite));
}

TEST_F(FindVariantsTest, TheMagnifiedPictureIsCutToTheRoundLens)
{
    ASSERT_NO_FATAL_FAILURE(UseLensScene(GameKind::LupaFinding));
    ASSERT_NE(StartGame(), nullptr);
    RunInSceneOrder(3, {MoveAt(1, 500, 400)});
    // The lens is the circle in the square 400..500 x 300..400. Near its top-left corner the square would show
    // the backdrop's band (450..452 x 350..352 enlarged); outside the circle the scene stays as it is, red.
    EXPECT_TRUE(Near(PixelAt(403, 303), kRed)) << std::hex << PixelAt(403, 303);
    EXPECT_TRUE(Near(PixelAt(497, 303), kGreen)) << std::hex << PixelAt(497, 303);
    // Inside it the scene is enlarged as before: the band at 300..320 across the middle.
    EXPECT_TRUE(Near(PixelAt(450, 310), kWhite)) << std::hex << PixelAt(450, 310);
    EXPECT_TRUE(Near(PixelAt(450, 345), kGreen)) << std::hex << PixelAt(450, 345);
}

TEST_F(FindVariantsTest, AMagnifierWithoutAScaleKeepsTheDefault)
{
    UseScene(GameKind::LupaFinding, {Screen({Object("vase", 700, 300)})}, "vase#1", {"width:100", "height:100"});
    ASSERT_NE(StartGame(), nullptr);
    EXPECT_EQ(dynamic_cast<CLupaFinding&>(Game()).scale, CLupaFinding::kDefaultScale);
}

// The lens's target is as large as the screen and only a lens game draws into it: its storage goes with the
// game, and the next lens game draws into a fresh one.
TEST_F(FindVariantsTest, TheMagnifierAndTheGlassGiveBackTheirTargetsStorageWhenTheirGameEnds)
{
    const int64_t targetBytes = 1024 * 768 * 4 * 2;  // colour and depth
    for (const int kind : {GameKind::LupaFinding, GameKind::GlassFinding, GameKind::LupaFinding}) {
        SCOPED_TRACE(kind);
        const MemoryCount before = CountedMemory(MemoryOwner::Targets);
        ASSERT_NO_FATAL_FAILURE(UseLensScene(kind, {"glass:spt_glass"}));
        ASSERT_NE(StartGame(), nullptr);
        RunInSceneOrder(3, {MoveAt(1, 500, 400)});
        EXPECT_EQ(CountedMemory(MemoryOwner::Targets).bytes, before.bytes + targetBytes) << "the lens drew into it";
        EndGame();
        EXPECT_EQ(CountedMemory(MemoryOwner::Targets).bytes, before.bytes) << "the game's end gave it back";
        EXPECT_EQ(CountedMemory(MemoryOwner::Targets).objects, before.objects);
        const RenderTargetDesc* desc = RenderTargetList::Find(LensView::kTargetName);
        ASSERT_NE(desc, nullptr);
        EXPECT_NE(desc->target, 0u) << "the record keeps a target for the next game";
        EXPECT_NE(desc->sprite, nullptr);
    }
}

TEST_F(FindVariantsTest, ObjectsOfTheHiddenLayerShowOnlyInsideTheGlass)
{
    UseWorldScene();
    UseScene(GameKind::GlassFinding, {Screen({Object("vase", 700, 300, "<hide_type>1</hide_type>")})}, "vase#1",
             {"width:120", "height:120", "glass:spt_glass"});
    ASSERT_NE(StartGame(), nullptr);
    EXPECT_NE(dynamic_cast<CGlassFinding&>(Game()).glass, nullptr);
    RunInSceneOrder(3, {MoveAt(1, 100, 100)});
    EXPECT_TRUE(Near(PixelAt(720, 330), 0xFF000000)) << "outside the glass the vase is not drawn";
    RunInSceneOrder(3, {MoveAt(1, 700, 320)});
    EXPECT_TRUE(Near(PixelAt(720, 330), kBlue)) << std::hex << PixelAt(720, 330);
    EXPECT_FALSE(World().glassView) << "the world's glass view is on only while the target is drawn";
}
