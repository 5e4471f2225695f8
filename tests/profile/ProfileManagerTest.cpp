// The profile folder: the first start, the last used profile, creating, renaming, deleting and choosing
// profiles, the folder scan, names that would leave the folder, and the rank table.
#include <gtest/gtest.h>

#include <filesystem>

#include "GameParamsFormat.h"
#include "ProfileFile.h"
#include "ProfileManager.h"
#include "ProfileTestUtil.h"
#include "UserDataFolder.h"

namespace fs = std::filesystem;

namespace {

std::string Options(const std::string& name)
{
    std::string bytes;
    AppendProfileString(&bytes, name);
    return bytes;
}

// Every setting after the texts, as a new profile of the fixture's parameters has them.
const std::string kDefaultTail = std::string("\x23\0\0\0\x41\0\0\0\0\0\0\0\x01\0\0\0\x01\x01\x01\x01", 20);

class ProfileManagerTest : public ProfileFolderTest {
protected:
    // Profiles made and chosen through a first run, then the manager forgets them as at program exit.
    void MakeProfiles(std::initializer_list<const char*> names, const char* current)
    {
        ProfileManager::Startup();
        for (const char* n : names) ProfileManager::CreateProfile(n, "Novice");
        ProfileManager::SelectProfile(current);
        ProfileManager::ResetForTesting();
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& [name, profile] : ProfileManager::Profiles()) names.push_back(name);
        return names;
    }
};

}  // namespace

TEST_F(ProfileManagerTest, FirstStartMakesTheDefaultProfileWithTheFirstRank)
{
    ProfileManager::Startup();
    PlayerProfile* current = ProfileManager::GetCurrentProfile();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->name, "Player");
    EXPECT_EQ(current->rank_name, "Novice") << "the lowest rank, not the first in the file";
    EXPECT_EQ(ReadBytes(Prf("Player")), SettingsFileBytes("Player", "Novice", kDefaultTail));
    EXPECT_EQ(ReadBytes(OptionsFile()), Options("Player"));
    EXPECT_EQ(Names(), std::vector<std::string>{"Player"});
}

TEST_F(ProfileManagerTest, FirstStartWithoutRanksOrWithoutADefaultName)
{
    SetRanks("");
    ProfileManager::Startup();
    ASSERT_NE(ProfileManager::GetCurrentProfile(), nullptr);
    EXPECT_EQ(ProfileManager::GetCurrentProfile()->rank_name, "");

    ProfileManager::ResetForTesting();
    fs::remove_all(user_);
    GameParams.default_player_name.clear();
    ProfileManager::Startup();
    EXPECT_EQ(ProfileManager::GetCurrentProfile(), nullptr);
    EXPECT_TRUE(ProfileManager::Profiles().empty());
    EXPECT_TRUE(fs::is_directory(Profiles()));
}

TEST_F(ProfileManagerTest, StartupMakesTheLastUsedProfileCurrentElseTheFirstByByteOrder)
{
    struct Case {
        const char* options;  // null: no "options.cfg"
        const char* current;
    } cases[] = {
        {"alice", "alice"},
        {"Bob", "Bob"},
        {"Gone", "Bob"},  // upper-case letters sort first
        {"", "Bob"},
        {nullptr, "Bob"},
    };
    for (const Case& c : cases) {
        MakeProfiles({"alice", "Bob"}, "alice");
        fs::remove_all(Profiles() + "/Player");
        if (c.options) PutOptions(c.options);
        else fs::remove(OptionsFile());

        ProfileManager::Startup();
        ASSERT_NE(ProfileManager::GetCurrentProfile(), nullptr);
        EXPECT_EQ(ProfileManager::GetCurrentProfile()->name, c.current) << (c.options ? c.options : "(none)");
        EXPECT_EQ(ReadBytes(OptionsFile()), Options(c.current)) << "the file is rewritten";
        EXPECT_EQ(Names(), (std::vector<std::string>{"Bob", "alice"}));
        ProfileManager::ResetForTesting();
    }
}

TEST_F(ProfileManagerTest, CreateMakesAProfileWithTheDefaultsAndLeavesTheCurrentName)
{
    ProfileManager::Startup();
    ProfileManager::CreateProfile("Ann", "Seeker");
    const PlayerProfile* ann = ProfileManager::FindProfile("Ann");
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->rank_name, "Seeker");
    EXPECT_EQ(ann->settings.music_volume, 35);
    EXPECT_EQ(ReadBytes(Prf("Ann")), SettingsFileBytes("Ann", "Seeker", kDefaultTail));
    EXPECT_EQ(ProfileManager::CurrentName(), "Player");

    ProfileManager::CreateProfile(nullptr, "Seeker");
    ProfileManager::CreateProfile("Cid", nullptr);
    EXPECT_EQ(ProfileManager::Profiles().size(), 2u);
}

TEST_F(ProfileManagerTest, NamesThatWouldLeaveTheProfileFolderAreRefused)
{
    ProfileManager::Startup();
    const std::string names[] = {"", ".", "..", "../outside", "a/b", "/tmp/x", "a\\b"};
    for (const std::string& name : names) {
        ProfileManager::CreateProfile(name.c_str(), "Novice");
        EXPECT_FALSE(ProfileManager::RenameProfile("Player", name)) << name;
    }
    EXPECT_FALSE(ProfileManager::RenameProfile("Player", std::string("a\0b", 3)));
    EXPECT_EQ(Names(), std::vector<std::string>{"Player"});
    EXPECT_FALSE(fs::exists(user_ + "/outside"));
    EXPECT_FALSE(fs::exists(user_ + "/outside.prf"));
    EXPECT_TRUE(fs::exists(Prf("Player")));
    // Dots inside a name keep it in its folder.
    ProfileManager::CreateProfile("J. R..", "Novice");
    EXPECT_TRUE(fs::is_regular_file(Prf("J. R..")));
}

TEST_F(ProfileManagerTest, ASettingsFileNamingAProfileOutsideTheFolderIsLeftOut)
{
    PutProfile("Evil", "Evil.prf", SettingsFileBytes("../../escaped", "Novice", kDefaultTail));
    PutProfile("Ann", "Ann.prf", SettingsFileBytes("Ann", "Novice", kDefaultTail));
    ProfileManager::Startup();
    EXPECT_EQ(Names(), std::vector<std::string>{"Ann"});
    EXPECT_FALSE(fs::exists(root_ + "/escaped"));
    EXPECT_FALSE(fs::exists(user_ + "/escaped"));
    EXPECT_TRUE(fs::exists(Profiles() + "/Evil/Evil.prf")) << "its folder stays";
}

TEST_F(ProfileManagerTest, RenameRefusesATakenOrMissingNameAndChangesNothing)
{
    ProfileManager::Startup();
    ProfileManager::CreateProfile("Ann", "Novice");
    const std::pair<const char*, const char*> cases[] = {{"Ann", "Player"}, {"Nobody", "Zed"}, {"Ann", "Ann"}};
    for (const auto& [from, to] : cases) EXPECT_FALSE(ProfileManager::RenameProfile(from, to)) << from << to;
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "Player"}));
    EXPECT_TRUE(fs::exists(Prf("Ann")));
    EXPECT_FALSE(fs::exists(Profiles() + "/Zed"));
}

TEST_F(ProfileManagerTest, RenameMovesTheProfileWithItsSavedProgressAndRemovesTheOldFolder)
{
    ProfileManager::Startup();
    ProfileManager::CreateProfile("Ann", "Novice");
    ProfileManager::FindProfile("Ann")->settings.sound_volume = 12;
    WriteBytes(Profiles() + "/Ann/Ann.save", "progress");
    WriteBytes(Profiles() + "/Ann/notes.txt", "stray");

    ASSERT_TRUE(ProfileManager::RenameProfile("Ann", "Bea"));
    EXPECT_EQ(ProfileManager::FindProfile("Ann"), nullptr);
    ASSERT_NE(ProfileManager::FindProfile("Bea"), nullptr);
    EXPECT_EQ(ProfileManager::FindProfile("Bea")->settings.sound_volume, 12);
    EXPECT_FALSE(fs::exists(Profiles() + "/Ann"));
    std::string tail = kDefaultTail;
    tail[4] = 12;
    EXPECT_EQ(ReadBytes(Prf("Bea")), SettingsFileBytes("Bea", "Novice", tail));
    // A progress file not loaded in this run would otherwise be lost with the old folder.
    EXPECT_EQ(ReadBytes(Profiles() + "/Bea/Bea.save"), "progress");
    EXPECT_EQ(ProfileManager::CurrentName(), "Player");
}

TEST_F(ProfileManagerTest, RenameWhoseSettingsFileCannotBeWrittenKeepsTheOldProfile)
{
    ProfileManager::Startup();
    ProfileManager::CreateProfile("Ann", "Novice");
    // A file where the new folder should be.
    WriteBytes(Profiles() + "/Bea", "in the way");
    EXPECT_FALSE(ProfileManager::RenameProfile("Ann", "Bea"));
    EXPECT_NE(ProfileManager::FindProfile("Ann"), nullptr);
    EXPECT_EQ(ProfileManager::FindProfile("Bea"), nullptr);
    EXPECT_TRUE(fs::exists(Prf("Ann")));
}

TEST_F(ProfileManagerTest, DeleteRemovesFolderAndEntryAndTheCurrentProfileFallsBack)
{
    ProfileManager::Startup();
    ProfileManager::CreateProfile("Zoe", "Novice");
    ProfileManager::SelectProfile("Zoe");
    WriteBytes(Profiles() + "/Zoe/Zoe.save", "progress");
    fs::create_directories(Profiles() + "/Zoe/sub/deeper");
    WriteBytes(Profiles() + "/Zoe/sub/deeper/x", "x");
    // A link inside goes, what it points to stays.
    WriteBytes(root_ + "/keep/precious", "keep");
    fs::create_directory_symlink(root_ + "/keep", Profiles() + "/Zoe/link");

    ProfileManager::DeleteProfile("Zoe");
    EXPECT_FALSE(fs::exists(Profiles() + "/Zoe"));
    EXPECT_EQ(ReadBytes(root_ + "/keep/precious"), "keep");
    EXPECT_EQ(ProfileManager::FindProfile("Zoe"), nullptr);
    EXPECT_EQ(ProfileManager::CurrentName(), "Zoe") << "the name stays until the next look-up";
    EXPECT_EQ(ReadBytes(OptionsFile()), Options("Zoe"));
    ASSERT_NE(ProfileManager::GetCurrentProfile(), nullptr);
    EXPECT_EQ(ProfileManager::GetCurrentProfile()->name, "Player");

    ProfileManager::DeleteProfile("Nobody");
    EXPECT_EQ(Names(), std::vector<std::string>{"Player"});
}

TEST_F(ProfileManagerTest, SelectAndFindCurrent)
{
    ProfileManager::Startup();
    ProfileManager::CreateProfile("Ann", "Novice");
    ProfileManager::SelectProfile("Ann");
    EXPECT_EQ(ProfileManager::CurrentName(), "Ann");
    EXPECT_EQ(ReadBytes(OptionsFile()), Options("Ann"));

    // A name that names no profile leaves none chosen and the file as it was.
    ProfileManager::SelectProfile("Nobody");
    EXPECT_EQ(ProfileManager::CurrentName(), "");
    EXPECT_EQ(ReadBytes(OptionsFile()), Options("Ann"));

    ProfileManager::SelectProfile("Ann");
    EXPECT_EQ(ProfileManager::FindCurrentProfile(), ProfileManager::FindProfile("Ann"));
    ProfileManager::DeleteProfile("Ann");
    EXPECT_EQ(ProfileManager::FindCurrentProfile(), nullptr);
    EXPECT_EQ(ProfileManager::CurrentName(), "") << "a deleted current profile is forgotten";
}

TEST_F(ProfileManagerTest, TheScanReadsOneSettingsFilePerFolderAndIgnoresStrayFiles)
{
    PutProfile("Ann", "a.prf", SettingsFileBytes("Ann", "Novice", kDefaultTail));
    PutProfile("Ann", "b.prf", SettingsFileBytes("Anna", "Novice", kDefaultTail));
    PutProfile("Ann", "sub/c.prf", SettingsFileBytes("Deep", "Novice", kDefaultTail));
    WriteBytes(Profiles() + "/stray.prf", SettingsFileBytes("Stray", "Novice", kDefaultTail));
    PutProfile(".svn", "s.prf", SettingsFileBytes("Svn", "Novice", kDefaultTail));
    ProfileManager::Startup();
    // Entries are taken in name order, so b.prf is the one found last.
    EXPECT_EQ(Names(), std::vector<std::string>{"Anna"});
    EXPECT_EQ(ProfileManager::SettingsFilePaths().size(), 1u);
    // Known by its stored name, written into that name's folder; the first folder stays.
    EXPECT_EQ(ReadBytes(Prf("Anna")), SettingsFileBytes("Anna", "Novice", kDefaultTail));
    EXPECT_TRUE(fs::exists(Profiles() + "/Ann/b.prf"));
}

TEST_F(ProfileManagerTest, AnUnreadableSettingsFileLeavesTheProfileOut)
{
    PutProfile("Ann", "Ann.prf", std::string("\x40\0\0\0Ann", 7));  // a name count past the end
    ProfileManager::Startup();
    EXPECT_EQ(Names(), std::vector<std::string>{"Player"}) << "no readable profile: the first start";
    EXPECT_EQ(ReadBytes(Profiles() + "/Ann/Ann.prf"), std::string("\x40\0\0\0Ann", 7));
}

TEST_F(ProfileManagerTest, RanksSortByLeastScoreKeepingFileOrderForEqualScores)
{
    SetRanks("<Rank><Name>Second500</Name><MinScores>500</MinScores></Rank>"
             "<Rank><Name>Zero</Name><MinScores>0</MinScores></Rank>"
             "<Rank><Name>Third500</Name><MinScores>500</MinScores></Rank>"
             "<Rank><Name>NoScore</Name></Rank>"
             "<Rank><MinScores>10</MinScores></Rank>"
             "<Other><Name>Other</Name><MinScores>1</MinScores></Other>"
             "<Rank><Name></Name><MinScores></MinScores></Rank>");
    ASSERT_TRUE(ProfileManager::LoadRanks(kRankTablePath));
    std::vector<std::pair<std::string, int>> got;
    for (const ProfileRank& r : ProfileManager::Ranks()) got.emplace_back(r.name, r.MinScores);
    const std::vector<std::pair<std::string, int>> expected = {
        {"Zero", 0}, {"", 0}, {"Second500", 500}, {"Third500", 500}};
    EXPECT_EQ(got, expected);

    EXPECT_FALSE(ProfileManager::LoadRanks(nullptr));
    vfs_->Add("wrong.xml", "<Rankz><Rank><Name>A</Name><MinScores>1</MinScores></Rank></Rankz>");
    EXPECT_FALSE(ProfileManager::LoadRanks("wrong.xml"));
    EXPECT_TRUE(ProfileManager::Ranks().empty());
    EXPECT_FALSE(ProfileManager::LoadRanks("missing.xml"));
}

TEST_F(ProfileManagerTest, TheRankFollowsTheScore)
{
    ASSERT_TRUE(ProfileManager::LoadRanks(kRankTablePath));
    struct Case {
        int score;
        const char* rank;
    } cases[] = {{0, "Novice"}, {499, "Novice"}, {500, "Seeker"}, {1999, "Seeker"}, {2000, "Expert"},
                 {1000000, "Expert"}, {-1, "kept"}};
    for (const Case& c : cases) {
        PlayerProfile profile;
        profile.rank_name = "kept";
        profile.score = c.score;
        profile.UpdateRank();
        EXPECT_EQ(profile.rank_name, c.rank) << c.score;
    }
    // With equal least scores the later entry wins.
    SetRanks("<Rank><Name>A</Name><MinScores>500</MinScores></Rank><Rank><Name>B</Name><MinScores>500</MinScores></Rank>");
    ASSERT_TRUE(ProfileManager::LoadRanks(kRankTablePath));
    PlayerProfile profile;
    profile.score = 500;
    profile.UpdateRank();
    EXPECT_EQ(profile.rank_name, "B");
}

TEST_F(ProfileManagerTest, StartupRanksEachProfileByItsSavedScore)
{
    // Ann's settings file still names the lowest rank, but her saved progress holds 2500 points.
    MakeProfiles({"Ann"}, "Ann");
    {
        ProfileManager::Startup();
        PlayerProfile* ann = ProfileManager::FindProfile("Ann");
        ASSERT_NE(ann, nullptr);
        ann->progress.total_score = 2500;
        ASSERT_TRUE(ann->SerializeProgress(false));
        ann->rank_name = "Novice";
        ASSERT_TRUE(ann->WriteProfileFile());
        ProfileManager::ResetForTesting();
    }
    ProfileManager::Startup();
    PlayerProfile* ann = ProfileManager::FindProfile("Ann");
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->rank_name, "Expert") << "shown before any game saves again";
    EXPECT_EQ(ann->score, 2500);
    EXPECT_EQ(ReadBytes(Prf("Ann")).substr(11, 6), "Expert") << "and written back so";
}

TEST_F(ProfileManagerTest, UserDataFolderFollowsTheDesktopsDataFolderAndTheGameName)
{
    unsetenv(kUserDataVariable);
    const char* home = std::getenv("HOME");
    const char* data = std::getenv("XDG_DATA_HOME");
    const std::string savedHome = home ? home : "", savedData = data ? data : "";
    GameParams.game_name = "Game";
    struct Case {
        const char* home;
        const char* data;
        const char* expected;
    } cases[] = {
        {"/home/u", nullptr, "/home/u/.local/share/Game"},
        {"/home/u", "/xdg/", "/xdg/Game"},
        {"/home/u", "relative", "/home/u/.local/share/Game"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        c.data ? setenv("XDG_DATA_HOME", c.data, 1) : unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(GetUserDataFolder(), c.expected) << (c.home ? c.home : "") << " " << (c.data ? c.data : "");
    }
    setenv("HOME", "/home/u", 1);
    unsetenv("XDG_DATA_HOME");
    for (const char* name : {"", "..", "a/b"}) {
        GameParams.game_name = name;
        EXPECT_EQ(GetUserDataFolder(), "") << name;
    }
    setenv(kUserDataVariable, "/tests/own", 1);
    EXPECT_EQ(GetUserDataFolder(), "/tests/own");
    savedHome.empty() ? unsetenv("HOME") : setenv("HOME", savedHome.c_str(), 1);
    savedData.empty() ? unsetenv("XDG_DATA_HOME") : setenv("XDG_DATA_HOME", savedData.c_str(), 1);
}

TEST_F(ProfileManagerTest, WithoutAUserDataFolderProfilesLiveInMemoryOnly)
{
    unsetenv(kUserDataVariable);
    GameParams.game_name = "";
    ProfileManager::Startup();
    ASSERT_NE(ProfileManager::GetCurrentProfile(), nullptr);
    EXPECT_EQ(ProfileManager::GetCurrentProfile()->name, "Player");
    EXPECT_FALSE(ProfileManager::GetCurrentProfile()->WriteProfileFile());
    EXPECT_TRUE(ProfileManager::RenameProfile("Player", "Ann"));
    EXPECT_EQ(Names(), std::vector<std::string>{"Ann"});
}

TEST_F(ProfileManagerTest, AFileNamingAnotherProfileNeverWritesThatProfilesData)
{
    std::string aliceTail = kDefaultTail, strayTail = kDefaultTail;
    aliceTail[0] = 11;
    strayTail[0] = 99;
    const std::string alice = SettingsFileBytes("Alice", "Novice", aliceTail);
    const std::string stray = SettingsFileBytes("Alice", "Novice", strayTail);
    PutProfile("Alice", "Alice.prf", alice);
    PutProfile("Player", "Player.prf", stray);
    testing::internal::CaptureStderr();
    ProfileManager::Startup();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadBytes(Prf("Alice")), alice);
    EXPECT_EQ(ReadBytes(Profiles() + "/Player/Player.prf"), stray) << "the stray file stays as it was";
    ASSERT_NE(ProfileManager::FindProfile("Alice"), nullptr);
    EXPECT_EQ(ProfileManager::FindProfile("Alice")->settings.music_volume, 11);
    EXPECT_NE(log.find(Profiles() + "/Player/Player.prf"), std::string::npos) << log;
}

TEST_F(ProfileManagerTest, StoredVolumesAndDifficultyAreHeldToTheirRanges)
{
    struct Case {
        int32_t music, sound, difficulty;
        int32_t wantMusic, wantSound, wantDifficulty;
    };
    const Case cases[] = {{4613475, -3, 77, 100, 0, 3}, {INT32_MIN, INT32_MAX, -1, 0, 100, 0}, {0, 100, 3, 0, 100, 3}};
    for (const Case& c : cases) {
        std::string tail;
        AppendInt32(&tail, c.music);
        AppendInt32(&tail, c.sound);
        AppendInt32(&tail, c.difficulty);
        tail += std::string(8, '\1');
        PutProfile("Ann", "Ann.prf", SettingsFileBytes("Ann", "Novice", tail));
        ProfileManager::ResetForTesting();
        ProfileManager::Startup();
        const PlayerProfile* ann = ProfileManager::FindProfile("Ann");
        ASSERT_NE(ann, nullptr);
        EXPECT_EQ(ann->settings.music_volume, c.wantMusic) << c.music;
        EXPECT_EQ(ann->settings.sound_volume, c.wantSound) << c.sound;
        EXPECT_EQ(ann->settings.jigsaw_difficulty, c.wantDifficulty) << c.difficulty;
    }
}

TEST_F(ProfileManagerTest, NamesTheFolderSchemeUsesAreRefused)
{
    ProfileManager::Startup();
    for (const char* name : {".svn", "options.cfg", "Thumbs.db", ".write-a1B2c3"}) {
        ProfileManager::CreateProfile(name, "Novice");
        EXPECT_FALSE(ProfileManager::RenameProfile("Player", name)) << name;
        EXPECT_EQ(ProfileManager::FindProfile(name), nullptr) << name;
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"Player"});
    EXPECT_TRUE(fs::is_regular_file(OptionsFile()));
    // Names merely like them are a player's own.
    ProfileManager::CreateProfile("svn", "Novice");
    ProfileManager::CreateProfile("options", "Novice");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Player", "options", "svn"}));
}

TEST_F(ProfileManagerTest, DeletingAProfileWhoseFolderIsALinkLeavesWhatItPointsTo)
{
    ProfileManager::Startup();
    ProfileManager::CreateProfile("Zoe", "Novice");
    ASSERT_NE(ProfileManager::FindProfile("Zoe"), nullptr);
    // The folder is replaced by a link while the game runs.
    WriteBytes(root_ + "/elsewhere/precious", "keep");
    WriteBytes(root_ + "/elsewhere/Zoe.prf", SettingsFileBytes("Zoe", "Novice", kDefaultTail));
    fs::remove_all(Profiles() + "/Zoe");
    fs::create_directory_symlink(root_ + "/elsewhere", Profiles() + "/Zoe");
    ProfileManager::DeleteProfile("Zoe");
    EXPECT_FALSE(fs::exists(fs::symlink_status(Profiles() + "/Zoe")));
    EXPECT_EQ(ReadBytes(root_ + "/elsewhere/precious"), "keep");
    EXPECT_TRUE(fs::is_regular_file(root_ + "/elsewhere/Zoe.prf"));
}
