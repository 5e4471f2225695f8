/*
 * Loads VFS.so by hand and publishes the table it describes as g_Vfs, while the caller holds the
 * library handle for closing.
 */
#include "VfsModule.h"

#include <dlfcn.h>

#include "VfsInterface.h"

::testing::AssertionResult OpenVfsModule(void*& module)
{
    module = dlopen(GAME_BIN_DIR "/VFS.so", RTLD_NOW | RTLD_LOCAL);
    if (!module) return ::testing::AssertionFailure() << dlerror();
    auto describe = reinterpret_cast<GetModuleDescriptionFn>(dlsym(module, "GetModuleDescription"));
    if (!describe) return ::testing::AssertionFailure() << "the module has no GetModuleDescription";
    g_Vfs = static_cast<VfsInterface*>(describe());
    if (!g_Vfs) return ::testing::AssertionFailure() << "the module describes no table";
    g_Vfs->Init();
    return ::testing::AssertionSuccess();
}

void CloseVfsModule(void*& module)
{
    // Cleared before the unload, because the table was handed out by the library about to go.
    g_Vfs = nullptr;
    if (module) dlclose(module);
    module = nullptr;
}
