// The inventory strip over a current profile and the hidden-object world's descriptions, on the real engine,
// headless.
#include "AnimationManager.h"
#include "CInventory.h"
#include "CText.h"
#include "GuiManager.h"
#include "PlayerBlockIndex.h"
#include "ProfileManager.h"
#include "StripTestUtil.h"
#include "TranslationTable.h"

namespace {

constexpr DWORD kRed = 0xFFFF0000;
constexpr DWORD kGreen = 0xFF00FF00;
constexpr DWORD kBlue = 0xFF0000FF;
constexpr DWORD kHalfBlue = 0xFF000080;

// Runs an inventory against a profile that the tests edit directly. A test writes objects into a
// block's record through Held, tells the inventory with Rebuild, AddObject or UpdateObject, and
// compares the slots as text through Slots. The current profile, the active block and the
// translations are global, so SetUp sets them and TearDown resets them around the base class's own
// work.
class Inventories : public StripTest {
protected:
    void SetUp() override
    {
        StripTest::SetUp();
        AddSprite("icon_key", 30, 30, kRed);
        AddSprite("icon_star", 30, 30, kGreen);
        // Larger than the part icons, so the composite's picture still shows around them when it
        // is drawn behind.
        AddSprite("icon_whole", 36, 36, kBlue);
        AddSprite("icon_a", 14, 14, 0xFFFFFF00);
        AddSprite("icon_b", 14, 10, 0xFF00FFFF);
        AddSprite("icon_c", 14, 14, 0xFFFF00FF);
        AddIconDescription("key", "icon_key");
        AddIconDescription("star", "icon_star");
        AddIconDescription("whole", "icon_whole", {"a", "b", "c"});
        // The last argument names the general object: each part points to "whole", whose own
        // description lists the same three parts. Both directions are set up here.
        for (const char* part : {"a", "b", "c"}) AddIconDescription(part, std::string("icon_") + part, {}, "whole");
        // A take-away object's description names its own type as the general object it flies in as.
        AddIconDescription("torch", "icon_key", {}, "torch");
        SwitchToTestLocation();
        // The names must match the open_anim and close_anim keys that Load writes.
        DeclareAnimations({"inv_open", "inv_close"}, 4, 8);
        // The title is the key of the text shown while the inventory is empty, so Shown then
        // returns "Nothing yet".
        vfs_.Add("Data/Test/Translate.xml",
                 "<Translates><Word><title>inventory_text_empty</title><value>Nothing yet</value></Word></Translates>");
        TranslationTable::Load("Data/Test/Translate.xml");
        // The manager gets the address of the fixture's member, so later edits through Held are
        // seen without setting the profile again.
        ProfileManager::SetCurrentProfileForTesting(&profile_);
        CurrentPlayerIndex = 0;
    }
    // Takes the profile's address back before the fixture and its profile_ are destroyed;
    // otherwise the manager would keep a dangling pointer into the next test.
    void TearDown() override
    {
        ProfileManager::SetCurrentProfileForTesting(nullptr);
        CurrentPlayerIndex = 0;
        TranslationTable::Clear();
        StripTest::TearDown();
    }

    // Returns null if the strip does not load as a CInventory, so callers assert on the result
    // before using it.
    CInventory* Load()
    {
        auto* inventory = dynamic_cast<CInventory*>(
            LoadStrip(DefaultKeys() + "<open_anim>inv_open</open_anim><close_anim>inv_close</close_anim>"
                                      "<close_spt>spt_star</close_spt><delta_x_anim>-40</delta_x_anim>"
                                      "<delta_y_anim>10</delta_y_anim>",
                      "CInventory", true));
        if (inventory)
            // The test animations loop; the inventory waits for its animations to end.
            for (AnimationHandle h : {inventory->GetOpenAnimation(), inventory->GetCloseAnimation()})
                AnimationManager::SetAnimationLoop(h, false);
        return inventory;
    }
    // Gives the record itself, not a copy. Editing it does not notify the inventory; a test has to
    // call one of the inventory's own methods afterwards.
    std::map<std::string, int32_t>& Held(int32_t block = 0)
    {
        return profile_.progress.GetLocationRecord(block).inventory;
    }
    // Writes each slot as its name, "@" and the group if it has one, then one bracket per segment
    // with the caption inside. Three keys give "key:[x3]", a single star "star:[]", and the parts
    // a and b in one slot "a@whole:[][]".
    static std::vector<std::string> Slots(const CMultiElement* strip)
    {
        std::vector<std::string> slots;
        for (const StripItem& item : strip->GetItems()) {
            std::string slot = item.name + (item.groupName.empty() ? "" : "@" + item.groupName) + ":";
            for (const StripSegment& s : item.segments) slot += "[" + s.caption + "]";
            slots.push_back(slot);
        }
        return slots;
    }
    // A missing text gives a marker string, so a comparison fails readably instead of
    // dereferencing null.
    static std::string Shown(const CInventory* inventory)
    {
        auto* text = dynamic_cast<CText*>(inventory->GetDescriptionText());
        return text ? text->GetText() : "<no text>";
    }

    PlayerProfile profile_;
};

using Slotted = std::vector<std::string>;

TEST_F(Inventories, RebuildShowsTheActiveBlocksObjectsInOrderWithTheirCounts)
{
    CInventory* inventory = Load();
    ASSERT_NE(inventory, nullptr);
    Held(0) = {{"star", 1}, {"key", 3}, {"ghost", 2}};  // "ghost" has no description
    Held(1) = {{"a", 1}};
    inventory->Rebuild();
    EXPECT_EQ(Slots(inventory), (Slotted{"key:[x3]", "star:[]"}));
    EXPECT_EQ(inventory->GetItems()[0].description, "the key");
    EXPECT_EQ(inventory->GetItems()[0].segments[0].sprite, World().GetSprite("icon_key"));
    // The order is that of the map's keys, and a rebuild leaves the last item added as the
    // remembered one.
    EXPECT_EQ(inventory->GetRememberedName(), "star");

    // The active block decides which record is read: block 1 holds only "a", so the key and the
    // star of block 0 disappear.
    CurrentPlayerIndex = 1;
    inventory->Rebuild();
    EXPECT_EQ(Slots(inventory), (Slotted{"a@whole:[]"}));

    // Without a current profile there is nothing to show.
    ProfileManager::SetCurrentProfileForTesting(nullptr);
    inventory->Rebuild();
    EXPECT_EQ(inventory->GetItemCount(), 0);
}

// If the torch were taken for a part of a composite, its slot would read "torch@torch:[]".
TEST_F(Inventories, AnObjectNamingItselfAsItsGeneralObjectIsAnItemOfItsOwn)
{
    CInventory* inventory = Load();
    ASSERT_NE(inventory, nullptr);
    Held(0) = {{"torch", 1}};
    inventory->Rebuild();
    EXPECT_EQ(Slots(inventory), (Slotted{"torch:[]"}));
}

TEST_F(Inventories, PartsShareTheCompositesSlotUntilTheLastPartReplacesItByTheComposite)
{
    CInventory* inventory = Load();
    ASSERT_NE(inventory, nullptr);
    Held() = {{"key", 1}, {"a", 1}, {"b", 1}};
    inventory->Rebuild();
    EXPECT_EQ(Slots(inventory), (Slotted{"a@whole:[][]", "key:[]"}));
    EXPECT_EQ(inventory->GetItems()[0].background.sprite, World().GetSprite("icon_whole"));

    // While the parts' slot is current, the composite's icon shows half transparent behind the parts.
    inventory->SetCurrentItem(0);
    inventory->SetState(CInventory::kStateOpen);
    Run(2);
    const std::vector<DWORD> screen = LastScreen();
    // This point lies inside the 36 x 36 composite icon but clear of the parts: blue at half alpha
    // over black gives 0x80. The next point lies on part a, which is drawn opaque.
    EXPECT_TRUE(SameColour(ScreenPixel(screen, kSlotX + 30, kSlotY + 30), kHalfBlue));
    EXPECT_TRUE(SameColour(ScreenPixel(screen, kSlotX + 2, kSlotY + 12), 0xFFFFFF00));

    // The profile is changed first and the inventory told second. With "c" the set a, b, c is
    // complete, so the shared slot goes and "whole" is added after the key.
    Held()["c"] = 1;
    inventory->AddObject("c", 1, -1);
    EXPECT_EQ(Slots(inventory), (Slotted{"key:[]", "whole:[]"}));
    EXPECT_EQ(inventory->GetItems()[1].segments[0].sprite, World().GetSprite("icon_whole"));
    // The test never wrote this entry, so AddObject made it; at() would throw if it were absent.
    // Its count is 0, yet the composite is shown, without a caption.
    EXPECT_EQ(Held().at("whole"), 0);
    EXPECT_EQ(inventory->GetCurrentItemName(), "whole");

    // The composite stays one slot when the inventory is rebuilt, and when its parts arrive all at once.
    inventory->Rebuild();
    EXPECT_EQ(Slots(inventory), (Slotted{"key:[]", "whole:[]"}));
    // No "whole" entry this time: the rebuild derives the composite from its parts alone, and the
    // second "c" adds neither a slot nor a caption.
    Held() = {{"a", 1}, {"b", 1}, {"c", 2}};
    inventory->Rebuild();
    EXPECT_EQ(Slots(inventory), (Slotted{"whole:[]"}));
}

TEST_F(Inventories, UpdateObjectReplacesTheItemInItsPlaceWithItsNewCount)
{
    CInventory* inventory = Load();
    ASSERT_NE(inventory, nullptr);
    Held() = {{"key", 1}, {"star", 1}};
    inventory->Rebuild();
    Held()["key"] = 2;
    inventory->UpdateObject("key", 1);  // the count comes from the profile
    EXPECT_EQ(Slots(inventory), (Slotted{"key:[x2]", "star:[]"}));
    // The rebuild had left the star current; the update makes the replaced key current.
    EXPECT_EQ(inventory->GetCurrent(), 0);
    // Neither call adds a slot: "ghost" has no description, and "a" has one but is not in the
    // strip.
    inventory->UpdateObject("ghost", 1);
    inventory->UpdateObject("a", 1);
    EXPECT_EQ(Slots(inventory), (Slotted{"key:[x2]", "star:[]"}));
}

TEST_F(Inventories, RebuildKeepSelectionKeepsTheCurrentObject)
{
    CInventory* inventory = Load();
    ASSERT_NE(inventory, nullptr);
    Held() = {{"key", 1}, {"star", 1}};
    inventory->Rebuild();
    inventory->SetCurrentItem(0);
    Held()["a"] = 1;
    // "a" sorts before the key and moves it from index 0 to 1, so the selection has to be kept by
    // name. A plain Rebuild would end on the star.
    inventory->RebuildKeepSelection();
    EXPECT_EQ(Slots(inventory), (Slotted{"a@whole:[]", "key:[]", "star:[]"}));
    EXPECT_EQ(inventory->GetCurrentItemName(), "key");
}

TEST_F(Inventories, OpensWhenObjectsArriveAndClosesWhenEmptied)
{
    CInventory* inventory = Load();
    ASSERT_NE(inventory, nullptr);
    ASSERT_NE(inventory->GetOpenAnimation(), kNoAnimation);
    EXPECT_EQ(inventory->GetState(), CInventory::kStateClosed);
    Run(3);
    EXPECT_EQ(inventory->GetState(), CInventory::kStateClosed);
    EXPECT_EQ(Shown(inventory), "Nothing yet");

    // Four frames at eight a second: the open animation ends after half a second.
    Held() = {{"key", 1}, {"star", 1}};
    inventory->Rebuild();
    std::vector<int> states;
    // One state per frame. The half second ends somewhere between the 21st frame, still opening,
    // and the 40th, already open.
    Run(40, {}, [&](int) { states.push_back(inventory->GetState()); });
    EXPECT_EQ(states.front(), CInventory::kStateOpening);
    EXPECT_EQ(states[20], CInventory::kStateOpening);
    EXPECT_EQ(states.back(), CInventory::kStateOpen);
    EXPECT_EQ(Shown(inventory), "the star");

    // Empties only the strip; the profile still holds the key and the star, which the Rebuild at
    // the end of this test brings back.
    inventory->RemoveAllItems();
    states.clear();
    Run(40, {}, [&](int) { states.push_back(inventory->GetState()); });
    EXPECT_EQ(states.front(), CInventory::kStateClosing);
    EXPECT_EQ(states.back(), CInventory::kStateClosed);
    EXPECT_EQ(Shown(inventory), "Nothing yet");

    // Opened for an arriving object, it waits for the object before it counts as open.
    inventory->SetState(CInventory::kStateOpeningForArrival);
    Run(40);
    EXPECT_EQ(inventory->GetState(), CInventory::kStateOpenForArrival);
    inventory->Rebuild();
    Run(1);
    EXPECT_EQ(inventory->GetState(), CInventory::kStateOpen);
}

// With no animation to wait for, three frames are enough to get from closed to open. The layout
// has no description text either, and the inventory must cope with that.
TEST_F(Inventories, WithoutAnimationsTheStatesMoveOnAtOnce)
{
    auto* inventory = dynamic_cast<CInventory*>(LoadStrip(DefaultKeys(), "CInventory"));
    ASSERT_NE(inventory, nullptr);
    Held() = {{"key", 1}};
    inventory->Rebuild();
    Run(3);
    EXPECT_EQ(inventory->GetState(), CInventory::kStateOpen);
    EXPECT_EQ(inventory->GetDescriptionText(), nullptr);
}

TEST_F(Inventories, OpenInventoryCapture)
{
    CInventory* inventory = Load();
    ASSERT_NE(inventory, nullptr);
    Held() = {{"key", 3}, {"star", 1}, {"a", 1}, {"b", 1}};
    inventory->Rebuild();
    // Slot 0 is the one shared by a and b, so the picture includes the composite's icon behind its
    // parts.
    inventory->SetCurrentItem(0);
    inventory->SetState(CInventory::kStateOpen);
    // The pointer is parked far from the strip so that hovering cannot change the captured
    // picture.
    Run(3, {MoveAt(1, 900, 700)});
    ExpectRegionMatchesReference(LastScreen(), 90, 90, 220, 100, "inventory_open.png");
}

}  // namespace
