/*
 * Collects reported events until the hint pass has tested them: the installed receivers write into
 * the single static record set that HintEvents returns, and ClearFrame empties the per-frame part
 * of it.
 */
#include "HintEventRecords.h"

#include "HintReports.h"

void HintEventRecords::ClearFrame()
{
    clickedButtons.clear();
    closedDialogs.clear();
    shownDialogs.clear();
    pickedComposite.clear();
    foundObject.clear();
    createdComposite.clear();
    objectRotated = false;
}

HintEventRecords& HintEvents()
{
    static HintEventRecords records;
    return records;
}

void InstallHintEventReceivers()
{
    HintReportReceivers receivers;
    receivers.buttonClick = [](const std::string& name) { HintEvents().clickedButtons.insert(name); };
    receivers.dialogShown = [](const std::string& name) { HintEvents().shownDialogs.insert(name); };
    receivers.dialogClosed = [](const std::string& name) { HintEvents().closedDialogs.insert(name); };
    // This is one string, not a set, so of two finds before the next clear only the later type
    // remains.
    receivers.objectFound = [](const std::string& type) { HintEvents().foundObject = type; };
    receivers.combiObjectDragged = [](const std::string& type) { HintEvents().pickedComposite = type; };
    InstallHintReportReceivers(receivers);
}
