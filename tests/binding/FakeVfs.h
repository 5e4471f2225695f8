/*
 * Keeps texts by path in one static map and hands out a new heap copy on each load, which Free
 * deletes. Before each test the fixture clears the map and the load count and points g_Vfs at its
 * own table, and afterwards it puts the earlier pointer back. A test calls Serve first and then
 * runs the reader.
 */
#pragma once
// A file-system module that serves texts from memory, for readers that must (or may) go through the module.
#include <algorithm>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "VfsInterface.h"

class FakeVfs {
public:
    static std::map<std::string, std::string>& Files()
    {
        static std::map<std::string, std::string> files;
        return files;
    }
    static int& Loads()
    {
        static int loads = 0;
        return loads;
    }

    static void* Load(const char* path, DWORD* size)
    {
        // Counted before the lookup, so misses are included.
        ++Loads();
        auto it = Files().find(path);
        if (it == Files().end()) return nullptr;
        // The extra byte holds the closing zero, which size leaves out.
        char* buffer = new char[it->second.size() + 1];
        std::copy(it->second.begin(), it->second.end(), buffer);
        buffer[it->second.size()] = 0;
        if (size) *size = static_cast<DWORD>(it->second.size());
        return buffer;
    }
    static void Free(void** buffer)
    {
        delete[] static_cast<char*>(*buffer);
        *buffer = nullptr;
    }
};

// Installs the fake module for each test, with no files.
class FakeVfsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeVfs::Files().clear();
        FakeVfs::Loads() = 0;
        previous_ = g_Vfs;
        g_Vfs = &vfs_;
    }
    void TearDown() override { g_Vfs = previous_; }

    static void Serve(const std::string& path, const std::string& text) { FakeVfs::Files()[path] = text; }

private:
    VfsInterface vfs_ = {FakeVfs::Load, nullptr, FakeVfs::Free, nullptr, nullptr, nullptr, nullptr};
    VfsInterface* previous_ = nullptr;
};
