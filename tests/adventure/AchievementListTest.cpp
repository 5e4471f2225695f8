// The achievement catalogue: read through the file-system module with its own resource set, found by name,
// awarded into the score accumulator only while the current profile has not earned it, and released.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "AchievementList.h"
#include "AdventureShell.h"
#include "GameParamsFormat.h"
#include "GuiTestUtil.h"
#include "ProfileManager.h"
#include "ScoreAccumulator.h"
#include "ShellServices.h"
#include "ShellState.h"
#include "UserDataFolder.h"
#include "hgeResourceManager.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kPath = "Data/Test/achievements.xml";

// What AddScore was asked, in order.
std::vector<std::pair<int, bool>> g_added;

// Takes the place of the real score function: it notes each request and returns the points
// unchanged, so the tests can compare exactly what was asked.
int RecordAddScore(int points, bool force)
{
    g_added.emplace_back(points, force);
    return points;
}

// Gives each test its own user data folder, a restarted profile manager and the recording score
// function. The catalogue is one shared instance, so TearDown releases it; otherwise its records
// would reach the next test.
class Achievements : public GuiMemoryTest {
protected:
    void SetUp() override
    {
        GuiMemoryTest::SetUp();
        AddSprite("spt_gold", 16, 16, 0xFFFFD000);
        AddSprite("spt_silver", 16, 16, 0xFFC0C0C0);
        // mkdtemp replaces the six X in place, so it needs a writable string, which afterwards
        // holds the folder's real name.
        std::string pattern = (fs::temp_directory_path() / "achievements_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // Set before Startup, so that the profiles are made in the test's folder and not among the
        // player's own.
        setenv(kUserDataVariable, root_.c_str(), 1);
        GameParams = TGameParams();
        GameParams.default_player_name = "Player";
        FreePlayMode = false;
        ProfileManager::ResetForTesting();
        ProfileManager::Startup();
        g_added.clear();
        InstallAddScore(RecordAddScore);
    }
    void TearDown() override
    {
        InstallAddScore(nullptr);
        // Released before the base fixture is torn down, as the catalogue was loaded from that
        // fixture's files.
        List().Release();
        ProfileManager::ResetForTesting();
        GameParams = TGameParams();
        unsetenv(kUserDataVariable);
        // With an error code remove_all reports a failure instead of throwing, so the base
        // TearDown still runs.
        std::error_code ec;
        fs::remove_all(root_, ec);
        GuiMemoryTest::TearDown();
    }

    static AchievementList& List() { return AchievementList::Instance(); }
    // A catalogue on the test's resource set around the given "achievement" elements.
    void Serve(const std::string& achievements, const std::string& path = kPath)
    {
        vfs_.Add(path, "<?xml version=\"1.0\"?><Achievements><Resources>Data/Test/gui.res</Resources><Back>spt_back</Back>" +
                           achievements + "</Achievements>");
    }
    // The texts enter the XML unescaped: a name with '&' or '<' would make the document malformed.
    static std::string Entry(const std::string& name, const std::string& sprite, int score)
    {
        return "<achievement><name>" + name + "</name><sprite>" + sprite + "</sprite><score>" + std::to_string(score) +
               "</score></achievement>";
    }

    std::string root_;
};

}  // namespace

// The four elements are a full record, one with broken numbers and half places, one without a
// name, and a second "gold". The expected count of 4 shows that none of them is dropped.
TEST_F(Achievements, LoadReadsEveryRecordInFileOrderWithItsIconPlacesAndConvertedTexts)
{
    Serve("<achievement><name>gold</name><sprite>spt_gold</sprite><position><x>120.5</x><y>80</y></position>"
          "<dlg_position><x>400</x><y>300</y></dlg_position><score>250</score><radius>24</radius>"
          "<desc>Found \xD0\x96 fast</desc><desc_name>Gold \xE2\x80\x94 hunter</desc_name>"
          "<desc_find>You won gold</desc_find></achievement>"
          // Numbers read as far as they go; a place needs both its coordinates.
          "<achievement><name>Gold</name><sprite>spt_missing</sprite><score>12abc</score><radius>x3</radius>"
          "<position><x>50</x></position><dlg_position><y>9</y></dlg_position></achievement>"
          "<achievement><sprite>spt_silver</sprite><score></score><desc></desc></achievement>"
          "<achievement><name>gold</name><score>1</score></achievement>");
    ASSERT_TRUE(List().LoadAchievements(kPath));
    const std::vector<AchievementRecord>& records = List().Records();
    // Stops the test on a wrong count, since the records are read by index below.
    ASSERT_EQ(records.size(), 4u);
    ASSERT_NE(List().Resources(), nullptr);

    const AchievementRecord& gold = records[0];
    EXPECT_EQ(gold.name, "gold");
    // Two missing sprites would compare equal as null, so the next check is needed to prove that
    // the icon was found.
    EXPECT_EQ(gold.sprite, List().Resources()->GetSprite("spt_gold"));
    EXPECT_NE(gold.sprite, nullptr);
    EXPECT_FLOAT_EQ(gold.x, 120.5f);
    EXPECT_FLOAT_EQ(gold.y, 80.0f);
    EXPECT_FLOAT_EQ(gold.dlg_x, 400.0f);
    EXPECT_FLOAT_EQ(gold.dlg_y, 300.0f);
    EXPECT_EQ(gold.score, 250);
    EXPECT_FLOAT_EQ(gold.radius, 24.0f);
    // The UTF-8 bytes D0 96 become the single byte C6, and the dash's E2 80 94 becomes 97 in the
    // title. The space after \xC6 also ends the escape, which would otherwise swallow the hex
    // digits f and a of "fast".
    EXPECT_EQ(gold.description, "Found \xC6 fast") << "in the single-byte code page";
    EXPECT_EQ(gold.title, "Gold \x97 hunter");
    EXPECT_EQ(gold.award_text, "You won gold");

    const AchievementRecord& partial = records[1];
    EXPECT_EQ(partial.sprite, nullptr) << "an icon the set lacks";
    // Reading stops at the first character that does not belong to the number: "12abc" gives 12,
    // while "x3" has nothing before the x and leaves the radius at 0.
    EXPECT_EQ(partial.score, 12);
    EXPECT_FLOAT_EQ(partial.radius, 0.0f);
    // The given 50 is dropped as well: half a place leaves both coordinates at 0.
    EXPECT_FLOAT_EQ(partial.x, 0.0f) << "only x given";
    EXPECT_FLOAT_EQ(partial.dlg_y, 0.0f) << "only y given";

    const AchievementRecord& nameless = records[2];
    EXPECT_EQ(nameless.name, "");
    EXPECT_EQ(nameless.score, 0);
    EXPECT_EQ(nameless.description, "");

    // Names compare exactly and the first of two equal names answers.
    EXPECT_EQ(List().Find("gold"), &records[0]);
    EXPECT_EQ(List().Find("Gold"), &records[1]);
    EXPECT_EQ(List().Find("GOLD"), nullptr);
    EXPECT_EQ(List().Find(""), &records[2]);
}

// Each case first loads one good record, so an empty list afterwards proves that the failed load
// cleared it.
TEST_F(Achievements, AFailedLoadLeavesNoRecords)
{
    const struct {
        const char* what;
        const char* text;  // null: no file
    } cases[] = {
        {"no file", nullptr},
        {"not well-formed", "<Achievements><Resources>Data/Test/gui.res</Resources><achievement>"},
        {"no Achievements element", "<Other><Resources>Data/Test/gui.res</Resources></Other>"},
        {"no Resources", "<Achievements><achievement><name>gold</name></achievement></Achievements>"},
        {"Resources without text", "<Achievements><Resources/><achievement><name>gold</name></achievement></Achievements>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Serve(Entry("gold", "spt_gold", 5));
        ASSERT_TRUE(List().LoadAchievements(kPath));
        ASSERT_EQ(List().Records().size(), 1u);
        // c refers into the array, so the pointer difference is the case's index: 0 for "no file",
        // whose case_0.xml is never added.
        const std::string path = std::string("Data/Test/case_") + std::to_string(&c - cases) + ".xml";
        if (c.text) vfs_.Add(path, c.text);
        EXPECT_FALSE(List().LoadAchievements(path.c_str()));
        EXPECT_TRUE(List().Records().empty());
        EXPECT_EQ(List().Find("gold"), nullptr);
        EXPECT_FALSE(List().AwardAchievement("gold"));
    }

    Serve(Entry("gold", "spt_gold", 5));
    ASSERT_TRUE(List().LoadAchievements(kPath));
    // Refused before the loaded records are touched, unlike the failures above, which empty the
    // list.
    EXPECT_FALSE(List().LoadAchievements(nullptr));
    EXPECT_EQ(List().Records().size(), 1u) << "a null path changes nothing";
    EXPECT_TRUE(g_added.empty());
}

// An award does not itself mark the achievement as earned; it is refused only once the profile's
// progress holds the name. The test therefore plays the caller and inserts the name between the
// two rounds of awards.
TEST_F(Achievements, AnAwardAddsTheScoreOnceUntilTheProfileHoldsTheName)
{
    Serve(Entry("gold", "spt_gold", 250) + Entry("silver", "spt_silver", 40) + Entry("", "spt_silver", 7));
    ASSERT_TRUE(List().LoadAchievements(kPath));
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    ASSERT_NE(profile, nullptr);

    EXPECT_TRUE(List().AwardAchievement("gold"));
    EXPECT_EQ(g_added, (std::vector<std::pair<int, bool>>{{250, false}})) << "the record's score, force off";
    EXPECT_TRUE(profile->progress.earned_achievements.empty()) << "entering the name is the caller's part";

    // The caller enters it and the progress is saved; read back, the profile has earned it.
    profile->progress.earned_achievements.insert("gold");
    ASSERT_TRUE(profile->SerializeProgress(false));
    // Emptied so that the name found after LoadProgress can only have come from the saved file.
    profile->progress = ProfileProgress();
    ASSERT_TRUE(profile->LoadProgress());
    ASSERT_EQ(profile->progress.earned_achievements.count("gold"), 1u);
    g_added.clear();
    const struct {
        const char* name;
        bool awarded;
    } cases[] = {
        {"gold", false},     // earned already
        {"silver", true},    // not yet, so again true while the profile lacks it
        {"silver", true},
        {"Silver", false},   // names compare exactly
        {"bronze", false},   // not in the catalogue
        {"", false},         // the nameless record can never be awarded
    };
    std::vector<std::pair<int, bool>> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(List().AwardAchievement(c.name), c.awarded);
        // "silver", worth 40, is the only name awarded in this table, hence the fixed value.
        // Comparing the whole list after each case also shows that a refused award asks for no
        // score; at the end it holds two entries.
        if (c.awarded) expected.emplace_back(40, false);
        EXPECT_EQ(g_added, expected);
    }
    // Null is what Find returns for an unknown name. The next line passes the nameless record
    // directly, going round the name lookup that refused "" above.
    EXPECT_FALSE(List().AwardRecord(nullptr));
    EXPECT_TRUE(List().AwardRecord(List().Find(""))) << "the record itself is awardable";
}

// Tries a catalogue without a profile, then a profile without a catalogue; the last check covers
// both, as g_added is not cleared in between.
TEST_F(Achievements, NothingIsAwardedWithoutACurrentProfileOrACatalogue)
{
    Serve(Entry("gold", "spt_gold", 250));
    ASSERT_TRUE(List().LoadAchievements(kPath));
    // The catalogue stays loaded, so the refusals that follow can only be due to the missing
    // profile.
    ProfileManager::ResetForTesting();
    ASSERT_EQ(ProfileManager::GetCurrentProfile(), nullptr);
    EXPECT_FALSE(List().AwardAchievement("gold"));
    EXPECT_FALSE(List().AwardRecord(List().Find("gold")));

    ProfileManager::Startup();
    ASSERT_NE(ProfileManager::GetCurrentProfile(), nullptr);
    List().Release();
    EXPECT_TRUE(List().Records().empty());
    EXPECT_EQ(List().Resources(), nullptr);
    EXPECT_FALSE(List().AwardAchievement("gold"));
    EXPECT_TRUE(g_added.empty());
}

TEST_F(Achievements, StartUpLoadsAndExitReleasesTheCatalogueThroughTheShellTable)
{
    // Served under the catalogue's own path and not the test's kPath, because loadAchievements
    // takes no path.
    Serve(Entry("gold", "spt_gold", 250), AchievementList::kPath);
    // Emptied first, so the two entries checked below must come from InstallAdventureShellServices
    // and not from an earlier test.
    ResetShellServices();
    InstallAdventureShellServices();
    ASSERT_NE(Shell().loadAchievements, nullptr);
    ASSERT_NE(Shell().releaseAchievements, nullptr);
    Shell().loadAchievements();
    ASSERT_NE(List().Find("gold"), nullptr);
    EXPECT_NE(List().Find("gold")->sprite, nullptr);
    Shell().releaseAchievements();
    EXPECT_TRUE(List().Records().empty());
    // The table outlives the test, so the installed functions are taken out again.
    ResetShellServices();
}
