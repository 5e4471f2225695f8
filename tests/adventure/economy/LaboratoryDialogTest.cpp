// The laboratory on the current profile through the real engine, headless: what the strip offers (prices,
// what an invention needs first, what is owned), the buy button and the price text, an ordinary invention
// flying to its place and standing there with its particles, artefacts bought again and again into the
// inventory, and what is saved.
#include "CInventory.h"
#include "CLaboratoryDialog.h"
#include "CMultiElement.h"
#include "CText.h"
#include "EconomyTestUtil.h"
#include "GuiManager.h"
#include "MainResources.h"
#include "ParticleSystem.h"
#include "ProfilePurchase.h"
#include "SpriteEffect.h"
#include "hgeResourceManager.h"

namespace {

// The same value LoadLaboratory gives each invention's picture; if one changes, the other must
// follow.
constexpr DWORD kInventionColour = 0xFF2080D0;

class LaboratoryDialog : public EconomyTest {
protected:
    // The lamp stands at (300, 200), the telescope needs it and stands at (500, 200); the potion is an artefact.
    CLaboratoryDialog* OpenLaboratory()
    {
        // The order fixes the indices used by the tests: lamp 0, telescope 1, potion 2. Only the
        // lamp has constant particles.
        CLaboratoryDialog* lab = LoadLaboratory({{"lamp", 50, {}, false, 300, 200, "par_sparkle"},
                                                 {"telescope", 80, {"lamp"}, false, 500, 200},
                                                 {"potion", 30, {}, true, 700, 200}});
        if (!lab) return nullptr;
        lab->Open();
        // Gives the opening time to finish before a test clicks or reads the screen.
        Run(45);
        return lab;
    }
    CMultiElement* Strip(CLaboratoryDialog* lab) { return dynamic_cast<CMultiElement*>(lab->GetChild("shoping")); }
    // The names in strip order. Their places differ from the invention indices whenever an
    // invention is left out.
    std::vector<std::string> Offered(CLaboratoryDialog* lab)
    {
        std::vector<std::string> names;
        for (const StripItem& item : Strip(lab)->GetItems()) names.push_back(item.name);
        return names;
    }
    // Makes the named invention the strip's current one.
    void Show(CLaboratoryDialog* lab, const std::string& name)
    {
        const std::vector<std::string> offered = Offered(lab);
        auto it = std::find(offered.begin(), offered.end(), name);
        ASSERT_NE(it, offered.end()) << name;
        // This is a place in the strip, not an invention index: with the telescope left out, the
        // potion is at place 1 but remains invention 2. The frame run afterwards lets the dialog
        // take up the new choice. If the name is not on offer, the ASSERT ends only this helper.
        Strip(lab)->SetCurrentItem(static_cast<int>(it - offered.begin()));
        Run(1);
    }
    CText* Label(CLaboratoryDialog* lab, const char* name) { return dynamic_cast<CText*>(lab->GetChild(name)); }
    // The screen is stored row by row, so a pixel is at y * width + x.
    DWORD Pixel(int x, int y) { return LastScreen().at(static_cast<size_t>(y) * kGuiScreenWidth + x); }
};

}  // namespace

// Follows the lamp from offer to purchase, flight, standing picture and saved progress, then into
// a newly loaded laboratory.
TEST_F(LaboratoryDialog, AnInventionIsOfferedOnceWhatItNeedsIsOwnedAndNoMoreOnceBought)
{
    Profile().progress.money = 200;
    CLaboratoryDialog* lab = OpenLaboratory();
    ASSERT_NE(lab, nullptr);
    ASSERT_EQ(lab->GetInventions().size(), 3u);
    EXPECT_EQ(Offered(lab), (std::vector<std::string>{"lamp", "potion"})) << "the telescope needs the lamp";

    Show(lab, "lamp");
    // The buy button at (400..500, 600..640).
    Run(6, {MoveAt(1, 450, 620), PressAt(2), ReleaseAt(4)});
    EXPECT_EQ(Profile().progress.money, 150);
    EXPECT_EQ(OwnedCount(Profile().progress, "lamp"), 1);
    EXPECT_EQ(Offered(lab), (std::vector<std::string>{"telescope", "potion"})) << "its successor shows at once";
    // A reference into the dialog's own list, so the later checks see its current state; it must
    // not be used once the layout is unloaded.
    const TLabDesc& lamp = lab->GetInventions()[0];
    EXPECT_TRUE(lamp.bought);
    EXPECT_TRUE(lamp.being_bought);
    ASSERT_NE(lab->GetEffect(0), nullptr);
    ASSERT_NE(lamp.const_particles[0].system, nullptr);
    // An age of -2 is how the particle system marks itself as stopped.
    EXPECT_NE(lamp.const_particles[0].system->GetAge(), -2.0f) << "its particles run while it flies";

    // The flight pulses two seconds at its place, then the lamp stands there.
    Run(180);
    EXPECT_FALSE(lamp.being_bought);
    // The lamp's centre, (300 + 25, 200 + 20); the telescope's is 200 further right.
    EXPECT_TRUE(SameColour(Pixel(325, 220), kInventionColour));
    EXPECT_FALSE(SameColour(Pixel(525, 220), kInventionColour)) << "the telescope is not bought";

    const ProfileProgress saved = SavedProgress();
    EXPECT_EQ(saved.money, 150);
    EXPECT_EQ(OwnedCount(saved, "lamp"), 1);

    // A new laboratory (the next scene) finds the lamp bought and draws it without a flight.
    GuiManager::UnloadCurrentLayout();
    // The documents and the dialog are made anew, so the lamp can be known as bought only from the
    // profile.
    lab = OpenLaboratory();
    ASSERT_NE(lab, nullptr);
    EXPECT_EQ(Offered(lab), (std::vector<std::string>{"telescope", "potion"}));
    EXPECT_TRUE(lab->GetInventions()[0].bought);
    EXPECT_TRUE(SameColour(Pixel(325, 220), kInventionColour));
}

// Three purchases at 30 each take the money from 100 to 10, and every one is checked in the
// profile, the strip, the inventory and the saved file.
TEST_F(LaboratoryDialog, AnArtefactStaysOnOfferAndEachPurchaseLandsInTheInventory)
{
    Profile().progress.money = 100;
    CLaboratoryDialog* lab = OpenLaboratory();
    ASSERT_NE(lab, nullptr);
    auto* inventory = dynamic_cast<CInventory*>(FindGuiControl(kLayoutHiding, "inventory"));
    ASSERT_NE(inventory, nullptr);
    for (int bought = 1; bought <= 3; ++bought) {
        SCOPED_TRACE(bought);
        Show(lab, "potion");
        // The selection is an invention index, so it is 2 although the potion is second in the
        // strip.
        ASSERT_EQ(lab->GetSelected(), 2);
        lab->Purchase();
        EXPECT_EQ(Profile().progress.money, 100 - 30 * bought);
        EXPECT_EQ(OwnedCount(Profile().progress, "potion"), bought);
        EXPECT_EQ(Profile().progress.GetLocationRecord(0).inventory.at("potion"), bought);
        EXPECT_EQ(Offered(lab), (std::vector<std::string>{"lamp", "potion"}));
        EXPECT_FALSE(lab->GetInventions()[2].bought) << "an artefact is never drawn in the picture";
        ASSERT_EQ(inventory->GetItemCount(), 1);
        // Repeated purchases stack in one inventory item: no caption for a single potion, then
        // "x2" and "x3".
        EXPECT_EQ(inventory->GetItems()[0].segments[0].caption, bought > 1 ? "x" + std::to_string(bought) : "");
        EXPECT_EQ(SavedProgress().GetLocationRecord(0).inventory.at("potion"), bought);
    }
    // The money (10) covers no fourth.
    Show(lab, "potion");
    // The potion is still shown in the strip, but an invention that cannot be paid for counts as
    // not selected.
    EXPECT_EQ(lab->GetSelected(), -1);
}

// Checks both sides of the limit for the lamp's price of 50: money of exactly 50 is enough, 49 is
// not.
TEST_F(LaboratoryDialog, TheButtonAndThePriceFollowWhetherTheMoneyCoversIt)
{
    Profile().progress.money = 50;
    SaveProgress();
    CLaboratoryDialog* lab = OpenLaboratory();
    ASSERT_NE(lab, nullptr);
    Show(lab, "lamp");
    EXPECT_EQ(Label(lab, "money_text")->GetText(), "50");
    EXPECT_EQ(Label(lab, "money_need_text")->GetText(), "50");
    EXPECT_EQ(lab->GetSelected(), 0);
    EXPECT_TRUE(lab->GetChild("button_buy")->IsEnabled()) << "exactly the price";
    EXPECT_EQ(Label(lab, "money_need_text")->GetActiveFont(), MainResources->GetFont("fnt_main"));

    Profile().progress.money = 49;
    // Saved first so that the file already agrees with the money in memory; the bytes taken next
    // are then a fair measure of whether the refused purchase altered it.
    SaveProgress();
    const std::string bytes = ProgressBytes();
    Run(1);
    EXPECT_EQ(lab->GetSelected(), -1);
    EXPECT_FALSE(lab->GetChild("button_buy")->IsEnabled());
    EXPECT_EQ(Label(lab, "money_need_text")->GetActiveFont(), MainResources->GetFont("fnt_second"));
    // Called directly, since the disabled button would not show whether Purchase itself refuses.
    lab->Purchase();
    EXPECT_EQ(Profile().progress.money, 49);
    EXPECT_TRUE(Profile().progress.owned_items.empty());
    EXPECT_EQ(ProgressBytes(), bytes);
}

TEST_F(LaboratoryDialog, TheStripKeepsItsPlaceWithinTheItemsLeft)
{
    Profile().progress.money = 500;
    // The lamp counts as owned before the dialog opens, so the telescope is on offer from the
    // start.
    Profile().progress.owned_items = {{"lamp", 1}};
    CLaboratoryDialog* lab = OpenLaboratory();
    ASSERT_NE(lab, nullptr);
    ASSERT_EQ(Offered(lab), (std::vector<std::string>{"telescope", "potion"}));
    Show(lab, "potion");
    lab->Purchase();
    EXPECT_EQ(Strip(lab)->GetCurrent(), 1) << "an artefact stays, and so does the place";
    Show(lab, "telescope");
    lab->RefreshStrip();
    EXPECT_EQ(Strip(lab)->GetCurrent(), 0);
    // Buying the telescope takes it out of the strip, which leaves the potion as the only item.
    lab->Purchase();
    EXPECT_EQ(Offered(lab), (std::vector<std::string>{"potion"}));
    // With one item left, place 0 is the only valid one; 1 lies just past the end, and the refresh
    // has to bring it back.
    Strip(lab)->SetCurrentItem(1);
    lab->RefreshStrip();
    EXPECT_EQ(Strip(lab)->GetCurrent(), 0) << "clamped to the last item";
}
