#include "DataFileLog.h"

#include <atomic>
#include <cstdio>

namespace {

// Set once at start-up; the loader thread reads it too.
std::atomic<DataFileLogSink> g_sink{nullptr};

}  // namespace

DataFileLogSink InstallDataFileLog(DataFileLogSink sink)
{
    return g_sink.exchange(sink);
}

void LogDataFile(const std::string& line)
{
    if (DataFileLogSink sink = g_sink.load()) {
        sink(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}
