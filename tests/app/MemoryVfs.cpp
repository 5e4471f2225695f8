/*
 * Serves file loads from a map of strings by putting a table of static functions in g_Vfs. Those
 * functions have no object of their own, so they reach the files and counters through s_current,
 * which holds one live object at a time.
 */
#include "MemoryVfs.h"

#include <cstdlib>
#include <cstring>

MemoryVfs* MemoryVfs::s_current = nullptr;

MemoryVfs::MemoryVfs()
{
    table_.LoadFile = &MemoryVfs::LoadFile;
    table_.FreeFile = &MemoryVfs::FreeFile;
    table_.Init = [] { return true; };
    table_.IsPackMode = [] { return false; };
    table_.SetPackMode = [](bool) {};
    previous_ = g_Vfs;
    g_Vfs = &table_;
    s_current = this;
}

MemoryVfs::~MemoryVfs()
{
    g_Vfs = previous_;
    s_current = nullptr;
}

void* MemoryVfs::LoadFile(const char* path, DWORD* size)
{
    if (!s_current || !path) return nullptr;
    ++s_current->loads_;
    auto it = s_current->files_.find(path);
    if (it == s_current->files_.end()) return nullptr;
    const std::string& bytes = it->second;
    char* buffer = static_cast<char*>(std::malloc(bytes.size() + 1));
    std::memcpy(buffer, bytes.data(), bytes.size());
    // The extra byte lets text be read as a C string. It is not part of the reported size.
    buffer[bytes.size()] = 0;
    if (size) *size = static_cast<DWORD>(bytes.size());
    ++s_current->outstanding_;
    return buffer;
}

void MemoryVfs::FreeFile(void** buffer)
{
    if (!buffer || !*buffer) return;
    std::free(*buffer);
    *buffer = nullptr;
    if (s_current) --s_current->outstanding_;
}
