// Saves that cannot be written are said in the log and keep the old file; a save that is written reaches the
// disk with its folder. The folder cannot be made read-only for a test that may run with every permission,
// so a file-size limit of zero makes every write fail instead.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "PlayerProfile.h"
#include "ProfileFile.h"
#include "ProfileManager.h"
#include "ProfileTestUtil.h"

namespace fs = std::filesystem;

namespace {

// Folders synced (their inode numbers), and the size of the watched file at that moment.
struct SyncRecord {
    ino_t folder;
    std::string watchedBytes;
};
std::vector<SyncRecord> g_folderSyncs;
std::string g_watched;

}  // namespace

// The profile library is linked into this program, so its calls reach this definition: it notes syncs of
// folders, then syncs for real.
extern "C" int fsync(int fd)
{
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) g_folderSyncs.push_back({st.st_ino, ReadBytes(g_watched)});
    return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace {

// Every write of the process fails while it lives.
class NoWrites {
public:
    NoWrites()
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, SIG_IGN);
        rlimit none = saved_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoWrites() { setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    rlimit saved_{};
};

class SaveDurabilityTest : public ProfileFolderTest {};

}  // namespace

TEST_F(SaveDurabilityTest, AFailedSaveIsLoggedWithItsPathAndKeepsTheOldFile)
{
    ProfileManager::Startup();
    PlayerProfile* player = ProfileManager::GetCurrentProfile();
    ASSERT_NE(player, nullptr);
    const std::string before = ReadBytes(Prf("Player"));
    ASSERT_FALSE(before.empty());

    player->settings.music_volume = 7;
    ErrorPipe errors;
    bool written = true;
    {
        NoWrites limit;
        written = player->WriteProfileFile();
    }
    const std::string log = errors.Take();
    EXPECT_FALSE(written);
    EXPECT_NE(log.find(Prf("Player")), std::string::npos) << log;
    EXPECT_EQ(ReadBytes(Prf("Player")), before);
    // No temporary file is left behind in the folder.
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(Profiles() + "/Player")) entries += entry.is_regular_file();
    EXPECT_EQ(entries, 1);
}

TEST_F(SaveDurabilityTest, ANewProfileWhoseFileCannotBeWrittenIsNotMade)
{
    ProfileManager::Startup();
    ErrorPipe errors;
    {
        NoWrites limit;
        ProfileManager::CreateProfile("Ann", "Novice");
    }
    const std::string log = errors.Take();
    EXPECT_EQ(ProfileManager::FindProfile("Ann"), nullptr);
    EXPECT_NE(log.find(Prf("Ann")), std::string::npos) << log;
}

TEST_F(SaveDurabilityTest, AFirstStartThatCannotWriteStillHasAPlayerForTheRun)
{
    ErrorPipe errors;
    {
        NoWrites limit;
        ProfileManager::Startup();
    }
    const std::string log = errors.Take();
    ASSERT_NE(ProfileManager::GetCurrentProfile(), nullptr);
    EXPECT_EQ(ProfileManager::GetCurrentProfile()->name, "Player");
    EXPECT_NE(log.find(Prf("Player")), std::string::npos) << log;
}

TEST_F(SaveDurabilityTest, TheFolderIsSyncedAfterTheRename)
{
    ProfileManager::Startup();
    PlayerProfile* player = ProfileManager::GetCurrentProfile();
    ASSERT_NE(player, nullptr);
    player->settings.music_volume = 9;
    g_watched = Prf("Player");
    g_folderSyncs.clear();
    ASSERT_TRUE(player->WriteProfileFile());
    struct stat folder;
    ASSERT_EQ(stat((Profiles() + "/Player").c_str(), &folder), 0);
    const std::string after = ReadBytes(Prf("Player"));
    bool synced = false;
    for (const SyncRecord& sync : g_folderSyncs) synced |= sync.folder == folder.st_ino && sync.watchedBytes == after;
    EXPECT_TRUE(synced) << "the profile's folder was not synced once the new file was in place";
    g_watched.clear();
}
