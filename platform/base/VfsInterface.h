#pragma once
// The file-system module's table of operations, as the module's "GetModuleDescription" export hands it out.
// The order of the entries is part of the contract between the game and the module.
#include <cstdint>

using DWORD = uint32_t;

struct VfsInterface {
    // The whole file in a module-owned buffer followed by a zero byte; null when it is neither in the pack nor on disk.
    void* (*LoadFile)(const char* path, DWORD* size);
    void* reserved1;  // never called
    // Frees a buffer of LoadFile; takes the address of the variable that holds it and clears that variable.
    void (*FreeFile)(void** buffer);
    bool (*Init)();
    void* reserved2;  // never called
    bool (*IsPackMode)();
    void (*SetPackMode)(bool packed);
};

// The video module's interface: loaded when present and kept, never called.
struct VideoInterface {
    void* entries[16];
};

using GetModuleDescriptionFn = void* (*)();

// The loaded modules; null while a module is missing. Set by start-up, read by every data reader.
extern VfsInterface* g_Vfs;
extern VideoInterface* g_Video;
