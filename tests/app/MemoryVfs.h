#pragma once
// A file-system module table over files held in memory, put in place of the module for one test. It counts
// the buffers it hands out that have not come back.
#include <map>
#include <string>

#include "VfsInterface.h"

class MemoryVfs {
public:
    MemoryVfs();   // becomes g_Vfs
    ~MemoryVfs();  // puts the previous module back
    MemoryVfs(const MemoryVfs&) = delete;
    MemoryVfs& operator=(const MemoryVfs&) = delete;

    void Add(const std::string& path, const std::string& bytes) { files_[path] = bytes; }
    void Remove(const std::string& path) { files_.erase(path); }
    int OutstandingBuffers() const { return outstanding_; }
    int Loads() const { return loads_; }

private:
    static void* LoadFile(const char* path, DWORD* size);
    static void FreeFile(void** buffer);

    std::map<std::string, std::string> files_;
    int outstanding_ = 0;
    int loads_ = 0;
    VfsInterface table_{};
    VfsInterface* previous_ = nullptr;
    static MemoryVfs* s_current;
};
