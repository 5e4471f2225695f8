/*
 * Ties the class names of the dialogs to functions that build them, so that a dialog can be
 * created from its name as a string. One call fills the registry, and it has to run before
 * anything asks for one of these names.
 */
#include "AdventureDialogs.h"

#include <memory>

#include "CAchievementsDialog.h"
#include "CComicsDialog.h"
#include "CDialogsDialog.h"
#include "CGlobalHelpDialog.h"
#include "CGlobalMapHidingDialog.h"
#include "CGlobalMapLocations.h"
#include "CGlobalObjectDialog.h"
#include "CHintDialog.h"
#include "CPromtDialog.h"
#include "CSubSubLocationDialog.h"
#include "CTutorialDialog.h"
#include "GuiClassFactory.h"

namespace {

// Gives the registry a plain function of one signature for whichever class is named; the new
// dialog is owned by the caller through the base pointer.
template <class T>
std::unique_ptr<CBaseGui> Make()
{
    return std::make_unique<T>();
}

}  // namespace

void RegisterAdventureDialogs()
{
    RegisterGuiClass("CComicsDialog", &Make<CComicsDialog>);
    RegisterGuiClass("CDialogsDialog", &Make<CDialogsDialog>);
    RegisterGuiClass("CGlobalHelpDialog", &Make<CGlobalHelpDialog>);
    RegisterGuiClass("CHintDialog", &Make<CHintDialog>);
    RegisterGuiClass("CPromtDialog", &Make<CPromtDialog>);
    RegisterGuiClass("CSubSubLocationDialog", &Make<CSubSubLocationDialog>);
    RegisterGuiClass("CAchievementsDialog", &Make<CAchievementsDialog>);
    RegisterGuiClass("CTutorialDialog", &Make<CTutorialDialog>);
    RegisterGuiClass("CGlobalObjectDialog", &Make<CGlobalObjectDialog>);
    RegisterGuiClass("CGlobalMapHidingDialog", &Make<CGlobalMapHidingDialog>);
    RegisterGuiClass("CGlobalMapLocations", &Make<CGlobalMapLocations>);
}
