#pragma once
// The mini-game format tests: a fresh folder for disk copies and a file-system module serving pack copies from
// memory, so that each loader's order (disk, then module) and root rule can be shown.
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "FormatTestUtil.h"
#include "VfsInterface.h"
#include "XmlTestUtil.h"

class MiniGameDocuments : public ::testing::Test {
protected:
    void SetUp() override
    {
        PackFiles().clear();
        previous_ = g_Vfs;
        g_Vfs = &Module();
    }
    void TearDown() override { g_Vfs = previous_; }

    // A disk copy in the working folder (folders made as needed).
    static void WriteDisk(const std::string& path, const std::string& text)
    {
        for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
            mkdir(path.substr(0, slash).c_str(), 0755);
        std::ofstream(path, std::ios::binary) << text;
    }
    static void WritePackCopy(const std::string& path, const std::string& text) { PackFiles()[path] = text; }

private:
    static std::map<std::string, std::string>& PackFiles()
    {
        static std::map<std::string, std::string> files;
        return files;
    }
    static void* Load(const char* path, DWORD* size)
    {
        auto it = PackFiles().find(path);
        if (it == PackFiles().end()) return nullptr;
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
    static VfsInterface& Module()
    {
        static VfsInterface module = {Load, nullptr, Free, nullptr, nullptr, nullptr, nullptr};
        return module;
    }

    InFolder folder_;
    VfsInterface* previous_ = nullptr;
};

// A record's text under a root, without the declaration: the body of a document or of a nested element.
template <class T>
std::string ElementText(const T& record, const char* name)
{
    const std::string text = WriteRecordText(record, name);
    return text.substr(text.find('<', 1));
}
