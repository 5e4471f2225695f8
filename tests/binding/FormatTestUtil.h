#pragma once
// Working folders of the format tests: a fixture folder read in place, or a fresh one to write into.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

// Works in the folder until the object goes; an empty folder name makes a fresh temporary one, removed after.
class InFolder {
public:
    explicit InFolder(const std::string& folder = std::string())
    {
        char buf[4096];
        previous_ = getcwd(buf, sizeof(buf)) ? buf : "/";
        path_ = folder;
        if (path_.empty()) {
            char templ[] = "/tmp/format_test_XXXXXX";
            const char* made = mkdtemp(templ);
            path_ = made ? made : "/tmp";
            owned_ = made != nullptr;
        }
        if (chdir(path_.c_str()) != 0) ADD_FAILURE() << "cannot enter " << path_;
    }
    ~InFolder()
    {
        if (chdir(previous_.c_str()) != 0) std::perror("chdir");
        std::error_code ec;
        if (owned_) std::filesystem::remove_all(path_, ec);
    }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::string previous_;
    std::string path_;
    bool owned_ = false;
};

inline std::string FixtureFolder(const char* name)
{
    return std::string(GAME_SOURCE_DIR) + "/tests/fixtures/" + name;
}

inline std::string SampleDataFolder()
{
    return std::string(GAME_SOURCE_DIR) + "/sample-data";
}
