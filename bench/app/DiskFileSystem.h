#pragma once
// The data folder on disk standing in for the file-system module, as the benchmarks run without the plug-in.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "DataPath.h"
#include "VfsInterface.h"

// A buffer the caller gives back with FreeDiskBuffer, holding the bytes and a zero after them.
inline void* BufferOfBytes(const std::string& bytes, DWORD* size)
{
    char* buffer = static_cast<char*>(std::malloc(bytes.size() + 1));
    if (!buffer) return nullptr;
    std::memcpy(buffer, bytes.data(), bytes.size());
    buffer[bytes.size()] = 0;
    if (size) *size = static_cast<DWORD>(bytes.size());
    return buffer;
}

inline void* LoadDiskFile(const char* path, DWORD* size)
{
    const std::string real = ResolveDataPath(path ? path : "");
    std::ifstream in(real, std::ios::binary);
    if (real.empty() || !in) return nullptr;
    return BufferOfBytes(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), size);
}

inline void FreeDiskBuffer(void** buffer)
{
    std::free(*buffer);
    *buffer = nullptr;
}
