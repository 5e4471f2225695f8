#include "EffectsTestUtil.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "ImageDecoder.h"
#include "VfsInterface.h"

std::string PngBytes(const std::vector<uint32_t>& pixels, int width, int height)
{
    char name[] = "/tmp/effects_png_XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return {};
    close(fd);
    std::string bytes;
    if (WritePngArgb(name, pixels.data(), width, height)) {
        std::ifstream in(name, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::remove(name);
    return bytes;
}

std::string SolidPng(int width, int height, uint32_t colour)
{
    return PngBytes(std::vector<uint32_t>(static_cast<size_t>(width) * height, colour), width, height);
}

std::string SampleDataSuite::s_previousFolder;
void* SampleDataSuite::s_module = nullptr;
bool SampleDataSuite::s_ready = false;

void SampleDataSuite::SetUpTestSuite()
{
    char* cwd = getcwd(nullptr, 0);
    s_previousFolder = cwd ? cwd : "/";
    std::free(cwd);
    ASSERT_EQ(chdir(GAME_SOURCE_DIR "/sample-data"), 0);
    // Opened here rather than through the module loader so that it can be closed before exit.
    s_module = dlopen(GAME_BIN_DIR "/VFS.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(s_module, nullptr) << dlerror();
    auto describe = reinterpret_cast<GetModuleDescriptionFn>(dlsym(s_module, "GetModuleDescription"));
    ASSERT_NE(describe, nullptr);
    g_Vfs = static_cast<VfsInterface*>(describe());
    ASSERT_NE(g_Vfs, nullptr);
    g_Vfs->Init();
    s_ready = true;
}

void SampleDataSuite::TearDownTestSuite()
{
    g_Vfs = nullptr;
    if (s_module) dlclose(s_module);
    s_module = nullptr;
    s_ready = false;
    if (chdir(s_previousFolder.c_str()) != 0) std::abort();
}
