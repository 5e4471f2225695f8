#include "HintReports.h"

void InstallHintReportReceivers(const HintReportReceivers&) {}
void ReportButtonClick(const std::string&) {}
void ReportDialogShown(const std::string&) {}
void ReportDialogClosed(const std::string&) {}
