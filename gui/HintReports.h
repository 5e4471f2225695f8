#pragma once
// What the controls and the games tell the guided-hint driver: a button pressed, a dialog shown or closed, each
// by its "unique_name", and the type of an object the player found or picked up to assemble. The driver
// belongs to the adventure above the toolkit and installs its receivers at start-up (InstallHintEventReceivers).
#include <string>

struct HintReportReceivers {
    void (*buttonClick)(const std::string& uniqueName) = nullptr;
    void (*dialogShown)(const std::string& uniqueName) = nullptr;
    void (*dialogClosed)(const std::string& uniqueName) = nullptr;
    void (*objectFound)(const std::string& type) = nullptr;
    void (*combiObjectDragged)(const std::string& type) = nullptr;
};

// Replaces the receivers (a default-made record removes them).
void InstallHintReportReceivers(const HintReportReceivers& receivers);

void ReportButtonClick(const std::string& uniqueName);
void ReportDialogShown(const std::string& uniqueName);
void ReportDialogClosed(const std::string& uniqueName);
void ReportObjectFound(const std::string& type);
void ReportCombiObjectDragged(const std::string& type);
