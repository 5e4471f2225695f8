// The file-system module loaded as the game loads it: a shared library opened at run time.
#include "PackWriter.h"
#include "VfsInterface.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class VfsModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("vfs_" + std::to_string(::getpid()));
        // Leftovers from an earlier run with the same process id go first; an old Packs folder
        // could turn pack mode on.
        fs::remove_all(root_);
        fs::create_directories(root_ / "Data");
        std::ofstream(root_ / "Data" / "Foo.xml") << "<disk/>";
        old_ = fs::current_path();
        // The module is asked for relative paths, so the working directory has to be the test's
        // root before Load.
        fs::current_path(root_);
    }
    void TearDown() override
    {
        if (lib_) dlclose(lib_);  // the next test gets a fresh module
        fs::current_path(old_);
        fs::remove_all(root_);
    }

    // Opens the module, finds its entry point and initialises it. The result is null on failure,
    // so callers assert on it; it points into the library and is not to be used after TearDown
    // closes it. A pack has to be written before this call.
    VfsInterface* Load()
    {
        lib_ = dlopen(GAME_BIN_DIR "/VFS.so", RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(lib_, nullptr) << dlerror();
        if (!lib_) return nullptr;
        auto entry = reinterpret_cast<GetModuleDescriptionFn>(dlsym(lib_, "GetModuleDescription"));
        EXPECT_NE(entry, nullptr);
        if (!entry) return nullptr;
        auto* vfs = static_cast<VfsInterface*>(entry());
        vfs->Init();
        return vfs;
    }

    // Loads a file as a string and frees the buffer. A refused or missing file gives "<null>",
    // which keeps it apart from an empty one, and leaves sizeOut alone.
    static std::string Text(VfsInterface* vfs, const char* path, DWORD* sizeOut = nullptr)
    {
        DWORD size = 0xFFFFFFFF;
        void* buf = vfs->LoadFile(path, &size);
        if (!buf) return "<null>";
        std::string s(static_cast<char*>(buf), size);
        // The zero byte lies past the reported size, so the size does not count it.
        EXPECT_EQ(static_cast<char*>(buf)[size], '\0') << "no zero byte after " << path;
        if (sizeOut) *sizeOut = size;
        // Takes the pointer's address, so that it can be set to null along with the free.
        vfs->FreeFile(&buf);
        EXPECT_EQ(buf, nullptr);
        return s;
    }

    fs::path root_, old_;
    void* lib_ = nullptr;
};

}  // namespace

TEST_F(VfsModule, ServesTheDataFolderWithoutRegardToCaseOrSeparator)
{
    VfsInterface* vfs = Load();
    ASSERT_NE(vfs, nullptr);
    EXPECT_FALSE(vfs->IsPackMode());
    EXPECT_EQ(Text(vfs, "data/foo.xml"), "<disk/>");
    EXPECT_EQ(Text(vfs, "DATA\\FOO.XML"), "<disk/>");
    EXPECT_EQ(vfs->LoadFile("data/missing.xml", nullptr), nullptr);
    EXPECT_EQ(vfs->LoadFile(nullptr, nullptr), nullptr);

    // A null size pointer is allowed: the readers parse the zero-terminated text.
    void* buf = vfs->LoadFile("Data/Foo.xml", nullptr);
    ASSERT_NE(buf, nullptr);
    EXPECT_STREQ(static_cast<char*>(buf), "<disk/>");
    vfs->FreeFile(&buf);
}

TEST_F(VfsModule, RefusesPathsThatLeaveTheDataFolder)
{
    // This file really exists, so a null result for it means the path was refused and not merely
    // that nothing was there.
    std::ofstream(root_.parent_path() / ("outside_" + std::to_string(::getpid()))) << "secret";
    VfsInterface* vfs = Load();
    ASSERT_NE(vfs, nullptr);
    const std::string outside = "../outside_" + std::to_string(::getpid());
    // Backslashes count as separators too, so the rooted path is tried in both spellings.
    for (const char* path : {"../x", "/etc/passwd", "Data/../../x", "\\etc\\passwd", outside.c_str()})
        EXPECT_EQ(vfs->LoadFile(path, nullptr), nullptr) << path;
    fs::remove(root_.parent_path() / ("outside_" + std::to_string(::getpid())));
}

TEST_F(VfsModule, PackModeReadsThePackFirstAndFallsBackToDisk)
{
    fs::create_directories(root_ / "Packs");
    ASSERT_TRUE(WritePack((root_ / "Packs" / "pack.dat").string(),
                          {{"Data/Foo.xml", "<packed/>"}, {"Data/Only/InPack.txt", ""}}));
    VfsInterface* vfs = Load();
    ASSERT_NE(vfs, nullptr);
    EXPECT_TRUE(vfs->IsPackMode());
    EXPECT_EQ(Text(vfs, "data/foo.xml"), "<packed/>");
    // Starts at 7, so the 0 checked below must have come from the load of the empty packed file.
    DWORD size = 7;
    EXPECT_EQ(Text(vfs, "data\\only\\inpack.TXT", &size), "");
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(vfs->LoadFile("data/missing.xml", nullptr), nullptr);
    // The way out of the root stays closed in pack mode too.
    EXPECT_EQ(vfs->LoadFile("../Data/Foo.xml", nullptr), nullptr);

    // With pack mode off the same path gives the disk's text again, and the file that is only in
    // the pack can no longer be found.
    vfs->SetPackMode(false);
    EXPECT_FALSE(vfs->IsPackMode());
    EXPECT_EQ(Text(vfs, "data/foo.xml"), "<disk/>");
    EXPECT_EQ(vfs->LoadFile("data/only/inpack.txt", nullptr), nullptr);
}
