// The achievements dialog on a real profile in a user data folder of the test's own and a catalogue in memory,
// driven through the real engine, headless: what it lists, the tool tip under the pointer and the close
// through black.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "AchievementList.h"
#include "AdventureDialogs.h"
#include "CAchievementsDialog.h"
#include "CText.h"
#include "CToolTip.h"
#include "GameParamsFormat.h"
#include "GuiEventRegistry.h"
#include "GuiManager.h"
#include "GuiTestUtil.h"
#include "TestUserData.h"
#include "ModalDialogStack.h"
#include "ProfileManager.h"
#include "ShellState.h"
#include "UserDataFolder.h"

namespace fs = std::filesystem;

namespace {

// Reads the bytes unchanged, which a picture needs. A file that cannot be opened gives an empty
// string and no error here.
std::string SampleFile(const std::string& path)
{
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/sample-data/" + path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each test saves earned names to a progress file, opens the dialog, which reads them back, and
// then looks at the list, the tool tip or the way it closes. All places are screen coordinates.
class AchievementsDialog : public GuiMemoryTest {
protected:
    // Places of the catalogue: silver and gold overlap; bronze is never earned.
    static constexpr float kGoldX = 300, kGoldY = 250, kSilverX = 330, kSilverY = 250, kRadius = 30;
    // Well away from the other two, so a pointer here can be within the radius of bronze alone.
    static constexpr float kBronzeX = 600, kBronzeY = 400;
    // Near the middle of the OK button: the dialog's corner at (112, 84), the button's offset
    // (370, 530) and half of its size, 60 by 30.
    static constexpr float kOkX = 512, kOkY = 630;

    void SetUp() override
    {
        GuiMemoryTest::SetUp();
        UseSampleServices();
        vfs_.Add("Data/Textures/black.png", SampleFile("Data/Textures/black.png"));
        // Has to come before the layout is loaded, since the layout asks for its dialog by class
        // name.
        RegisterAdventureDialogs();
        // The folder is made before the profile manager starts, so that the profiles are kept in
        // the test's own place.
        ASSERT_TRUE(userData_.Make("achievements_dialog"));
        ProfileManager::Startup();

        AddSprite("spt_panel", 800, 600, 0xFF203048);
        AddSprite("spt_button", 60, 30, 0xFF2080FF);
        AddSprite("spt_tip", 220, 16, 0xFF706050);
        AddSprite("spt_gold", 40, 40, 0xFFFFC800);
        AddSprite("spt_silver", 40, 40, 0xFFC8C8D8);
        AddSprite("spt_bronze", 40, 40, 0xFFB06020);
        // Builds the sprite name from the achievement's name, so each entry needs a sprite called
        // spt_ and that name among those added above.
        auto entry = [](const char* name, float x, float y, const char* title) {
            return std::string("<achievement><name>") + name + "</name><sprite>spt_" + name +
                   "</sprite><position><x>" + std::to_string(x) + "</x><y>" + std::to_string(y) +
                   "</y></position><radius>" + std::to_string(kRadius) + "</radius><desc_name>" + title +
                   "</desc_name><desc>The " + name + " one.</desc></achievement>";
        };
        // Silver stands before gold here on purpose of the order tests: the profile's sorted set
        // puts gold first, so a list in catalogue order would be noticed.
        vfs_.Add(AchievementList::kPath,
                 "<Achievements><Resources>Data/Test/gui.res</Resources>" + entry("silver", kSilverX, kSilverY, "Silver") +
                     entry("gold", kGoldX, kGoldY, "Gold") + entry("bronze", kBronzeX, kBronzeY, "Bronze") +
                     "</Achievements>");
        ASSERT_TRUE(AchievementList::Instance().Load());

        std::string tip;
        // Three strips of the same size, told apart by their names, make up the background of the
        // tip.
        for (const char* name : {"up", "middle", "down"})
            tip += Ctrl(std::string("<type>BackGround</type><name>") + name +
                        "</name><width>220</width><height>16</height><sprites><spt>spt_tip</spt></sprites>");
        tip += Ctrl("<type>Text</type><name>title_text</name><pos x=\"10\" y=\"0\"/><width>200</width>"
                    "<height>20</height><font_name>fnt_main</font_name>") +
               Ctrl("<type>RichText</type><name>desc_text</name><pos x=\"10\" y=\"24\"/><width>200</width>"
                    "<height>200</height><font_name>fnt_main</font_name>");
        vfs_.Add("Data/Test/tip.xml", LayoutFile(tip));
        // The button's id of 1 is the ok_id given to the dialog in the main layout, which is how a
        // click on it comes to mean OK.
        vfs_.Add("Data/Test/achievements.xml",
                 LayoutFile(Ctrl("<type>BackGround</type><name>panel</name><width>800</width><height>600</height>"
                                 "<sprites><spt>spt_panel</spt></sprites>") +
                            Ctrl("<type>Button</type><name>ok</name><id>1</id><pos x=\"370\" y=\"530\"/><width>60</width>"
                                 "<height>30</height><subtype>box</subtype><sprites><spt>spt_button</spt></sprites>") +
                            Ctrl("<class_name>CToolTip</class_name><type>Dialog</type><name>tool_tip</name>"
                                 "<width>220</width><height>100</height><visible>0</visible><enable>0</enable>"
                                 "<ext_path>Data/Test/tip.xml</ext_path>")));
        // The dialog starts hidden and disabled, and takes its content from the document named in
        // ext_path. That document names the tip's in turn, so both are served before the layout is
        // loaded.
        vfs_.Add(GuiLayoutFile(kLayoutMainMenu),
                 LayoutFile(Ctrl("<class_name>CAchievementsDialog</class_name><type>Dialog</type>"
                                 "<name>achievements_dialog</name><pos x=\"112\" y=\"84\"/><width>800</width>"
                                 "<height>600</height><visible>0</visible><enable>0</enable><ok_id>1</ok_id>"
                                 "<ext_path>Data/Test/achievements.xml</ext_path>")));
        ASSERT_TRUE(LoadGuiLayout(kLayoutMainMenu));
        dialog_ = dynamic_cast<CAchievementsDialog*>(FindGuiControl(kLayoutMainMenu, "achievements_dialog"));
        ASSERT_NE(dialog_, nullptr) << "made by its class name";
        ASSERT_NE(dialog_->GetToolTip(), nullptr);
    }
    void TearDown() override
    {
        // The layout goes before the catalogue, because the dialog in it holds a list of pointers
        // to achievement records.
        GuiManager::UnloadCurrentLayout();
        AchievementList::Instance().Release();
        userData_.Release();
        GuiMemoryTest::TearDown();
    }

    // Saves the names as the current profile's earned achievements and empties them in memory, so that what
    // the dialog shows comes from the progress file.
    static void Earn(std::initializer_list<const char*> names)
    {
        // The assertions in this helper end the helper alone; the calling test runs on, though it
        // is marked as failed.
        PlayerProfile* profile = ProfileManager::GetCurrentProfile();
        ASSERT_NE(profile, nullptr);
        for (const char* name : names) profile->progress.earned_achievements.insert(name);
        ASSERT_TRUE(profile->SerializeProgress(false));
        // Comes after the save, so the file keeps the names while memory has none.
        profile->progress = ProfileProgress();
    }
    void OpenDialog()
    {
        dialog_->Open();
        // The pointer is parked near the lower right corner of the screen, outside the dialog,
        // which ends at (912, 684), so no achievement is under it while the dialog opens.
        RunGuiFrames(30, {MoveAt(1, 1020, 760)});
        ASSERT_EQ(GetTopModalDialog(), dialog_);
    }
    static std::vector<std::string> Names(const std::vector<const AchievementRecord*>& records)
    {
        std::vector<std::string> names;
        // A null record becomes a visible "(null)" in the comparison and does not crash the test.
        for (const AchievementRecord* r : records) names.push_back(r ? r->name : "(null)");
        return names;
    }
    // Relies on the tip layout of the set-up, where title_text is a text control; neither the
    // lookup nor the cast is checked.
    std::string TipTitle() const { return dynamic_cast<CText*>(dialog_->GetToolTip()->GetChild("title_text"))->GetText(); }

    TestUserData userData_;
    CAchievementsDialog* dialog_ = nullptr;
};

}  // namespace

TEST_F(AchievementsDialog, OpeningListsTheSavedEarnedAchievementsInTheProfilesOrder)
{
    Earn({"silver", "gold", "ghost"});
    OpenDialog();
    // The set's order, not the catalogue's; "ghost" is not in the catalogue and "bronze" was never earned.
    EXPECT_EQ(Names(dialog_->GetShown()), (std::vector<std::string>{"gold", "silver"}));
    // All three names are back although memory was emptied, and "ghost" stays in the profile even
    // though the dialog does not list it.
    EXPECT_EQ(ProfileManager::GetCurrentProfile()->progress.earned_achievements.size(), 3u) << "read at the open";

    // Earned since: the list is built again at the next open.
    dialog_->CXDialog::Close(true);
    // The close just before names the base class, which skips the dialog's own way of closing
    // through black, so it is shut without running frames.
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    profile->progress.earned_achievements.insert("bronze");
    // The dialog reads the file when it opens, so a name that is merely in memory would not be
    // enough.
    ASSERT_TRUE(profile->SerializeProgress(false));
    OpenDialog();
    EXPECT_EQ(Names(dialog_->GetShown()), (std::vector<std::string>{"bronze", "gold", "silver"}));

    // Without a current profile nothing is listed.
    dialog_->CXDialog::Close(true);
    // Leaves the manager without a current profile, after the dialog has been closed; opening it
    // then has to work and show an empty list.
    ProfileManager::ResetForTesting();
    OpenDialog();
    EXPECT_TRUE(dialog_->GetShown().empty());
}

// Gold and silver are 30 apart with a radius of 30 each. (315, 250) is 15 from both and goes to
// gold, first in the list; (355, 250) is 25 from silver but 55 from gold. (300, 280) is exactly 30
// from gold and counts, while (299, 280) is about 30.02 away and does not.
TEST_F(AchievementsDialog, ThePointerFindsTheFirstListedAchievementWithinItsRadius)
{
    Earn({"silver", "gold"});
    OpenDialog();
    const struct {
        float x, y;
        const char* found;  // null: none
    } cases[] = {
        {kGoldX, kGoldY, "gold"},
        {kGoldX + 15, kGoldY, "gold"},                // within both: gold comes first in the list
        {kSilverX + 25, kSilverY, "silver"},
        {kGoldX, kGoldY + kRadius, "gold"},           // on the circle
        {kGoldX - 1, kGoldY + kRadius, nullptr},      // just outside
        {kBronzeX, kBronzeY, nullptr},                // not earned
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // Asked directly, without moving the pointer or running frames, so the result depends on
        // the list alone.
        const AchievementRecord* record = dialog_->AchievementAt(c.x, c.y);
        EXPECT_EQ(record ? record->name : std::string("(none)"), c.found ? c.found : "(none)");
    }
}

TEST_F(AchievementsDialog, TheToolTipShowsTheAchievementUnderThePointerBesideIt)
{
    Earn({"silver", "gold"});
    OpenDialog();
    CToolTip* tip = dialog_->GetToolTip();
    EXPECT_FALSE(tip->IsVisible());

    RunGuiFrames(3, {MoveAt(1, kGoldX + 15, kGoldY + 5)});
    ASSERT_TRUE(tip->IsVisible());
    EXPECT_EQ(TipTitle(), "Gold");
    // The tip is placed from the pointer at (315, 255) and not from the centre of the achievement.
    EXPECT_FLOAT_EQ(tip->GetX(), kGoldX + 15 + CAchievementsDialog::kToolTipOffset);
    EXPECT_FLOAT_EQ(tip->GetY(), kGoldY + 5 + CAchievementsDialog::kToolTipOffset);
    EXPECT_EQ(GetTopModalDialog(), dialog_) << "the tip never enters the stack";

    // Moves straight from one achievement to the other, so the tip has to change its title while
    // it is already up.
    RunGuiFrames(3, {MoveAt(1, kSilverX + 25, kSilverY)});
    EXPECT_EQ(TipTitle(), "Silver");
    // Compares the dialog's own rectangle while silver is the achievement under the pointer.
    ExpectRegionMatchesReference(LastScreen(), 112, 84, 800, 600, "achievements_dialog.png");

    // The tip is still up from silver, so this shows that it is taken away again and not merely
    // that it fails to appear.
    RunGuiFrames(3, {MoveAt(1, kBronzeX, kBronzeY)});
    EXPECT_FALSE(tip->IsVisible()) << "bronze is drawn nowhere and has no tip";
}

TEST_F(AchievementsDialog, WithNothingEarnedTheToolTipNeverShows)
{
    // No names were saved before this, so the profile is as the start of the manager left it.
    OpenDialog();
    EXPECT_TRUE(dialog_->GetShown().empty());
    // Visits the places of all three catalogue entries; being in the catalogue is not enough for a
    // tip.
    for (auto [x, y] : {std::pair{kGoldX, kGoldY}, {kSilverX, kSilverY}, {kBronzeX, kBronzeY}}) {
        RunGuiFrames(3, {MoveAt(1, x, y)});
        EXPECT_FALSE(dialog_->GetToolTip()->IsVisible());
    }
}

TEST_F(AchievementsDialog, OkCoversTheScreenAndClosesWithOkOnceItIsBlack)
{
    Earn({"gold"});
    EventCounter events;
    // Watched from before the opening, so the counts cover the dialog's whole life in this test.
    events.Watch(dialog_, {kGuiDialogOk, kGuiDialogCancel});
    OpenDialog();
    // Five frames are enough for the click to land but not for the black to become full, so the
    // dialog is caught midway.
    RunGuiFrames(5, ClickAt(1, kOkX, kOkY));
    EXPECT_EQ(dialog_->CBlackBlender::GetState(), CBlackBlender::kCovering);
    EXPECT_TRUE(dialog_->IsVisible()) << "still shown while the black rises";
    EXPECT_EQ(events[kGuiDialogOk], 0);

    int closedAt = 0;
    // The callback looks at the dialog in each frame and keeps the first one in which it is
    // hidden; zero stands for not closed yet.
    RunGuiFrames(80, {}, [&](int frame) {
        if (!closedAt && !dialog_->IsVisible()) closedAt = frame;
    });
    ASSERT_NE(closedAt, 0);
    // Read after the whole run, so the black is still nearly full some time after the dialog has
    // gone.
    EXPECT_GT(dialog_->CBlackBlender::GetAlpha(), 240.0f) << "closed at black";
    EXPECT_EQ(events[kGuiDialogOk], 1);
    EXPECT_EQ(events[kGuiDialogCancel], 0);
    EXPECT_EQ(GetTopModalDialog(), nullptr);
    EXPECT_FALSE(dialog_->IsVisible());

    // A cancel asked of it closes the same way, with OK.
    OpenDialog();
    // Goes through the dialog's own close, unlike the calls that name the base class. The counters
    // run on from the first closing, so OK reaches 2 and cancel stays at 0.
    dialog_->Close(false);
    RunGuiFrames(80, {});
    EXPECT_EQ(events[kGuiDialogOk], 2);
    EXPECT_EQ(events[kGuiDialogCancel], 0);
}
