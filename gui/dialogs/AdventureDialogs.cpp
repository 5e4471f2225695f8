#include "AdventureDialogs.h"

#include <memory>

#include "CAchievementsDialog.h"
#include "CTutorialDialog.h"
#include "GuiClassFactory.h"

void RegisterAdventureDialogs()
{
    RegisterGuiClass("CAchievementsDialog", [] { return std::unique_ptr<CBaseGui>(new CAchievementsDialog); });
    RegisterGuiClass("CTutorialDialog", [] { return std::unique_ptr<CBaseGui>(new CTutorialDialog); });
}
