#pragma once
// Helpers of the adventure format tests: files on disk in the working folder, and the cases of a record read.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "XmlTestUtil.h"

// Writes the text to a file of the working folder, making its folders.
inline void WriteDiskFile(const std::string& path, const std::string& text)
{
    const std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

template <class T>
struct ReadCase {
    const char* what;
    std::string xml;
    bool loads;
    std::function<void(const T&)> check;
};

// Reads each case into a fresh record and checks the result and the members.
template <class T>
void RunReadCases(const std::vector<ReadCase<T>>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        T record;
        EXPECT_EQ(ReadRecordText(c.xml, &record), c.loads);
        if (c.check) c.check(record);
    }
}

// The record written under a root and read back into a fresh record.
template <class T>
T WrittenAndReadBack(const T& record)
{
    T read;
    EXPECT_TRUE(ReadRecordText(WriteRecordText(record), &read));
    return read;
}
