#pragma once
// A user data folder of the test's own, the game parameters a new profile takes, and a rank table served by
// an in-memory file-system module.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MemoryVfs.h"

// The bytes of a settings file: the name and rank texts, then `tail` (the fields after them).
std::string SettingsFileBytes(const std::string& name, const std::string& rank, const std::string& tail);
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

// Standard error into a pipe while it lives (the log of a program without an engine): a pipe takes no notice of
// a file-size limit, which a capture file would.
class ErrorPipe {
public:
    ErrorPipe();
    ~ErrorPipe();
    // Ends the capture and gives what was written.
    std::string Take();

private:
    int fds_[2] = {-1, -1};
    int saved_ = -1;
};

class ProfileFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // U/Profiles and its parts.
    std::string Profiles() const { return user_ + "/Profiles"; }
    std::string Prf(const std::string& name) const { return Profiles() + "/" + name + "/" + name + ".prf"; }
    std::string OptionsFile() const { return Profiles() + "/options.cfg"; }
    // A profile folder holding the given settings file.
    void PutProfile(const std::string& folder, const std::string& fileName, const std::string& bytes);
    void PutOptions(const std::string& currentName);
    void SetRanks(const std::string& rankElements);

    std::string root_;  // holds U and anything a test puts beside it
    std::string user_;  // U
    std::unique_ptr<MemoryVfs> vfs_;
};

// Ranks "Novice" 0, "Seeker" 500, "Expert" 2000, in another order in the file.
extern const char* const kSampleRanks;
