/*
 * Connects the physics dialogs to code that knows them only as CBaseGui. Registration gives the
 * class factory a creator for each dialog and installs hooks through which callers pass values in.
 * The saved-level reader is a replaceable function shared by whoever calls SavedLevelOf.
 */
#include "PhysicsDialogs.h"

#include <memory>

#include "CBodyDialog.h"
#include "CGlobalMapDialog.h"
#include "CLevelEndDialog.h"
#include "CMiniGameDialog.h"
#include "GuiClassFactory.h"
#include "LevelDialogHooks.h"
#include "LevelSave.h"

namespace {

PhysicsLevelEntry* ProfileSavedLevel(const PlayerProfile* profile)
{
    return GetSavedLevel(profile);
}

SavedLevelReader savedLevelReader = ProfileSavedLevel;

}  // namespace

void SetSavedLevelReader(SavedLevelReader reader)
{
    // Null falls back to the default, so SavedLevelOf can call the reader without a check.
    savedLevelReader = reader ? reader : ProfileSavedLevel;
}

PhysicsLevelEntry* SavedLevelOf(const PlayerProfile* profile)
{
    return savedLevelReader(profile);
}

void RegisterPhysicsDialogs()
{
    RegisterGuiClass("CLevelEndDialog", [] { return std::unique_ptr<CBaseGui>(new CLevelEndDialog); });
    RegisterGuiClass("CMiniGameDialog", [] { return std::unique_ptr<CBaseGui>(new CMiniGameDialog); });
    RegisterGuiClass("CGlobalMapDialog", [] { return std::unique_ptr<CBaseGui>(new CGlobalMapDialog); });
    RegisterGuiClass("CBodyDialog", [] { return std::unique_ptr<CBaseGui>(new CBodyDialog); });
    LevelDialogHooks hooks;
    // The hooks check the class first and leave a null or different dialog alone. They only store
    // values, which the dialogs read in Open, so they must run before it.
    hooks.setLevelEndResults = [](CBaseGui* dialog, int scores, int bonus, float seconds) {
        if (auto* end = dynamic_cast<CLevelEndDialog*>(dialog)) {
            end->scores = scores;
            end->bonus = bonus;
            end->time = seconds;
        }
    };
    hooks.setMapProgress = [](CBaseGui* dialog, int part, bool reveal) {
        if (auto* map = dynamic_cast<CGlobalMapDialog*>(dialog)) {
            map->requestedPart = part;
            map->reveal = reveal;
        }
    };
    hooks.setBodyDialogBody = [](CBaseGui* dialog, b2Body* body) {
        if (auto* roles = dynamic_cast<CBodyDialog*>(dialog)) roles->SetBody(body);
    };
    InstallLevelDialogHooks(hooks);
}
