/*
 * Passes what the level session hands to a dialog on to the function pointers
 * InstallLevelDialogHooks copied in; with a null dialog or an unset hook the call does nothing, so
 * it may come before the hooks.
 */
#include "LevelDialogHooks.h"

namespace {

LevelDialogHooks g_hooks;

}  // namespace

void InstallLevelDialogHooks(const LevelDialogHooks& hooks)
{
    g_hooks = hooks;
}

void SetLevelEndResults(CBaseGui* dialog, int scores, int bonus, float seconds)
{
    if (dialog && g_hooks.setLevelEndResults) g_hooks.setLevelEndResults(dialog, scores, bonus, seconds);
}

void SetMapProgress(CBaseGui* dialog, int part, bool reveal)
{
    if (dialog && g_hooks.setMapProgress) g_hooks.setMapProgress(dialog, part, reveal);
}

void SetBodyDialogBody(CBaseGui* dialog, b2Body* body)
{
    if (dialog && g_hooks.setBodyDialogBody) g_hooks.setBodyDialogBody(dialog, body);
}
