/*
 * Registers a creator function for each dialog under its class name; the caller receives the new
 * object as a unique_ptr to the common base class.
 */
#include "ProfileDialogs.h"

#include <memory>

#include "CProfileDialog.h"
#include "CRecordsDialog.h"
#include "CSettingDialog.h"
#include "GuiClassFactory.h"

void RegisterProfileDialogs()
{
    RegisterGuiClass("CProfileDialog", [] { return std::unique_ptr<CBaseGui>(new CProfileDialog); });
    RegisterGuiClass("CRecordsDialog", [] { return std::unique_ptr<CBaseGui>(new CRecordsDialog); });
    RegisterGuiClass("CSettingDialog", [] { return std::unique_ptr<CBaseGui>(new CSettingDialog); });
}
