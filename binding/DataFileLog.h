#pragma once
// Where the data layer writes its line about a data file it could not read as written. Start-up points it at
// the engine's log; a program that installs nothing (a data tool) gets the lines on its standard error.
#include <string>

using DataFileLogSink = void (*)(const std::string& line);

// Installs the sink and returns the one before (null: standard error).
DataFileLogSink InstallDataFileLog(DataFileLogSink sink);

// Writes one line through the sink.
void LogDataFile(const std::string& line);
