/*
 * Enters one maker per adventure dialog in the class factory, keyed by the class name, so the
 * factory can create them without knowing their types.
 */
#include "AdventureDialogs.h"

#include <memory>

#include "CAchievementsDialog.h"
#include "CGlobalMapHidingDialog.h"
#include "CGlobalMapLocations.h"
#include "CGlobalObjectDialog.h"
#include "CTutorialDialog.h"
#include "GuiClassFactory.h"

void RegisterAdventureDialogs()
{
    // Registering builds no dialog; each run of a maker returns a new one, owned by the caller
    // through the base pointer.
    RegisterGuiClass("CAchievementsDialog", [] { return std::unique_ptr<CBaseGui>(new CAchievementsDialog); });
    RegisterGuiClass("CTutorialDialog", [] { return std::unique_ptr<CBaseGui>(new CTutorialDialog); });
    RegisterGuiClass("CGlobalObjectDialog", [] { return std::unique_ptr<CBaseGui>(new CGlobalObjectDialog); });
    RegisterGuiClass("CGlobalMapHidingDialog", [] { return std::unique_ptr<CBaseGui>(new CGlobalMapHidingDialog); });
    RegisterGuiClass("CGlobalMapLocations", [] { return std::unique_ptr<CBaseGui>(new CGlobalMapLocations); });
}
