/*
 * Each entry pairs a class name with a lambda that makes a fresh dialog and hands over its
 * ownership.
 */
#include "EconomyDialogs.h"

#include <memory>

#include "CLaboratoryDialog.h"
#include "CShopDialog.h"
#include "GuiClassFactory.h"

void RegisterEconomyDialogs()
{
    RegisterGuiClass("CShopDialog", [] { return std::unique_ptr<CBaseGui>(new CShopDialog); });
    RegisterGuiClass("CLaboratoryDialog", [] { return std::unique_ptr<CBaseGui>(new CLaboratoryDialog); });
}
