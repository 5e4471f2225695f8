/*
 * Gives the profile tests a temporary folder of their own and catches what the code under test
 * writes to standard error. Set-up points the user data variable at that folder, sets the default
 * game parameters and serves a rank table from memory, then resets the profile manager; tear-down
 * undoes this and deletes the folder. The Put helpers lay files where the profile code looks for
 * them. An ErrorPipe swaps descriptor 2 when made and swaps it back in Take.
 */
#include "ProfileTestUtil.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "CurrentProfile.h"
#include "GameParamsFormat.h"
#include "ProfileFile.h"
#include "ProfileManager.h"
#include "UserDataFolder.h"

namespace fs = std::filesystem;

const char* const kSampleRanks =
    "<Rank><Name>Seeker</Name><MinScores>500</MinScores></Rank>"
    "<Rank><Name>Novice</Name><MinScores>0</MinScores></Rank>"
    "<Rank><Name>Expert</Name><MinScores>2000</MinScores></Rank>";

std::string SettingsFileBytes(const std::string& name, const std::string& rank, const std::string& tail)
{
    std::string bytes;
    AppendProfileString(&bytes, name);
    AppendProfileString(&bytes, rank);
    return bytes + tail;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

ErrorPipe::ErrorPipe()
{
    // Text buffered earlier must go to the old standard error, not into the pipe.
    std::fflush(stderr);
    if (pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
    saved_ = dup(2);
    dup2(fds_[1], 2);
}

ErrorPipe::~ErrorPipe()
{
    // Take sets saved_ to -1, so a capture that was ended by hand is not ended twice.
    if (saved_ >= 0) Take();
}

std::string ErrorPipe::Take()
{
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    saved_ = -1;
    // Descriptor 2 was the other write end and is already restored, so this close lets the read
    // loop reach end of file instead of blocking.
    close(fds_[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fds_[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(fds_[0]);
    return text;
}

void ProfileFolderTest::SetUp()
{
    std::string pattern = (fs::temp_directory_path() / "profile_test_XXXXXX").string();
    // mkdtemp writes the real name over the X's in place, so pattern is the folder's path
    // afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    user_ = root_ + "/user";
    setenv(kUserDataVariable, user_.c_str(), 1);
    GameParams = TGameParams();
    GameParams.default_player_name = "Player";
    GameParams.default_settings = {35, 65, true, false};
    vfs_ = std::make_unique<MemoryVfs>();
    SetRanks(kSampleRanks);
    ProfileManager::ResetForTesting();
}

void ProfileFolderTest::TearDown()
{
    ProfileManager::ResetForTesting();
    SetCurrentProfileReader(nullptr);
    vfs_.reset();
    GameParams = TGameParams();
    unsetenv(kUserDataVariable);
    // With an error code a failed removal does not throw out of the tear-down.
    std::error_code ec;
    fs::remove_all(root_, ec);
}

void ProfileFolderTest::PutProfile(const std::string& folder, const std::string& fileName, const std::string& bytes)
{
    WriteBytes(Profiles() + "/" + folder + "/" + fileName, bytes);
}

void ProfileFolderTest::PutOptions(const std::string& currentName)
{
    std::string bytes;
    AppendProfileString(&bytes, currentName);
    WriteBytes(OptionsFile(), bytes);
}

void ProfileFolderTest::SetRanks(const std::string& rankElements)
{
    vfs_->Add(kRankTablePath, "<Ranks>" + rankElements + "</Ranks>");
}
