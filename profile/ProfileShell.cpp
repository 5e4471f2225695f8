/*
 * Fills the shell's table with small functions that pass its requests on to the profile manager
 * and the current profile. Those that work on a profile look it up at the time of the call and do
 * nothing, or answer false, when there is none.
 */
#include "ProfileShell.h"

#include "PlayerProfile.h"
#include "ProfileManager.h"
#include "ShellServices.h"

void InstallProfileServices()
{
    ShellServices& s = Shell();
    s.profileStartup = [] { return ProfileManager::Startup(); };
    s.releaseUserFolder = [] { ProfileManager::ReleaseUserFolder(); };
    s.currentProfile = [](ShellProfileInfo* info) {
        PlayerProfile* p = ProfileManager::GetCurrentProfile();
        if (!p) return false;
        // A null info merely asks whether a profile exists.
        if (info) {
            info->name = p->name.c_str();
            info->rankName = p->rank_name.c_str();
            info->gameFinished = p->progress.story_finished;
            info->freePlayUnlocked = p->progress.free_play_unlocked;
            info->storyStarted = p->progress.StoryStarted();
        }
        return true;
    };
    s.applyProfileSettings = [] {
        if (PlayerProfile* p = ProfileManager::GetCurrentProfile()) p->ApplySettings();
    };
    s.loadProgress = [] {
        PlayerProfile* p = ProfileManager::GetCurrentProfile();
        // False stands for no profile, free play or an unreadable file alike.
        return p && p->LoadProgress();
    };
    s.writeProfileFile = [] {
        if (PlayerProfile* p = ProfileManager::GetCurrentProfile()) p->WriteProfileFile();
    };
    s.setRelaxMode = [](bool relax) {
        if (PlayerProfile* p = ProfileManager::GetCurrentProfile()) p->settings.relax_mode = relax;
    };
    s.resetProgress = [] {
        // This clears the memory alone: the progress file keeps its content until the next save,
        // and score and rank name stay as they were.
        if (PlayerProfile* p = ProfileManager::GetCurrentProfile()) p->progress = ProfileProgress();
    };
}
