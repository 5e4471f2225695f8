#pragma once
// What the controls tell the guided-hint driver: a button pressed, a dialog shown or closed, each by its
// "unique_name". The driver belongs to the adventure above the toolkit and installs its receivers at start-up;
// until then the reports go nowhere.
#include <string>

struct HintReportReceivers {
    void (*buttonClick)(const std::string& uniqueName) = nullptr;
    void (*dialogShown)(const std::string& uniqueName) = nullptr;
    void (*dialogClosed)(const std::string& uniqueName) = nullptr;
};

// Replaces the receivers (a default-made record removes them).
void InstallHintReportReceivers(const HintReportReceivers& receivers);

void ReportButtonClick(const std::string& uniqueName);
void ReportDialogShown(const std::string& uniqueName);
void ReportDialogClosed(const std::string& uniqueName);
