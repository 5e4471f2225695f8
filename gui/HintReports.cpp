/*
 * Keeps one process-wide record of function pointers and passes each report directly to the
 * matching one, so a receiver runs before the reporting call returns.
 */
#include "HintReports.h"

namespace {

HintReportReceivers g_receivers;

}  // namespace

void InstallHintReportReceivers(const HintReportReceivers& receivers)
{
    // Copies the whole record: the caller's may go away afterwards, and a pointer left null
    // switches that report off.
    g_receivers = receivers;
}

void ReportButtonClick(const std::string& uniqueName)
{
    if (g_receivers.buttonClick) g_receivers.buttonClick(uniqueName);
}

void ReportDialogShown(const std::string& uniqueName)
{
    if (g_receivers.dialogShown) g_receivers.dialogShown(uniqueName);
}

void ReportDialogClosed(const std::string& uniqueName)
{
    if (g_receivers.dialogClosed) g_receivers.dialogClosed(uniqueName);
}

void ReportObjectFound(const std::string& type)
{
    if (g_receivers.objectFound) g_receivers.objectFound(type);
}

void ReportCombiObjectDragged(const std::string& type)
{
    if (g_receivers.combiObjectDragged) g_receivers.combiObjectDragged(type);
}
