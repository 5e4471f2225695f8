/*
 * Registers the physics dialogs with the class factory and routes saved-level queries through one
 * replaceable function pointer.
 */
#include "PhysicsDialogs.h"

#include <memory>

#include "CLevelEndDialog.h"
#include "CMiniGameDialog.h"
#include "GuiClassFactory.h"

namespace {

PhysicsLevelEntry* NoSavedLevel(const PlayerProfile*)
{
    return nullptr;
}

SavedLevelReader savedLevelReader = NoSavedLevel;

}  // namespace

void SetSavedLevelReader(SavedLevelReader reader)
{
    // Null falls back to the default reader, so the pointer is never null and SavedLevelOf can
    // call it untested.
    savedLevelReader = reader ? reader : NoSavedLevel;
}

PhysicsLevelEntry* SavedLevelOf(const PlayerProfile* profile)
{
    return savedLevelReader(profile);
}

void RegisterPhysicsDialogs()
{
    RegisterGuiClass("CLevelEndDialog", [] { return std::unique_ptr<CBaseGui>(new CLevelEndDialog); });
    RegisterGuiClass("CMiniGameDialog", [] { return std::unique_ptr<CBaseGui>(new CMiniGameDialog); });
}
