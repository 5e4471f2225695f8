/*
 * Finds a plug-in library by trying three places in turn, then calls its exported entry function
 * and hands back the result untyped.
 */
#include "ModuleLoader.h"
#include "InstallLayout.h"
#include "VfsInterface.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

std::string ExecutableFolder()
{
    char buf[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0) return "./";
    std::string path(buf, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

void* LoadModuleDescription(const std::string& name)
{
    std::string file = name + ".so";
    const std::string folder = ExecutableFolder();
    // RTLD_NOW resolves symbols at once, so a library with missing ones fails here and the next
    // place is tried.
    void* lib = dlopen((folder + file).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) lib = dlopen((InstalledModuleFolder(folder) + file).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) lib = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) return nullptr;
    auto entry = reinterpret_cast<GetModuleDescriptionFn>(dlsym(lib, "GetModuleDescription"));
    if (!entry) {
        dlclose(lib);
        return nullptr;
    }
    return entry();
}
