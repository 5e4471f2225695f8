// The file-system module: serves the data folder (the working directory) and, in pack mode, the pack
// "Packs/pack.dat", a zip archive. Built as the plug-in VFS.so and loaded by the game at run time.
#include "DataPath.h"
#include "VfsInterface.h"

#include <physfs.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

const char* const kPackPath = "Packs/pack.dat";

// The module has no shut-down entry: the pack is released with the library (at exit or when unloaded),
// by the destructor of the object that holds its index.
struct PackState {
    ~PackState()
    {
        if (PHYSFS_isInit()) PHYSFS_deinit();
    }
    // Lower-case normalised path -> the entry's own name in the pack; filled once at Init, read-only after.
    std::unordered_map<std::string, std::string> index;
};

std::mutex g_initMutex;
bool g_initialised = false;
bool g_packMounted = false;
std::atomic<bool> g_packMode{false};
PackState g_pack;
std::unordered_map<std::string, std::string>& g_packIndex = g_pack.index;

void IndexPackFolder(const std::string& dir)
{
    char** list = PHYSFS_enumerateFiles(dir.c_str());
    if (!list) return;
    for (char** it = list; *it; ++it) {
        std::string entry = dir.empty() ? std::string(*it) : dir + "/" + *it;
        PHYSFS_Stat st;
        if (!PHYSFS_stat(entry.c_str(), &st)) continue;
        if (st.filetype == PHYSFS_FILETYPE_DIRECTORY)
            IndexPackFolder(entry);
        else
            g_packIndex.emplace(ToLowerAscii(entry), entry);
    }
    PHYSFS_freeList(list);
}

void* AllocateWithTerminator(size_t size)
{
    char* buf = static_cast<char*>(std::malloc(size + 1));
    if (buf) buf[size] = 0;
    return buf;
}

// The pack's own reason for the last failure, in the player's words where the archive's are terse.
const char* PackError()
{
    const PHYSFS_ErrorCode code = PHYSFS_getLastErrorCode();
    if (code == PHYSFS_ERR_UNSUPPORTED) return "no archive the game can read (cut short, damaged or of another kind)";
    if (code == PHYSFS_ERR_CORRUPT) return "its data is damaged";
    const char* why = PHYSFS_getErrorByCode(code);
    return why && *why ? why : "no reason given";
}

void* LoadFromPack(const std::string& norm, DWORD* size)
{
    auto it = g_packIndex.find(ToLowerAscii(norm));
    if (it == g_packIndex.end()) return nullptr;
    PHYSFS_File* f = PHYSFS_openRead(it->second.c_str());
    if (!f) {
        std::fprintf(stderr, "Pack %s: %s cannot be opened (%s)\n", kPackPath, it->second.c_str(), PackError());
        return nullptr;
    }
    PHYSFS_sint64 len = PHYSFS_fileLength(f);
    void* buf = len >= 0 && len < 0x7fffffff ? AllocateWithTerminator(static_cast<size_t>(len)) : nullptr;
    if (buf && PHYSFS_readBytes(f, buf, static_cast<PHYSFS_uint64>(len)) != len) {
        // A damaged entry (its data cut or failing its check): said, so a white screen has a reason.
        std::fprintf(stderr, "Pack %s: %s cannot be read (%s)\n", kPackPath, it->second.c_str(), PackError());
        std::free(buf);
        buf = nullptr;
    }
    PHYSFS_close(f);
    if (buf && size) *size = static_cast<DWORD>(len);
    return buf;
}

void* LoadFromDisk(const char* path, DWORD* size)
{
    std::string real = ResolveDataPath(path);
    if (real.empty()) return nullptr;
    FILE* f = std::fopen(real.c_str(), "rb");
    if (!f) return nullptr;
    void* buf = nullptr;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        long len = std::ftell(f);
        if (len >= 0 && len < 0x7fffffff && std::fseek(f, 0, SEEK_SET) == 0) {
            buf = AllocateWithTerminator(static_cast<size_t>(len));
            if (buf && std::fread(buf, 1, static_cast<size_t>(len), f) != static_cast<size_t>(len)) {
                std::free(buf);
                buf = nullptr;
            }
            if (buf && size) *size = static_cast<DWORD>(len);
        }
    }
    std::fclose(f);
    return buf;
}

void* VfsLoadFile(const char* path, DWORD* size)
{
    if (!path) return nullptr;
    std::string norm;
    if (!NormalizeDataPath(path, norm)) return nullptr;
    if (g_packMode.load() && g_packMounted) {
        if (void* buf = LoadFromPack(norm, size)) return buf;
    }
    return LoadFromDisk(norm.c_str(), size);
}

void VfsFreeFile(void** buffer)
{
    if (!buffer) return;
    std::free(*buffer);
    *buffer = nullptr;
}

bool VfsInit()
{
    std::lock_guard<std::mutex> lock(g_initMutex);
    if (g_initialised) return true;
    g_initialised = true;
    std::string pack = ResolveDataPath(kPackPath);
    if (pack.empty()) return true;
    if (!PHYSFS_isInit() && !PHYSFS_init(nullptr)) {
        std::fprintf(stderr, "Pack %s cannot be opened: %s; only the data folder's files are used\n", pack.c_str(),
                     PackError());
        return true;
    }
    if (!PHYSFS_mount(pack.c_str(), nullptr, 0)) {
        // Cut short, damaged or no archive at all: the game goes on with the loose files, and says so.
        std::fprintf(stderr, "Pack %s cannot be read: %s; only the data folder's files are used\n", pack.c_str(),
                     PackError());
        return true;
    }
    g_packMounted = true;
    IndexPackFolder(std::string());
    if (g_packIndex.empty()) std::fprintf(stderr, "Pack %s holds no files\n", pack.c_str());
    g_packMode = true;
    return true;
}

bool VfsIsPackMode()
{
    return g_packMode.load();
}

void VfsSetPackMode(bool packed)
{
    g_packMode = packed;
}

VfsInterface g_interface = {VfsLoadFile, nullptr, VfsFreeFile, VfsInit, nullptr, VfsIsPackMode, VfsSetPackMode};

}  // namespace

extern "C" __attribute__((visibility("default"))) void* GetModuleDescription()
{
    return &g_interface;
}
