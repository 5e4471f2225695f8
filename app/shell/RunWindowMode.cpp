#include "RunWindowMode.h"

namespace {

// One choice per run, set by start-up before the first frame.
WindowModeChoice g_choice = WindowModeChoice::Profile;
// The profile's setting when the choice was first applied; the choice ends when the setting leaves it.
bool g_baselineTaken = false;
bool g_baseline = false;

}  // namespace

void ChooseWindowModeForRun(WindowModeChoice choice)
{
    g_choice = choice;
    g_baselineTaken = false;
}

bool FullScreenForRun(bool hasProfile, bool profileFullScreen, bool* decided)
{
    if (g_choice != WindowModeChoice::Profile && hasProfile) {
        if (!g_baselineTaken) {
            g_baseline = profileFullScreen;
            g_baselineTaken = true;
        } else if (profileFullScreen != g_baseline) {
            g_choice = WindowModeChoice::Profile;
        }
    }
    if (g_choice == WindowModeChoice::Profile) {
        if (decided) *decided = hasProfile;
        return hasProfile && profileFullScreen;
    }
    if (decided) *decided = true;
    return g_choice == WindowModeChoice::FullScreen;
}
