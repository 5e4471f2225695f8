// The progress file: its layout, what a read adds to and replaces in memory, the score and rank it sets,
// free play, and files that are missing, of another version, cut short or broken.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <utility>
#include <vector>

#include "GameResult.h"
#include "LevelSaveFile.h"
#include "PlayerBlockIndex.h"
#include "PlayerProfile.h"
#include "ProfileFile.h"
#include "ProfileManager.h"
#include "ProfileTestUtil.h"
#include "ShellState.h"

namespace fs = std::filesystem;

namespace {

// Hand-written file bytes that remember where each text's bytes lie, so cuts can be judged.
class FileBytes {
public:
    // The appenders return the object, so a test can chain calls in the order of the fields in the
    // file.
    FileBytes& I32(int32_t v)
    {
        AppendInt32(&bytes, v);
        return *this;
    }
    FileBytes& Byte(bool v)
    {
        AppendBool(&bytes, v);
        return *this;
    }
    FileBytes& Str(const std::string& text)
    {
        AppendInt32(&bytes, static_cast<int32_t>(text.size()));
        // The range is taken after the length is appended and before the text is, so it covers the
        // text's bytes alone. Str("3.0") on an empty object records 4 to 7. An empty text has no
        // byte to cut and is left out.
        if (!text.empty()) textBodies.emplace_back(bytes.size(), bytes.size() + text.size());
        bytes += text;
        return *this;
    }
    size_t Mark() const { return bytes.size(); }
    // Reading stops with a failure when the file ends inside a text's bytes.
    bool CutInsideText(size_t cut) const
    {
        // The ranges are half-open. For a text at 4 to 7, cuts at 4, 5 and 6 count as inside,
        // since the length promises bytes that are not there; a cut at 7 leaves the text whole.
        for (const auto& [begin, end] : textBodies)
            if (cut >= begin && cut < end) return true;
        return false;
    }

    std::string bytes;
    std::vector<std::pair<size_t, size_t>> textBodies;
};

// The version and fields 2 to 12 with the given values.
FileBytes& Head(FileBytes& f, int32_t money, int32_t playTime)
{
    // The two Byte calls are free_play_unlocked and hints_enabled, one byte apiece. The last four
    // values are flags too, but written as four-byte numbers; 0, 1, 0, 1 fits a progress with
    // story_finished and match3_kind4_seen set and the other two clear.
    return f.Str("3.0").Str("loc").I32(money).I32(playTime).I32(1).Byte(true).Byte(false).I32(7)
        .I32(0).I32(1).I32(0).I32(1);
}

// The caption is made from the key, so a result moved to another sub-location can still be told by
// where it came from: Result(1003, ...) keeps "cap1003" even after its sub_location becomes 3.
GameResult Result(int32_t key, int32_t game, bool subGame)
{
    GameResult r;
    r.sub_location = key;
    r.game = game;
    r.is_sub_game = subGame;
    r.caption = "cap" + std::to_string(key);
    return r;
}

class ProgressFileTest : public ProfileFolderTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it makes the folder and the parameters that Startup
        // is to find.
        ProfileFolderTest::SetUp();
        ProfileManager::Startup();
        // These are globals that outlive a fixture, so they are put to known values both here and
        // in the tear-down; a free play left on would make later loads and saves do nothing.
        FreePlayMode = false;
        ReloadMainGameFlag = ReloadSubGameFlag = false;
        CurrentPlayerIndex = 0;
        ann_.name = "Ann";
        ann_.rank_name = "Novice";
    }
    void TearDown() override
    {
        FreePlayMode = false;
        ReloadMainGameFlag = ReloadSubGameFlag = false;
        CurrentPlayerIndex = 0;
        ProfileFolderTest::TearDown();
    }
    std::string Save() const { return Profiles() + "/Ann/Ann.save"; }
    void PutSave(const std::string& bytes) { PutProfile("Ann", "Ann.save", bytes); }

    PlayerProfile ann_;
};

}  // namespace

TEST_F(ProgressFileTest, AFreshProgressIsTheVersionAndTwentyEightEmptyFields)
{
    ASSERT_TRUE(ann_.SerializeProgress(false));
    FileBytes f;
    f.Str("3.0").Str("").I32(0).I32(0).I32(0).Byte(false).Byte(true).I32(0).I32(0).I32(0).I32(0).I32(0);
    // An empty collection is a count of 0 and nothing more, so these eleven fields take 44 bytes.
    for (int i = 13; i <= 23; ++i) f.I32(0);  // the collections up to item_flags
    f.I32(0);                                  // total_score
    for (int i = 25; i <= 29; ++i) f.I32(0);
    EXPECT_EQ(ReadBytes(Save()), f.bytes);

    PlayerProfile read;
    read.name = "Ann";
    // Set against the default, so the true checked at the end can only have come from the file.
    read.progress.hints_enabled = false;
    ASSERT_TRUE(read.LoadProgress());
    EXPECT_EQ(read.progress, ProfileProgress());
    EXPECT_TRUE(read.progress.hints_enabled);
}

TEST_F(ProgressFileTest, EveryFieldLandsInItsPlaceInTheFile)
{
    ProfileProgress& p = ann_.progress;
    p.last_location = "loc";
    p.money = 250;
    p.play_time = 12.9f;
    p.player_index = 1;
    p.free_play_unlocked = true;
    p.hints_enabled = false;
    p.current_sub_location = 7;
    p.story_finished = true;
    p.match3_kind4_seen = true;
    p.found_type_counts = {{"key", 3}};
    // This list keeps its own order in the file, 4 before 2. The sets and maps below are filled
    // out of order on purpose and come out sorted: "b", "a" as "a", "b", and linked games 5, 1 as
    // 1, 5.
    p.tutorial_pages_shown = {4, 2};
    p.tutorial_hints_shown = {"h"};
    p.spare_names = {"s"};
    p.owned_items = {{"rose", 2}};
    // The coordinates lose their fractions, 10.7 to 10 and -3.7 to -3. The last member, 0 here,
    // has no place in the file, so an entry ends with the 9.
    p.garden_placements = {{"rose", 10.7f, -3.7f, 9, 0}};
    p.help_shown_keys = {"help"};
    p.seen_location_keys = {"loc0", "loc1"};
    // The record is made by the call, so the members not set here are written with their initial
    // values, among them -1, a mood of 70 and -1 again.
    LocationRecord& r = p.GetLocationRecord(2);
    r.inventory = {{"lamp", 1}};
    p.found_type_names = {"key"};
    p.item_flags = {{"b", false}, {"a", true}};
    p.total_score = 600;
    p.earned_achievements = {"ach"};
    p.shown_promt_keys = {"pk"};
    p.global_object_parts = {{"vase", {"p2", "p1"}}};
    p.done_game_names = {"g1"};
    GameResult g = Result(1003, 4, false);
    g.hint_charge = 99.9f;
    g.found_counts = {{"key", 2}};
    g.linked_games = {5, 1};
    g.awarded_achievements = {"fast"};
    g.carried_flag = true;
    p.game_results[1003] = g;
    ASSERT_TRUE(ann_.SerializeProgress(false));

    FileBytes f;
    Head(f, 250, 12);
    f.I32(1).Str("key").I32(3);
    f.I32(2).I32(4).I32(2);
    f.I32(1).Str("h");
    f.I32(1).Str("s");
    f.I32(1).Str("rose").I32(2);
    f.I32(1).Str("rose").I32(10).I32(-3).I32(9);
    f.I32(1).Str("help");
    f.I32(2).Str("loc0").Str("loc1");
    // One record: the count, the id 2, the -1 of active_sub_location, two zeros, the mood 70, the
    // -1 of match3_choice, then the inventory as a count of 1 with its name and number.
    f.I32(1).I32(2).I32(-1).I32(0).I32(0).I32(70).I32(-1).I32(1).Str("lamp").I32(1);
    f.I32(1).Str("key");
    f.I32(2).Str("a").Byte(true).Str("b").Byte(false);
    f.I32(600);
    f.I32(1).Str("ach");
    f.I32(1).Str("pk");
    f.I32(1).Str("vase").I32(2).Str("p1").Str("p2");
    f.I32(1).Str("g1");
    // The map's key has no field of its own before the result: 1003 stands in the middle of it,
    // followed by the game, 4. The 99 is the hint charge of 99.9 cut, and the true after the five
    // empty texts is carried_flag. The three collections close the result.
    f.I32(1).Str("cap1003").Str("").Byte(false).I32(0).I32(0).I32(0).I32(0).I32(99).Byte(false).Byte(false)
        .I32(1003).I32(4).Str("").Str("").Str("").Str("").Str("").Byte(true).Byte(false)
        .I32(1).Str("fast").I32(1).Str("key").I32(2).I32(2).I32(1).I32(5);
    EXPECT_EQ(ReadBytes(Save()), f.bytes);
}

TEST_F(ProgressFileTest, ReadingBackKeepsEverythingButTheFractions)
{
    ProfileProgress& p = ann_.progress;
    p.last_location = "Harbour";
    // A negative amount is legal in the file and must come back as it was, not as a broken value.
    p.money = -5;
    p.play_time = 12.9f;
    p.lab_notice_shown = p.match3_kind5_seen = true;
    // The repeated 3 shows that the pages are a list: neither the order nor the duplicate may be
    // lost.
    p.tutorial_pages_shown = {3, 1, 3};
    p.tutorial_hints_shown = {"b", "a"};
    p.garden_placements = {{"tulip", 1.5f, 2.5f, 4, 0}};
    p.GetLocationRecord(0).inventory = {{"lamp", 2}, {"key", 1}};
    p.GetLocationRecord(3).mood = 12;
    p.item_flags = {{"door", true}};
    p.total_score = 900;
    p.global_object_parts = {{"vase", {"a"}}, {"cup", {}}};
    GameResult main = Result(2, 1, false);
    main.scene_state = "<scene/>";
    main.hint_charge = 12.75f;
    p.game_results[2] = main;
    GameResult copy = main;
    // The copy of sub-location 2 is kept under 1000 + 2. With both reload flags off it must not
    // disturb the entry under 2.
    copy.sub_location = 1002;
    p.game_results[1002] = copy;
    ASSERT_TRUE(ann_.SerializeProgress(false));

    PlayerProfile read;
    read.name = "Ann";
    ASSERT_TRUE(read.LoadProgress());
    ProfileProgress expected = p;
    // The fractions are the sole loss: 12.9 becomes 12, the placement's 1.5 and 2.5 become 1 and
    // 2, and both hint charges of 12.75 become 12. The rest is compared as saved.
    expected.play_time = 12.0f;
    expected.garden_placements[0].x = 1.0f;
    expected.garden_placements[0].y = 2.0f;
    expected.game_results[2].hint_charge = 12.0f;
    expected.game_results[1002].hint_charge = 12.0f;
    EXPECT_EQ(read.progress, expected);
    EXPECT_EQ(read.score, 900);
}

TEST_F(ProgressFileTest, AStateStandsOnceInTheFileHoweverManyResultsKeepIt)
{
    // A find game's scene is its scene, game and extra state, in its result and in the result's copy.
    std::string scene = "<?xml version=\"1.0\" ?>\n<Scene>";
    while (scene.size() < 20000) scene += "<object><name>o" + std::to_string(scene.size()) + "</name></object>";
    scene += "</Scene>";
    std::string zeros(9000, 'z');  // a state with zero bytes reads back cut, and is numbered as it reads
    // One zero byte lies in the first 4096 bytes and one in the second, so that both blocks read
    // back cut.
    zeros[100] = zeros[4200] = '\0';
    GameResult main = Result(2, 1, false);
    main.scene_state = main.game_state = main.extra_state = scene;
    main.sub_game_state = zeros;
    GameResult copy = main;
    copy.sub_location = 1002;
    GameResult other = Result(3, 0, false);
    // One more space makes this a different state, which may not be taken for the shared one.
    other.scene_state = scene + " ";
    other.game_state = zeros;
    other.extra_state = scene;
    ann_.progress.game_results = {{2, main}, {3, other}, {1002, copy}};
    ASSERT_TRUE(ann_.SerializeProgress(false));
    const std::string bytes = ReadBytes(Save());
    // There are three distinct states: the scene, the scene with a space, and the text with zero
    // bytes. That gives two scenes' length plus 9000, and 1000 is left for all other fields.
    EXPECT_LT(bytes.size(), 2 * scene.size() + zeros.size() + 1000) << "each state once, not six scenes";

    PlayerProfile read;
    read.name = "Ann";
    ErrorPipe errors;
    ASSERT_TRUE(read.LoadProgress());
    EXPECT_EQ(errors.Take(), "");
    // A text is read in blocks of 4096 bytes, and a block ends at its first zero byte. What stays
    // is 0 to 100, 4096 to 4200 and 8192 to 9000, so 100 + 104 + 808 = 1012 of the 9000 bytes.
    std::string zerosRead = zeros.substr(0, 100) + zeros.substr(4096, 4200 - 4096) + zeros.substr(8192);
    GameResult expectMain = main, expectOther = other, expectCopy = copy;
    expectMain.sub_game_state = expectCopy.sub_game_state = expectOther.game_state = zerosRead;
    EXPECT_EQ(read.progress.game_results.at(2), expectMain);
    EXPECT_EQ(read.progress.game_results.at(1002), expectCopy);
    EXPECT_EQ(read.progress.game_results.at(3), expectOther);

    // A reference to a state the file has not held yet is damage: the read stops there.
    std::string broken = bytes;
    // A reference is stored as a text of length 2: the mark and a number, with "0" for the first
    // state held. The explicit 4 is needed because the length bytes contain zeros, which would end
    // a plain literal.
    const std::string reference = std::string("\x02\0\0\0", 4) + kStateReference + "0";
    const size_t first = broken.find(reference);
    ASSERT_NE(first, std::string::npos);
    // The file holds just three distinct states, so 9 names none of them. The new text is as long
    // as the old one, so no other byte moves and the reference is the only damage.
    broken.replace(first, reference.size(), std::string("\x02\0\0\0", 4) + kStateReference + "9");
    PutSave(broken);
    PlayerProfile damaged;
    damaged.name = "Ann";
    ErrorPipe more;
    EXPECT_TRUE(damaged.LoadProgress());
    EXPECT_NE(more.Take().find("a state naming no state before it"), std::string::npos);
    EXPECT_EQ(damaged.progress.game_results.count(1002), 0u);
}

TEST_F(ProgressFileTest, PlayTimeIsCutTowardZero)
{
    // -3.7 tells the two ways of cutting apart: toward zero gives -3, rounding down would give -4.
    // A value beyond the range of the four-byte field is held at its largest number instead of
    // overflowing.
    const std::pair<float, int32_t> cases[] = {{12.9f, 12}, {-3.7f, -3}, {0.5f, 0}, {1e12f, INT32_MAX}};
    for (const auto& [seconds, stored] : cases) {
        ann_.progress.play_time = seconds;
        ASSERT_TRUE(ann_.SerializeProgress(false));
        const std::string bytes = ReadBytes(Save());
        FileBytes f;
        f.Str("3.0").Str("").I32(0).I32(stored);
        // Comparing the start of the file is enough: version, empty location, money, then the play
        // time.
        EXPECT_EQ(bytes.substr(0, f.bytes.size()), f.bytes) << seconds;
        PlayerProfile read;
        read.name = "Ann";
        ASSERT_TRUE(read.LoadProgress());
        // The cast matters for INT32_MAX, which a float cannot hold exactly; both sides become
        // 2147483648.
        EXPECT_EQ(read.progress.play_time, static_cast<float>(stored)) << seconds;
    }
}

TEST_F(ProgressFileTest, ReadEntriesJoinMemoryAndReadRecordsReplaceWholeRecords)
{
    ProfileProgress& p = ann_.progress;
    p.owned_items = {{"rose", 1}};
    p.tutorial_pages_shown = {8};
    p.GetLocationRecord(1).inventory = {{"lamp", 4}};
    p.GetLocationRecord(1).mood = 30;
    p.global_object_parts = {{"vase", {"p1"}}};
    // The file must have no record 0, so that the one the reader already has in memory is seen to
    // stay.
    p.location_records.erase(0);
    ASSERT_TRUE(ann_.SerializeProgress(false));

    PlayerProfile read;
    read.name = "Ann";
    read.progress.owned_items = {{"tulip", 2}, {"rose", 7}};
    read.progress.tutorial_pages_shown = {1, 2};
    read.progress.GetLocationRecord(0).map_room = 5;
    read.progress.GetLocationRecord(1).inventory = {{"key", 1}};
    read.progress.global_object_parts = {{"vase", {"p2"}}, {"cup", {"c"}}};
    ASSERT_TRUE(read.LoadProgress());

    // The file's 1 replaces the 7 for "rose", and "tulip", which the file does not name, stays.
    const std::map<std::string, int32_t> items = {{"rose", 1}, {"tulip", 2}};
    EXPECT_EQ(read.progress.owned_items, items);
    // Unlike the maps, this list is replaced and not joined: 1 and 2 are gone.
    EXPECT_EQ(read.progress.tutorial_pages_shown, std::vector<int32_t>{8});
    EXPECT_EQ(read.progress.location_records.at(1), p.location_records.at(1)) << "inventory included";
    EXPECT_EQ(read.progress.location_records.at(0).map_room, 5) << "record 0 stays";
    // Joining goes by the outer key alone. The set under "vase" is replaced, so "p2" does not
    // survive beside "p1", while "cup" is kept because the file lacks it.
    const std::map<std::string, std::set<std::string>> parts = {{"vase", {"p1"}}, {"cup", {"c"}}};
    EXPECT_EQ(read.progress.global_object_parts, parts);
}

TEST_F(ProgressFileTest, LocationRecordsStartWithTheirInitialValues)
{
    ProfileProgress p;
    LocationRecord& r = p.GetLocationRecord(4);
    EXPECT_EQ(r.id, 4);
    EXPECT_EQ(r.active_sub_location, -1);
    EXPECT_EQ(r.mood, 70);
    EXPECT_EQ(r.match3_choice, -1);
    // The call gives a reference into the stored records, so a change made through it must show at
    // the next call with the same id.
    r.mood = 10;
    EXPECT_EQ(p.GetLocationRecord(4).mood, 10) << "the stored record, not a new one";
    EXPECT_EQ(p.location_records.size(), 1u);
}

TEST_F(ProgressFileTest, ConsumingAnItemReportsWhenNoneIsLeft)
{
    struct Case {
        int32_t held;
        bool gone;
        int32_t left;
    } cases[] = {{1, true, 0}, {3, false, 2}, {0, true, 0}, {-2, true, 0}};
    // The item is taken from the record whose id is the current player index, which is why record
    // 2 changes and record 0 keeps its 5.
    CurrentPlayerIndex = 2;
    for (const Case& c : cases) {
        ann_.progress.GetLocationRecord(2).inventory = {{"bomb", c.held}, {"key", 1}};
        ann_.progress.GetLocationRecord(0).inventory = {{"bomb", 5}};
        EXPECT_EQ(ann_.ConsumeLocationItem("bomb"), c.gone) << c.held;
        const auto& inventory = ann_.progress.GetLocationRecord(2).inventory;
        EXPECT_EQ(inventory.count("bomb"), c.gone ? 0u : 1u) << c.held;
        if (!c.gone) {
            EXPECT_EQ(inventory.at("bomb"), c.left);
        }
        EXPECT_EQ(ann_.progress.GetLocationRecord(0).inventory.at("bomb"), 5) << "another block's";
    }
    const auto before = ann_.progress.GetLocationRecord(2).inventory;
    // False has two meanings, some are left or none was held, so a caller cannot take it as proof
    // that an item was used. Asking for an unknown item must not create an entry for it either.
    EXPECT_FALSE(ann_.ConsumeLocationItem("lamp"));
    EXPECT_EQ(ann_.progress.GetLocationRecord(2).inventory, before);
}

TEST_F(ProgressFileTest, LoadAndSaveSetTheScoreAndSavingRanksAndRewritesTheSettings)
{
    // A score that disagrees with the total shows which one wins: the save sets score from
    // total_score, and 2500 is past the 2000 that "Expert" needs.
    ann_.score = 123;
    ann_.progress.total_score = 2500;
    ASSERT_TRUE(ann_.SerializeProgress(false));
    EXPECT_EQ(ann_.score, 2500);
    EXPECT_EQ(ann_.rank_name, "Expert");
    PlayerProfile settings;
    // No settings file was written by hand, so finding one proves that saving the progress wrote
    // it too.
    ASSERT_TRUE(settings.ReadProfileFile(Prf("Ann").c_str()));
    EXPECT_EQ(settings.name, "Ann");

    PlayerProfile read;
    read.name = "Ann";
    read.score = 77;
    ASSERT_TRUE(read.LoadProgress());
    EXPECT_EQ(read.score, 2500);
    EXPECT_EQ(read.rank_name, "Expert") << "the rank shown follows the loaded score";

    // Score added without a recorded result goes back to the saved total at the next save.
    read.score += 40;
    read.SaveProgress();
    EXPECT_EQ(read.score, 2500);
}

TEST_F(ProgressFileTest, FreePlayNeitherLoadsNorSaves)
{
    ann_.progress.money = 10;
    ann_.SaveProgress();
    const std::string saved = ReadBytes(Save());
    ASSERT_FALSE(saved.empty());

    FreePlayMode = true;
    ann_.progress.money = 99;
    // Without an entry here the check below could not show that a refused load still empties the
    // results.
    ann_.progress.game_results[3] = Result(3, 0, false);
    ann_.SaveProgress();
    EXPECT_EQ(ReadBytes(Save()), saved);
    ann_.score = 5;
    // In free play the load clears game_results and then gives up: money stays 99 and the score 5,
    // unlike the load of a missing file, which sets the score to 0.
    EXPECT_FALSE(ann_.LoadProgress());
    EXPECT_TRUE(ann_.progress.game_results.empty());
    EXPECT_EQ(ann_.progress.money, 99) << "nothing read";
    EXPECT_EQ(ann_.score, 5);
}

TEST_F(ProgressFileTest, AMissingFileOrAnotherVersionReadsNothing)
{
    ann_.score = 50;
    ann_.progress.money = 8;
    // The score is the exception among what a failed load leaves alone: it drops to 0, while the
    // money in memory stays.
    EXPECT_FALSE(ann_.LoadProgress());
    EXPECT_EQ(ann_.score, 0);
    EXPECT_EQ(ann_.progress.money, 8);

    // The version must match as a whole text. "3.00" and "3." are near misses that a comparison by
    // number or by prefix could let through.
    const char* versions[] = {"2.0", "3.00", "", "3."};
    for (const char* version : versions) {
        FileBytes f;
        f.Str(version).Str("loc").I32(500);
        PutSave(f.bytes);
        // Set again in each round, because the load before it has already made the score 0.
        ann_.score = 50;
        EXPECT_FALSE(ann_.LoadProgress()) << version;
        EXPECT_EQ(ann_.score, 0) << version;
        EXPECT_EQ(ann_.progress.money, 8) << version;
        EXPECT_EQ(ann_.progress.last_location, "") << version;
    }
}

TEST_F(ProgressFileTest, AProgressFileThatCannotBeCreatedLeavesTheSettingsFile)
{
    ann_.progress.total_score = 2500;
    ASSERT_TRUE(ann_.WriteProfileFile());
    const std::string settings = ReadBytes(Prf("Ann"));
    // A folder at the file's path makes opening it for writing fail, while the profile's own
    // folder and settings file stay usable.
    fs::create_directories(Save());  // a folder stands where the file goes
    ann_.score = 9;
    EXPECT_FALSE(ann_.SerializeProgress(false));
    // A save that worked would give 2500 and "Expert". After the failed one the score is 0, the
    // rank is still "Novice" and the settings file has the same bytes.
    EXPECT_EQ(ann_.score, 0);
    EXPECT_EQ(ann_.rank_name, "Novice");
    EXPECT_EQ(ReadBytes(Prf("Ann")), settings);

    PlayerProfile unsafe;
    // The name becomes a folder name, and ".." would lead out of the profiles folder, so both
    // forms of the call refuse it.
    unsafe.name = "..";
    EXPECT_FALSE(unsafe.SerializeProgress(false));
    EXPECT_FALSE(unsafe.SerializeProgress(true));
}

TEST_F(ProgressFileTest, AFileCutAnywhereLoadsWhatItHoldsWholeAndIsKeptAside)
{
    FileBytes f;
    Head(f, 250, 40);
    // The version and "loc" take 4 + 3 bytes apiece and the money 4, so the money is whole from
    // byte 18 on.
    const size_t moneyEnd = 7 + 7 + 4;
    f.I32(1).Str("key").I32(3);
    f.I32(2).I32(4).I32(2);
    for (int i = 15; i <= 20; ++i) f.I32(0);
    // One record with id 1, mood 33 and two lamps. The mood differs from the initial 70, so a
    // record made up from a cut one would be noticed.
    f.I32(1).I32(1).I32(-1).I32(60).I32(2).I32(33).I32(1).I32(1).Str("lamp").I32(2);
    f.I32(0).I32(0);
    const size_t scoreBegin = f.Mark();
    f.I32(600);
    f.I32(1).Str("ach").I32(0).I32(0).I32(0);
    f.I32(1);
    const size_t resultBegin = f.Mark();
    f.Str("c").Str("").Byte(false).I32(0).I32(0).I32(10).I32(5).I32(300).Byte(true).Byte(false).I32(4).I32(2)
        .Str("s").Str("").Str("").Str("").Str("").Byte(false).Byte(false).I32(0).I32(0).I32(0);
    const std::string& full = f.bytes;
    const std::string kept = Save() + ".damaged";

    // The end is included, so the last round reads the whole file and checks that it leaves no
    // copy and no log.
    for (size_t cut = 0; cut <= full.size(); ++cut) {
        // A copy left by the round before would push this round's copy to another name.
        fs::remove(kept);
        PutSave(full.substr(0, cut));
        PlayerProfile read;
        read.name = "Ann";
        // -1 marks money that was not reached, which is different from the 0 of a field read past
        // the end.
        read.progress.money = -1;
        ErrorPipe errors;
        const bool loaded = read.LoadProgress();
        const std::string log = errors.Take();
        ASSERT_EQ(loaded, cut >= 7) << cut << ": the version read whole";
        if (cut < full.size()) {
            // Whatever the read made of it, the next save would replace it: the cut file is kept as it was.
            EXPECT_EQ(ReadBytes(kept), full.substr(0, cut)) << cut;
            EXPECT_NE(log.find(Save()), std::string::npos) << cut << log;
            EXPECT_NE(log.find(kept), std::string::npos) << cut << log;
        } else {
            EXPECT_FALSE(fs::exists(kept));
            EXPECT_EQ(log, "");
        }
        if (cut < 7) {
            EXPECT_EQ(read.progress.money, -1) << cut;
            continue;
        }
        // A cut inside a text ends the read there; a cut between fields reads what follows as 0.
        const int32_t money = cut >= moneyEnd ? 250 : f.CutInsideText(cut) ? -1 : 0;
        EXPECT_EQ(read.progress.money, money) << cut;
        // The total counts once its four bytes are there; a part of them gives 0, not a smaller
        // number.
        EXPECT_EQ(read.score, cut >= scoreBegin + 4 ? 600 : 0) << cut;
        EXPECT_EQ(read.progress.total_score, read.score) << cut;
        // From here on the location records lie wholly before the cut, so record 1 must be
        // complete with its inventory.
        if (cut >= scoreBegin) {
            const LocationRecord& r = read.progress.location_records.at(1);
            EXPECT_EQ(r.mood, 33) << cut;
            EXPECT_EQ(r.inventory.at("lamp"), 2) << cut;
        } else {
            // A record cut short is no record: its id alone would replace the block's own.
            for (const auto& [id, r] : read.progress.location_records) EXPECT_EQ(r.mood, 33) << cut;
        }
        EXPECT_LE(read.progress.tutorial_pages_shown.size(), 2u) << cut;
        // A result counts only read whole: a cut one would stand under a key of zeros.
        EXPECT_EQ(read.progress.game_results.empty(), cut < full.size()) << cut;
        EXPECT_LE(resultBegin, full.size());
    }
    PutSave(full);
    PlayerProfile read;
    read.name = "Ann";
    ASSERT_TRUE(read.LoadProgress());
    EXPECT_EQ(read.progress.game_results.at(4).hint_charge, 300.0f);
    EXPECT_EQ(read.progress.game_results.at(4).scene_state, "s");
}

TEST_F(ProgressFileTest, BrokenCountsEndTheReadAtTheBrokenFieldAndSayWhy)
{
    struct Case {
        const char* what;
        std::string tail;  // after field 12
        const char* damage;
    };
    // The largest positive four-byte number, 2147483647, low byte first.
    const std::string huge("\xff\xff\xff\x7f", 4);
    // The tails start at field 13, and four zero bytes make one empty collection. Eight zeros
    // therefore pass fields 13 and 14, and the next number is the count of hint texts. In the last
    // case 4 + 64 zero bytes fill all seventeen fields up to 29, and the byte 7 is left over. The
    // texts with zeros are given explicit lengths, or they would end at the first zero.
    const Case cases[] = {
        {"negative count", std::string("\xff\xff\xff\xff", 4) + std::string(4 * 15, '\0'), "a negative count"},
        {"huge count of pages", std::string(4, '\0') + huge + std::string("\x05\0\0\0", 4),
         "a count larger than the rest of the file holds"},
        {"huge count of texts", std::string(8, '\0') + huge + std::string("\0\0\0\0", 4),
         "a count larger than the rest of the file holds"},
        {"huge text", std::string(8, '\0') + std::string("\x01\0\0\0", 4) + huge + "abc",
         "a text longer than the rest of the file"},
        {"negative text", std::string(8, '\0') + std::string("\x01\0\0\0", 4) + "\xfe\xff\xff\xff",
         "a negative text length"},
        {"a count one too small", std::string("\x00\0\0\0", 4) + std::string(4 * 16, '\0') + "\x07",
         "bytes after the last field"},
    };
    for (const Case& c : cases) {
        FileBytes f;
        Head(f, 1, 2);
        PutSave(f.bytes + c.tail);
        fs::remove(Save() + ".damaged");
        PlayerProfile read;
        read.name = "Ann";
        const auto start = std::chrono::steady_clock::now();
        ErrorPipe errors;
        // Damage after a good version does not make the load fail; the caller gets true and the
        // fields before the broken one.
        EXPECT_TRUE(read.LoadProgress()) << c.what << ": what was read before stays";
        const std::string log = errors.Take();
        // A reader that believed the count and looped or made room for two billion entries would
        // run over this limit.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.what;
        EXPECT_EQ(read.progress.money, 1) << c.what << ": read before the broken field";
        EXPECT_LE(read.progress.tutorial_pages_shown.size(), 1u) << c.what;
        EXPECT_LE(read.progress.tutorial_hints_shown.size(), 1u) << c.what;
        EXPECT_NE(log.find(c.damage), std::string::npos) << c.what << ": " << log;
        EXPECT_EQ(ReadBytes(Save() + ".damaged"), f.bytes + c.tail) << c.what;
    }
}

TEST_F(ProgressFileTest, ADamagedFileIsNeverReplacedBeforeACopyIsKept)
{
    // A won game, then four bytes of the file changed: the game result's caption length.
    ann_.progress.money = 5600;
    ann_.progress.total_score = 5600;
    ann_.progress.last_location = "museum";
    GameResult won = Result(2, 1, false);
    won.scene_state = std::string(300, 's');
    ann_.progress.game_results[2] = won;
    ASSERT_TRUE(ann_.SerializeProgress(false));
    std::string damaged = ReadBytes(Save());
    // rfind takes the last "cap2" in the file, and the four bytes before it are its length. With
    // the two low bytes changed, the length 4 becomes 0x7070, or 28784, more than the rest of the
    // file has.
    const size_t caption = damaged.rfind("cap2") - 4;
    damaged[caption] = '\x70';
    damaged[caption + 1] = '\x70';
    PutSave(damaged);

    PlayerProfile player;
    player.name = "Ann";
    ErrorPipe errors;
    ASSERT_TRUE(player.LoadProgress()) << "the fields before the damage are the player's";
    EXPECT_EQ(player.progress.money, 5600);
    EXPECT_EQ(player.score, 5600);
    EXPECT_EQ(player.progress.last_location, "museum");
    // The broken caption opens the one result, so the result is dropped as a whole while the
    // fields before it stand.
    EXPECT_TRUE(player.progress.game_results.empty());
    // The game goes on and saves over the damaged file: the player's bytes are kept beside it first.
    player.SaveProgress();
    // By now the file is the good one just saved, so this load must neither make a second copy nor
    // log again.
    player.LoadProgress();
    player.SaveProgress();
    const std::string log = errors.Take();
    EXPECT_EQ(ReadBytes(Save() + ".damaged"), damaged);
    EXPECT_FALSE(fs::exists(Save() + ".damaged.2")) << "the same bytes are kept once";
    EXPECT_NE(log.find(Save() + " is damaged"), std::string::npos) << log;
    EXPECT_NE(log.find("kept as " + Save() + ".damaged"), std::string::npos) << log;
    // The inner search finds the first "kept as" and the outer one starts a byte later, so a hit
    // would be a second message.
    EXPECT_EQ(log.find("kept as", log.find("kept as") + 1), std::string::npos) << "logged once: " << log;
    PlayerProfile again;
    again.name = "Ann";
    ASSERT_TRUE(again.LoadProgress());
    EXPECT_EQ(again.progress.money, 5600);

    // Another damage later keeps its own copy; the first stays.
    std::string other = ReadBytes(Save());
    // The file is valid up to its last field; four bytes too many are enough to count as damage.
    other += "tail";
    PutSave(other);
    ErrorPipe more;
    again.LoadProgress();
    more.Take();
    EXPECT_EQ(ReadBytes(Save() + ".damaged"), damaged);
    // The first name is taken by other bytes, so this copy gets the next number instead of
    // replacing the earlier one.
    EXPECT_EQ(ReadBytes(Save() + ".damaged.2"), other);
}

TEST_F(ProgressFileTest, AFileOfAnotherVersionIsKeptAsideToo)
{
    FileBytes f;
    // The version is read but refused, so the load fails; the copy must be there before the save
    // below replaces the file.
    f.Str("2.0").Str("loc").I32(500);
    PutSave(f.bytes);
    ErrorPipe errors;
    EXPECT_FALSE(ann_.LoadProgress());
    ann_.SaveProgress();  // the new game the flow starts
    const std::string log = errors.Take();
    EXPECT_EQ(ReadBytes(Save() + ".damaged"), f.bytes);
    EXPECT_NE(log.find("of version \"2.0\""), std::string::npos) << log;
}

TEST_F(ProgressFileTest, ASaveWhoseFolderCannotBeMadeSaysSo)
{
    // A plain file named "Ann" makes it impossible to create the folder of that name, which all
    // three kinds of save need.
    WriteBytes(Profiles() + "/Ann", "a file where the folder goes");
    // The lambdas capture nothing and so convert to plain function pointers, which lets the
    // progress, settings and level files go through the same checks.
    const struct {
        const char* file;
        bool (*save)(PlayerProfile&);
    } cases[] = {
        {"/Ann/Ann.save", [](PlayerProfile& p) { return p.SerializeProgress(false); }},
        {"/Ann/Ann.prf", [](PlayerProfile& p) { return p.WriteProfileFile(); }},
        {"/Ann/Ann.level", [](PlayerProfile& p) { return WriteLevelSaveFile(p, nullptr, {}); }},
    };
    for (const auto& c : cases) {
        ErrorPipe errors;
        EXPECT_FALSE(c.save(ann_)) << c.file;
        const std::string log = errors.Take();
        // The message must name the file that was not saved and also the folder that was the
        // cause.
        EXPECT_NE(log.find("Cannot save " + Profiles() + c.file), std::string::npos) << log;
        EXPECT_NE(log.find(Profiles() + "/Ann cannot be made"), std::string::npos) << log;
    }
}

TEST_F(ProgressFileTest, ResultCopiesTakeTheSubLocationsPlaceByTheReloadFlags)
{
    GameResult sub = Result(3, 2, true);
    // A main copy stands under 1000 + 3 and a sub-game copy under 10000 + 3, both belonging to
    // sub-location 3.
    GameResult mainCopy = Result(1003, 1, false);
    GameResult subCopy = Result(10003, 2, true);
    GameResult dropped = Result(5, -1, false);
    struct Case {
        bool reloadMain;
        bool reloadSub;
        const GameResult* atThree;
    } cases[] = {{false, false, &sub}, {true, false, &mainCopy}, {false, true, &sub}, {true, true, &subCopy}};
    for (const Case& c : cases) {
        ann_.progress.game_results = {{3, sub}, {5, dropped}, {1003, mainCopy}, {10003, subCopy}};
        ASSERT_TRUE(ann_.SerializeProgress(false));
        // The flags are set after the save, so what differs between the rounds is the load alone.
        ReloadMainGameFlag = c.reloadMain;
        ReloadSubGameFlag = c.reloadSub;
        PlayerProfile read;
        read.name = "Ann";
        ASSERT_TRUE(read.LoadProgress());
        const auto& results = read.progress.game_results;
        EXPECT_EQ(results.count(5), 0u) << "game -1 is dropped";
        GameResult expected = *c.atThree;
        // The copy takes over the sub-location it is put in, 3 in place of 1003 or 10003; its
        // other members, the caption included, stay. The copies themselves remain under their own
        // keys.
        expected.sub_location = 3;
        EXPECT_EQ(results.at(3), expected) << c.reloadMain << c.reloadSub;
        EXPECT_EQ(results.at(1003), mainCopy);
        EXPECT_EQ(results.at(10003), subCopy);
        // Cleared here so that the next round's save and the part after the loop run with both
        // flags off.
        ReloadMainGameFlag = ReloadSubGameFlag = false;
    }

    // A copy without its sub-location's entry: an empty one stands there first, and a main copy replaces it.
    ann_.progress.game_results = {{1004, Result(1004, 1, false)}, {10006, Result(10006, 1, true)}};
    ASSERT_TRUE(ann_.SerializeProgress(false));
    PlayerProfile read;
    read.name = "Ann";
    ASSERT_TRUE(read.LoadProgress());
    // No flag is set now, yet the main copy fills the missing place: 1004 gives entry 4 with the
    // caption "cap1004".
    EXPECT_EQ(read.progress.game_results.at(4).caption, "cap1004");
    EXPECT_EQ(read.progress.game_results.at(4).sub_location, 4);
    EXPECT_EQ(read.progress.game_results.at(6), GameResult()) << "a sub-game copy waits for its reload";
}
