// The profile folder: the first start, the last used profile, creating, renaming, deleting and choosing
// profiles, the folder scan, names that would leave the folder, and the rank table.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "GameParamsFormat.h"
#include "ProfileFile.h"
#include "ProfileManager.h"
#include "ProfileTestUtil.h"
#include "UserDataFolder.h"

namespace fs = std::filesystem;

namespace {

// The whole content of "options.cfg" is one counted text. "Bob" gives 03 00 00 00 and the three
// letters, 7 bytes in all.
std::string Options(const std::string& name)
{
    std::string bytes;
    AppendProfileString(&bytes, name);
    return bytes;
}

// Every setting after the texts, as a new profile of the fixture's parameters has them.
const std::string kDefaultTail = std::string("\x23\0\0\0\x41\0\0\0\0\0\0\0\x01\0\0\0\x01\x01\x01\x01", 20);

// The manager keeps its state for the whole process, so a test imitates a restart by calling
// ResetForTesting and then Startup; what it finds after that was read from disk.
class ProfileManagerTest : public ProfileFolderTest {
protected:
    // Profiles made and chosen through a first run, then the manager forgets them as at program exit.
    void MakeProfiles(std::initializer_list<const char*> names, const char* current)
    {
        // On an empty folder this also makes the default "Player", so a test that wants just the
        // given names must remove it.
        ProfileManager::Startup();
        for (const char* n : names) ProfileManager::CreateProfile(n, "Novice");
        ProfileManager::SelectProfile(current);
        ProfileManager::ResetForTesting();
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        // The profiles come in the byte order of their names, with upper case before lower case;
        // the lists expected below depend on that.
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
    // An empty table is no obstacle to starting: the default profile is made all the same, with an
    // empty rank name.
    SetRanks("");
    ProfileManager::Startup();
    ASSERT_NE(ProfileManager::GetCurrentProfile(), nullptr);
    EXPECT_EQ(ProfileManager::GetCurrentProfile()->rank_name, "");

    ProfileManager::ResetForTesting();
    // Without this the second Startup would find the "Player" written by the first half and never
    // come to the case of having no default name.
    fs::remove_all(user_);
    GameParams.default_player_name.clear();
    ProfileManager::Startup();
    EXPECT_EQ(ProfileManager::GetCurrentProfile(), nullptr);
    EXPECT_TRUE(ProfileManager::Profiles().empty());
    EXPECT_TRUE(fs::is_directory(Profiles()));
}

// The name in "options.cfg" wins if such a profile exists. Otherwise the first in byte order is
// taken: "Bob" before "alice", since 'B' is 0x42 and 'a' is 0x61.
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
        // The first round also made "Player", which would change the list of names. Later rounds
        // already find "alice" and "Bob" at their start, so there is no default profile to remove.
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

    // A null name or a null rank makes no profile, so the count stays at two: "Player" and "Ann".
    ProfileManager::CreateProfile(nullptr, "Seeker");
    ProfileManager::CreateProfile("Cid", nullptr);
    EXPECT_EQ(ProfileManager::Profiles().size(), 2u);
}

TEST_F(ProfileManagerTest, NamesThatWouldLeaveTheProfileFolderAreRefused)
{
    ProfileManager::Startup();
    const std::string names[] = {"", ".", "..", "../outside", "a/b", "/tmp/x", "a\\b"};
    for (const std::string& name : names) {
        // Nothing is returned here, so a refusal by CreateProfile shows only in the list of names
        // and in the files checked after the loop.
        ProfileManager::CreateProfile(name.c_str(), "Novice");
        EXPECT_FALSE(ProfileManager::RenameProfile("Player", name)) << name;
    }
    // Tried with RenameProfile alone, because CreateProfile takes a C string and would see just
    // "a". The length 3 keeps the zero byte in the name.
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
    // The name stored inside the file, not that of its folder, becomes the profile's name, so it
    // needs the same check as one typed by the player. Joined to the profiles folder, this one
    // would climb two levels.
    PutProfile("Evil", "Evil.prf", SettingsFileBytes("../../escaped", "Novice", kDefaultTail));
    PutProfile("Ann", "Ann.prf", SettingsFileBytes("Ann", "Novice", kDefaultTail));
    ProfileManager::Startup();
    // There is no "Player" either: one readable profile is enough for this not to count as a first
    // start.
    EXPECT_EQ(Names(), std::vector<std::string>{"Ann"});
    EXPECT_FALSE(fs::exists(root_ + "/escaped"));
    EXPECT_FALSE(fs::exists(user_ + "/escaped"));
    EXPECT_TRUE(fs::exists(Profiles() + "/Evil/Evil.prf")) << "its folder stays";
}

TEST_F(ProfileManagerTest, RenameRefusesATakenOrMissingNameAndChangesNothing)
{
    ProfileManager::Startup();
    ProfileManager::CreateProfile("Ann", "Novice");
    // In turn: the new name is taken, the old name does not exist, and a profile renamed to
    // itself, which counts as taken too.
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
    // Changed in memory only. The renamed profile's file must therefore be written from the
    // record, as a mere copy of Ann's old file would still hold 65.
    ProfileManager::FindProfile("Ann")->settings.sound_volume = 12;
    WriteBytes(Profiles() + "/Ann/Ann.save", "progress");
    WriteBytes(Profiles() + "/Ann/Ann.save.damaged", "kept");
    // A file that is none of the profile's own must not keep the old folder from being removed.
    WriteBytes(Profiles() + "/Ann/notes.txt", "stray");

    ASSERT_TRUE(ProfileManager::RenameProfile("Ann", "Bea"));
    EXPECT_EQ(ProfileManager::FindProfile("Ann"), nullptr);
    ASSERT_NE(ProfileManager::FindProfile("Bea"), nullptr);
    EXPECT_EQ(ProfileManager::FindProfile("Bea")->settings.sound_volume, 12);
    EXPECT_FALSE(fs::exists(Profiles() + "/Ann"));
    std::string tail = kDefaultTail;
    // Byte 4 of the tail is the lowest byte of the sound volume, which follows the four bytes of
    // the music volume.
    tail[4] = 12;
    EXPECT_EQ(ReadBytes(Prf("Bea")), SettingsFileBytes("Bea", "Novice", tail));
    // A progress file not loaded in this run would otherwise be lost with the old folder.
    EXPECT_EQ(ReadBytes(Profiles() + "/Bea/Bea.save"), "progress");
    EXPECT_EQ(ReadBytes(Profiles() + "/Bea/Bea.save.damaged"), "kept") << "a kept copy is the player's too";
    EXPECT_EQ(ProfileManager::CurrentName(), "Player");
}

TEST_F(ProfileManagerTest, RenameWhoseSettingsFileCannotBeWrittenKeepsTheOldProfile)
{
    ProfileManager::Startup();
    ProfileManager::CreateProfile("Ann", "Novice");
    // A file where the new folder should be.
    WriteBytes(Profiles() + "/Bea", "in the way");
    // The new folder cannot be made where a file stands, so the rename fails before the old
    // profile is given up, in memory as well as on disk.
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

    // The folder goes with everything in it, subfolders included, but a link is removed as a link
    // and never followed. The file behind it, outside the profiles folder, is checked right after.
    ProfileManager::DeleteProfile("Zoe");
    EXPECT_FALSE(fs::exists(Profiles() + "/Zoe"));
    EXPECT_EQ(ReadBytes(root_ + "/keep/precious"), "keep");
    EXPECT_EQ(ProfileManager::FindProfile("Zoe"), nullptr);
    EXPECT_EQ(ProfileManager::CurrentName(), "Zoe") << "the name stays until the next look-up";
    EXPECT_EQ(ReadBytes(OptionsFile()), Options("Zoe"));
    // GetCurrentProfile finds no "Zoe" any more and falls back to a profile that exists. Until
    // this call, neither the current name nor "options.cfg" had changed.
    ASSERT_NE(ProfileManager::GetCurrentProfile(), nullptr);
    EXPECT_EQ(ProfileManager::GetCurrentProfile()->name, "Player");

    // Deleting an unknown name changes nothing.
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
    // FindCurrentProfile does not fall back to another profile as GetCurrentProfile does: once
    // "Ann" is deleted it returns null, and the current name is empty afterwards.
    EXPECT_EQ(ProfileManager::FindCurrentProfile(), ProfileManager::FindProfile("Ann"));
    ProfileManager::DeleteProfile("Ann");
    EXPECT_EQ(ProfileManager::FindCurrentProfile(), nullptr);
    EXPECT_EQ(ProfileManager::CurrentName(), "") << "a deleted current profile is forgotten";
}

// In each folder only the file named after the folder is read: "Ann/Ann.prf" counts, while another
// settings file beside it, a kept copy, a deeper folder, a file outside the profile folders and
// ".svn" do not.
TEST_F(ProfileManagerTest, TheScanReadsEachFoldersOwnSettingsFileAndIgnoresStrayFiles)
{
    PutProfile("Ann", "Ann.prf", SettingsFileBytes("Anna", "Novice", kDefaultTail));
    PutProfile("Ann", "b.prf", SettingsFileBytes("Bea", "Novice", kDefaultTail));
    PutProfile("Ann", "Ann.prf.damaged", SettingsFileBytes("Cid", "Novice", kDefaultTail));
    PutProfile("Ann", "sub/c.prf", SettingsFileBytes("Deep", "Novice", kDefaultTail));
    WriteBytes(Profiles() + "/stray.prf", SettingsFileBytes("Stray", "Novice", kDefaultTail));
    PutProfile(".svn", ".svn.prf", SettingsFileBytes("Svn", "Novice", kDefaultTail));
    ProfileManager::Startup();
    EXPECT_EQ(Names(), std::vector<std::string>{"Anna"});
    // Keyed by the folder's name "Ann", although the profile read from that file is called "Anna".
    EXPECT_EQ(ProfileManager::SettingsFilePaths(),
              (std::map<std::string, std::string>{{"Ann", Profiles() + "/Ann/Ann.prf"}}));
    // Known by its stored name, written into that name's folder; the first folder stays.
    EXPECT_EQ(ReadBytes(Prf("Anna")), SettingsFileBytes("Anna", "Novice", kDefaultTail));
    EXPECT_TRUE(fs::exists(Profiles() + "/Ann/Ann.prf"));
}

// The name gives a folder "x.prf" that holds "x.prf.prf" for the settings and "x.prf.save" for the
// progress, so neither file can be taken for the other.
TEST_F(ProfileManagerTest, AProfileNamedWithPrfKeepsItsProgressOutOfItsSettings)
{
    ProfileManager::Startup();
    ProfileManager::CreateProfile("x.prf", "Novice");
    ProfileManager::SelectProfile("x.prf");
    PlayerProfile* x = ProfileManager::FindProfile("x.prf");
    ASSERT_NE(x, nullptr);
    // Saved as the progress total and found again as the profile's score after the restart.
    x->progress.total_score = 600;
    ASSERT_TRUE(x->SerializeProgress(false));
    ASSERT_TRUE(fs::is_regular_file(Profiles() + "/x.prf/x.prf.save"));
    ProfileManager::ResetForTesting();

    ProfileManager::Startup();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Player", "x.prf"})) << "the progress file is no profile";
    EXPECT_EQ(ProfileManager::CurrentName(), "x.prf");
    ASSERT_NE(ProfileManager::GetCurrentProfile(), nullptr);
    EXPECT_EQ(ProfileManager::GetCurrentProfile()->score, 600);
}

TEST_F(ProfileManagerTest, RenamingTheCurrentProfileKeepsItCurrentNowAndAtTheNextStart)
{
    ProfileManager::Startup();
    ProfileManager::CreateProfile("Ann", "Novice");
    ProfileManager::SelectProfile("Ann");
    ASSERT_TRUE(ProfileManager::RenameProfile("Ann", "Zed"));
    // The rename has to carry over both the name in memory and the one in "options.cfg". With the
    // old name left in either, the next look-up or the next start would find no such profile.
    EXPECT_EQ(ProfileManager::CurrentName(), "Zed");
    EXPECT_EQ(ProfileManager::ReadOptionsFile(), "Zed");
    // What the profile dialog's Cancel does.
    ASSERT_NE(ProfileManager::FindCurrentProfile(), nullptr);
    EXPECT_EQ(ProfileManager::FindCurrentProfile()->name, "Zed");
    ProfileManager::ResetForTesting();
    ProfileManager::Startup();
    EXPECT_EQ(ProfileManager::CurrentName(), "Zed");

    // Another profile's rename leaves the current one alone.
    ProfileManager::CreateProfile("Bob", "Novice");
    ASSERT_TRUE(ProfileManager::RenameProfile("Bob", "Bo"));
    EXPECT_EQ(ProfileManager::CurrentName(), "Zed");
}

TEST_F(ProfileManagerTest, ARenameWhoseFilesCannotAllMoveIsPutBackWhole)
{
    ProfileManager::Startup();
    ProfileManager::CreateProfile("Ann", "Novice");
    const std::string ann = Profiles() + "/Ann/";
    // Three files besides the settings, so that one can move before another fails: the level save
    // goes across first and has to come back once the progress cannot follow.
    WriteBytes(ann + "Ann.level", "level");
    WriteBytes(ann + "Ann.save", "progress");
    WriteBytes(ann + "Ann.save.damaged", "older");
    const std::string settings = ReadBytes(Prf("Ann"));
    // Something stands where the progress must go in the new folder.
    fs::create_directories(Profiles() + "/Bea/Bea.save/inside");

    // Created just before the rename, so that the log holds the messages of that call and can be
    // searched for the file that would not move.
    ErrorPipe errors;
    // A file cannot replace a folder that has something in it, so moving "Ann.save" fails and the
    // steps already done are undone, the new settings file included.
    EXPECT_FALSE(ProfileManager::RenameProfile("Ann", "Bea"));
    const std::string log = errors.Take();
    EXPECT_NE(log.find(ann + "Ann.save"), std::string::npos) << log;
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "Player"}));
    EXPECT_EQ(ReadBytes(Prf("Ann")), settings);
    EXPECT_EQ(ReadBytes(ann + "Ann.level"), "level") << "moved and brought back";
    EXPECT_EQ(ReadBytes(ann + "Ann.save"), "progress");
    EXPECT_EQ(ReadBytes(ann + "Ann.save.damaged"), "older");
    EXPECT_FALSE(fs::exists(Prf("Bea")));
    EXPECT_FALSE(fs::exists(Profiles() + "/Bea/Bea.level"));
    EXPECT_TRUE(fs::is_directory(Profiles() + "/Bea/Bea.save/inside")) << "what stood there stays";

    // Reading the folder anew shows what the disk holds: a settings file left under "Bea" would
    // come up here as a second profile.
    ProfileManager::ResetForTesting();
    ProfileManager::Startup();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "Player"})) << "one profile, not two";
}

TEST_F(ProfileManagerTest, ANonAsciiNameHasAFolderInUtf8AndKeepsTheCodePageInItsFiles)
{
    // "Аня" in the code page, and in UTF-8.
    const std::string name = "\xC0\xED\xFF";
    // The same three letters take three bytes in the code page and six in UTF-8. Paths use the
    // UTF-8 form, while the settings file and "options.cfg" store the name as it was given.
    const std::string utf8 = "\xD0\x90\xD0\xBD\xD1\x8F";
    ProfileManager::Startup();
    ProfileManager::CreateProfile(name.c_str(), "Novice");
    ProfileManager::SelectProfile(name);
    const std::string folder = Profiles() + "/" + utf8;
    EXPECT_EQ(ReadBytes(folder + "/" + utf8 + ".prf"), SettingsFileBytes(name, "Novice", kDefaultTail));
    EXPECT_FALSE(fs::exists(Profiles() + "/" + name));
    EXPECT_EQ(ReadBytes(OptionsFile()), Options(name));
    ProfileManager::FindProfile(name)->progress.total_score = 700;
    ASSERT_TRUE(ProfileManager::FindProfile(name)->SerializeProgress(false));
    EXPECT_TRUE(fs::is_regular_file(folder + "/" + utf8 + ".save"));
    ProfileManager::ResetForTesting();
    ProfileManager::Startup();
    // The name comes back from the file's content, so it is in the code page again and equals the
    // one the profile was created with.
    EXPECT_EQ(ProfileManager::CurrentName(), name);
    EXPECT_EQ(ProfileManager::GetCurrentProfile()->score, 700);

    // A folder an earlier build named in the code page is read and written where it is.
    const std::string old = "\xC1\xEE\xE1";  // "Боб"
    PutProfile(old, old + ".prf", SettingsFileBytes(old, "Novice", kDefaultTail));
    PlayerProfile saved;
    saved.name = old;
    ProfileManager::ResetForTesting();
    ProfileManager::Startup();
    ASSERT_NE(ProfileManager::FindProfile(old), nullptr);
    ProfileManager::FindProfile(old)->progress.total_score = 800;
    ProfileManager::FindProfile(old)->SaveProgress();
    EXPECT_TRUE(fs::is_regular_file(Profiles() + "/" + old + "/" + old + ".save"));
    // No second folder under the UTF-8 form of the name may appear, or the profile's files would
    // be split between two places.
    EXPECT_FALSE(fs::exists(Profiles() + "/\xD0\x91\xD0\xBE\xD0\xB1"));
    ProfileManager::ResetForTesting();
    ProfileManager::Startup();
    ASSERT_NE(ProfileManager::FindProfile(old), nullptr);
    EXPECT_EQ(ProfileManager::FindProfile(old)->score, 800);
}

TEST_F(ProfileManagerTest, NamesWithControlCharactersAreRefusedButAnOldOneStillReads)
{
    ProfileManager::Startup();
    // Tab, newline, delete and escape, each a control character, at the start, in the middle or at
    // the end of a name. Creating and renaming both refuse them.
    for (const char* name : {"Ann\tLee", "Ann\n", "\x7f", "\x1b[31m"}) {
        ProfileManager::CreateProfile(name, "Novice");
        EXPECT_FALSE(ProfileManager::RenameProfile("Player", name)) << name;
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"Player"});
    // A profile an earlier build let in keeps its progress.
    PutProfile("Old\tOne", "Old\tOne.prf", SettingsFileBytes("Old\tOne", "Novice", kDefaultTail));
    ProfileManager::ResetForTesting();
    ProfileManager::Startup();
    // The rule applies to new names only. A stored name with a tab is still accepted by the scan,
    // so its owner does not lose the profile.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Old\tOne", "Player"}));
}

TEST_F(ProfileManagerTest, ADamagedSettingsFileIsKeptAsideAndSaysWhatItGaveUp)
{
    // read tells whether the profile still loads, and said is a phrase the log must contain. In
    // each case the damaged bytes must be found beside the file.
    struct Case {
        const char* what;
        std::string bytes;
        bool read;
        const char* said;
    };
    // The file has 37 bytes, 20 of them settings. Cutting off 10 leaves both volumes and half of
    // the difficulty.
    const std::string full = SettingsFileBytes("Ann", "Novice", kDefaultTail);
    const Case cases[] = {
        {"ends after its texts", SettingsFileBytes("Ann", "Novice", ""), true, "take their defaults"},
        {"cut inside a field", full.substr(0, full.size() - 10), true, "take their defaults"},
        {"bytes after its last field", full + "xyz", true, "take their defaults"},
        {"a name longer than the file", std::string("\x40\0\0\0Ann", 7), false, "its profile is left out"},
    };
    for (const Case& c : cases) {
        ProfileManager::ResetForTesting();
        // Removes the copy kept by the case before. Otherwise the plain ".damaged" name would be
        // taken, and the check below would look at old bytes.
        fs::remove_all(Profiles());
        PutProfile("Ann", "Ann.prf", c.bytes);
        ErrorPipe errors;
        ProfileManager::Startup();
        const std::string log = errors.Take();
        EXPECT_EQ(ProfileManager::FindProfile("Ann") != nullptr, c.read) << c.what;
        // Compared byte for byte, and for readable files too: start-up completes a short file on
        // disk, so the copy has to be made before that.
        EXPECT_EQ(ReadBytes(Prf("Ann") + ".damaged"), c.bytes) << c.what;
        EXPECT_NE(log.find(Prf("Ann")), std::string::npos) << c.what << log;
        EXPECT_NE(log.find(c.said), std::string::npos) << c.what << log;
    }
    // A whole file is no damage.
    ProfileManager::ResetForTesting();
    fs::remove_all(Profiles());
    PutProfile("Ann", "Ann.prf", full);
    ErrorPipe errors;
    ProfileManager::Startup();
    // A whole file gives no message and no copy, so the player is warned only when something was
    // really given up.
    EXPECT_EQ(errors.Take(), "");
    EXPECT_FALSE(fs::exists(Prf("Ann") + ".damaged"));
}

TEST_F(ProfileManagerTest, ASecondCopyOnTheSameUserFolderDoesNotStart)
{
    ASSERT_TRUE(ProfileManager::Startup());
    const std::string options = ReadBytes(OptionsFile());
    // Another process holds the folder: the lock is taken per open file, so a child holds it as a copy would.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    ProfileManager::ResetForTesting();  // this process lets go, the child takes it
    // The lock was let go before this fork; had the parent still held it, the child could not have
    // acquired the folder.
    const pid_t child = fork();
    if (child == 0) {
        // The child keeps the lock until it is killed: pause never returns by itself. It leaves
        // through _exit, so it does not run the fixture's clean-up on the folder it shares with
        // the parent.
        UserFolderLock lock;
        std::string holder;
        const bool got = lock.Acquire(user_, &holder);
        const char answer = got ? '1' : '0';
        if (write(ready[1], &answer, 1) != 1) _exit(2);
        pause();
        _exit(0);
    }
    char answer = 0;
    // Blocks until the child has answered, so Startup below runs only once the folder is certainly
    // held. A '0' would mean that the test was not set up as intended.
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, '1');
    ErrorPipe errors;
    const bool started = ProfileManager::Startup();
    const std::string log = errors.Take();
    // The child is ended before the result is checked. waitpid returns only when it is gone, and
    // its lock with it, so the second Startup at the end cannot meet it.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_FALSE(started);
    EXPECT_TRUE(ProfileManager::Profiles().empty()) << "nothing read";
    EXPECT_EQ(ReadBytes(OptionsFile()), options) << "nothing written";
    EXPECT_NE(log.find(user_), std::string::npos) << log;
    // The message names the holder by its process number, which the parent knows from fork.
    EXPECT_NE(log.find("another copy of the game (process " + std::to_string(child) + ")"), std::string::npos)
        << log;
    // Once the other copy is gone the folder is this one's.
    ProfileManager::ResetForTesting();
    EXPECT_TRUE(ProfileManager::Startup());
    EXPECT_EQ(ProfileManager::CurrentName(), "Player");
}

// The end of a run lets go of the folder before the process has gone: a copy started then takes it, and this
// one writes nothing more of the player's.
TEST_F(ProfileManagerTest, AReleasedUserFolderIsFreeForAnotherCopyAndNoLongerWritten)
{
    ASSERT_TRUE(ProfileManager::Startup());
    const std::string options = ReadBytes(OptionsFile());
    // Only the folder is given up here. The profiles stay in memory, which is why the calls
    // further down still work but write nothing.
    ProfileManager::ReleaseUserFolder();
    int answer[2];
    ASSERT_EQ(pipe(answer), 0);
    const pid_t child = fork();
    if (child == 0) {
        UserFolderLock lock;
        std::string holder;
        const char got = lock.Acquire(user_, &holder) ? '1' : '0';
        // Reports through the pipe and leaves at once. Ending the process also frees the lock it
        // took.
        _exit(write(answer[1], &got, 1) == 1 ? 0 : 2);
    }
    char got = 0;
    ASSERT_EQ(read(answer[0], &got, 1), 1);
    // The child has gone before the calls below, so it is the release, and not a lock held by
    // another process, that keeps them from writing.
    waitpid(child, nullptr, 0);
    close(answer[0]);
    close(answer[1]);
    EXPECT_EQ(got, '1') << "the folder is still held by this process";
    ProfileManager::CreateProfile("Ann", "Novice");
    ProfileManager::SelectProfile("Player");
    // The new profile gets no folder, and choosing "Player" leaves "options.cfg" as it was: after
    // the release the folder may belong to another copy.
    EXPECT_FALSE(fs::exists(Profiles() + "/Ann"));
    EXPECT_EQ(ReadBytes(OptionsFile()), options);
}

TEST_F(ProfileManagerTest, AnUnreadableSettingsFileLeavesTheProfileOut)
{
    PutProfile("Ann", "Ann.prf", std::string("\x40\0\0\0Ann", 7));  // a name count past the end
    ProfileManager::Startup();
    EXPECT_EQ(Names(), std::vector<std::string>{"Player"}) << "no readable profile: the first start";
    // The new default profile does not touch the file that could not be read, which keeps its
    // bytes for the player.
    EXPECT_EQ(ReadBytes(Profiles() + "/Ann/Ann.prf"), std::string("\x40\0\0\0Ann", 7));
}

// A rank needs both a Name and a MinScores element, though either may be empty: an empty score
// counts as 0. "NoScore", the nameless one and the element that is no Rank are left out, and equal
// scores keep the order of the file.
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
    // Loading a file with the wrong root element fails and also drops the ranks loaded before, so
    // no outdated table stays in use.
    EXPECT_TRUE(ProfileManager::Ranks().empty());
    EXPECT_FALSE(ProfileManager::LoadRanks("missing.xml"));
}

TEST_F(ProfileManagerTest, TheRankFollowsTheScore)
{
    ASSERT_TRUE(ProfileManager::LoadRanks(kRankTablePath));
    struct Case {
        int score;
        // Each limit is tried at its edge: 499 is still "Novice" and 500 already "Seeker". A score
        // of -1 is below the lowest rank, so the name stays as it was.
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
    // Both ranks ask for 500 points, and the last one that the score reaches is taken.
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
        // Put back after the progress was saved and before the settings are written, so that the
        // two files on disk disagree: 2500 points in one, the lowest rank in the other.
        ann->rank_name = "Novice";
        ASSERT_TRUE(ann->WriteProfileFile());
        ProfileManager::ResetForTesting();
    }
    ProfileManager::Startup();
    PlayerProfile* ann = ProfileManager::FindProfile("Ann");
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->rank_name, "Expert") << "shown before any game saves again";
    EXPECT_EQ(ann->score, 2500);
    // The rank's letters start at 11, after the name's 4 + 3 bytes and the rank's own count of 4.
    EXPECT_EQ(ReadBytes(Prf("Ann")).substr(11, 6), "Expert") << "and written back so";
}

TEST_F(ProfileManagerTest, UserDataFolderFollowsTheDesktopsDataFolderAndTheGameName)
{
    // This variable overrides everything else, as the end of the test shows, so it has to go
    // before the other rules can be seen.
    unsetenv(kUserDataVariable);
    const char* home = std::getenv("HOME");
    const char* data = std::getenv("XDG_DATA_HOME");
    // Kept to be put back at the end, because the environment belongs to the whole process. A
    // variable that was empty is treated as one that was not set.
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
    // An absolute XDG_DATA_HOME is used, and its closing slash is not doubled. A relative one is
    // ignored in favour of the folder under HOME, and with neither variable there is no folder at
    // all.
    for (const Case& c : cases) {
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        c.data ? setenv("XDG_DATA_HOME", c.data, 1) : unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(GetUserDataFolder(), c.expected) << (c.home ? c.home : "") << " " << (c.data ? c.data : "");
    }
    setenv("HOME", "/home/u", 1);
    unsetenv("XDG_DATA_HOME");
    // The game's name becomes a folder name, so an empty one, ".." or one with a slash gives no
    // user folder instead of a path somewhere else.
    for (const char* name : {"", "..", "a/b"}) {
        GameParams.game_name = name;
        EXPECT_EQ(GetUserDataFolder(), "") << name;
    }
    setenv(kUserDataVariable, "/tests/own", 1);
    // The game's name is still the refused "a/b" from the loop, so the override does not depend on
    // it.
    EXPECT_EQ(GetUserDataFolder(), "/tests/own");
    savedHome.empty() ? unsetenv("HOME") : setenv("HOME", savedHome.c_str(), 1);
    savedData.empty() ? unsetenv("XDG_DATA_HOME") : setenv("XDG_DATA_HOME", savedData.c_str(), 1);
}

TEST_F(ProfileManagerTest, WithoutAUserDataFolderProfilesLiveInMemoryOnly)
{
    unsetenv(kUserDataVariable);
    // With the variable unset and no usable game name, neither way to a user folder is left.
    GameParams.game_name = "";
    ProfileManager::Startup();
    ASSERT_NE(ProfileManager::GetCurrentProfile(), nullptr);
    EXPECT_EQ(ProfileManager::GetCurrentProfile()->name, "Player");
    EXPECT_FALSE(ProfileManager::GetCurrentProfile()->WriteProfileFile());
    // Without a folder there are no files to write or move, so the rename succeeds in memory
    // although writing the profile's file fails.
    EXPECT_TRUE(ProfileManager::RenameProfile("Player", "Ann"));
    EXPECT_EQ(Names(), std::vector<std::string>{"Ann"});
}

TEST_F(ProfileManagerTest, AFileNamingAnotherProfileNeverWritesThatProfilesData)
{
    std::string aliceTail = kDefaultTail, strayTail = kDefaultTail;
    // Byte 0 is the lowest byte of the music volume. With 11 in Alice's own file and 99 in the
    // stray one, the loaded volume tells which file was used.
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
    // The file in the folder of its own name wins. The other is neither loaded nor written over,
    // and the log names it.
    EXPECT_EQ(ProfileManager::FindProfile("Alice")->settings.music_volume, 11);
    EXPECT_NE(log.find(Profiles() + "/Player/Player.prf"), std::string::npos) << log;
}

// Volumes are held to 0 to 100 and the difficulty to 0 to 3, so 4613475 becomes 100, -3 becomes 0
// and 77 becomes 3. The last case stands on the limits and passes unchanged.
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
        // The eight switches complete the 20 bytes of settings, so the file has its full length
        // and only the numbers are out of range.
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
    // A folder ".svn" would be passed over by the scan, and "options.cfg" would stand where the
    // manager keeps its own file. The other two names are refused in the same way.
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
    // 'P' comes before 'o' and 's' in byte order, so the default profile is listed first.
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
    // The link's target holds a "Zoe.prf" too, so it looks just like the profile's own folder.
    // Only the link may be removed, not what lies behind it.
    fs::create_directory_symlink(root_ + "/elsewhere", Profiles() + "/Zoe");
    ProfileManager::DeleteProfile("Zoe");
    // symlink_status looks at the link itself, while a plain exists would follow it to its target
    // and tell nothing about whether the link is gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Profiles() + "/Zoe")));
    EXPECT_EQ(ReadBytes(root_ + "/elsewhere/precious"), "keep");
    EXPECT_TRUE(fs::is_regular_file(root_ + "/elsewhere/Zoe.prf"));
}
