#pragma once
// The player profiles and the current one.
// PLACEHOLDER until the profile subsystem is built: no profile folder is read, so no profile exists unless a
// test makes one current.
#include "PlayerProfile.h"

class ProfileManager {
public:
    // Loads the profiles and makes one current; here it only registers the current profile with the shell.
    static void Startup();
    // The current profile; null when none exists.
    static PlayerProfile* GetCurrentProfile();
    // Tests: the profile (kept by the caller) becomes current; null leaves none.
    static void SetCurrentProfileForTesting(PlayerProfile* profile);
};
