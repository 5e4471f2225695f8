#pragma once
// A user data folder of the test's own for the profiles, with the game parameters start-up reads for the
// first profile ("Player").
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "GameParamsFormat.h"
#include "ProfileManager.h"
#include "UserDataFolder.h"

class TestUserData {
public:
    ~TestUserData() { Release(); }

    // Makes the folder and points the profiles at it, with no profile loaded yet; false when it cannot be made.
    bool Make(const char* prefix)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "_XXXXXX")).string();
        if (!mkdtemp(pattern.data())) return false;
        path_ = pattern;
        setenv(kUserDataVariable, path_.c_str(), 1);
        GameParams = TGameParams();
        GameParams.default_player_name = "Player";
        FreePlayMode = false;
        ProfileManager::ResetForTesting();
        return true;
    }

    // Forgets the profiles and the parameters and removes the folder.
    void Release()
    {
        if (path_.empty()) return;
        ProfileManager::ResetForTesting();
        GameParams = TGameParams();
        unsetenv(kUserDataVariable);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        path_.clear();
    }

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};
