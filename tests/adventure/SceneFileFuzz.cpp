// Arbitrary bytes as a hidden-object scene file, read as a location's scene is: into its record, then placed
// into the world (with one known sprite object, so placed objects are made), captured back as a saved text
// and placed again from it, then cleared. No drawing device: the sprite has no texture. A scene that does not
// read places nothing (its game could end won before it began), as a saved state it changes nothing in the
// world, and the file is never written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "EngineGlobal.h"
#include "HiddenObjectWorld.h"
#include "MemoryVfs.h"
#include "ScenePlacer.h"

namespace {

constexpr const char* kScenePath = "Data/Maps/fuzz/scene.xml";
constexpr const char* kListPath = "Data/Maps/fuzz/Objects.xml";
constexpr const char* kScriptPath = "Data/Maps/fuzz/objects.res";

void* LoadThroughVfs(const char* name, DWORD* size)
{
    return g_Vfs->LoadFile(name, size);
}

void FreeThroughVfs(void** buffer)
{
    g_Vfs->FreeFile(buffer);
}

MemoryVfs* Setup()
{
    g_Hge = hgeCreate(HGE_VERSION);
    g_Hge->System_SetFrameTime(1.0f / 60);
    g_Hge->System_SetState(HGE_RESLOADFUNC, LoadThroughVfs);
    g_Hge->System_SetState(HGE_RESFREEFUNC, FreeThroughVfs);
    auto* vfs = new MemoryVfs;
    vfs->Add(kScriptPath, "Sprite spt_red { rect = 0, 0, 40, 40 }\n");
    vfs->Add("Data/Maps/fuzz/red.xml",
             "<Object><name>red</name><name_desc>red</name_desc><type>boxes</type><sprite>spt_red</sprite>"
             "<layer>2</layer><hide_alpha>255</hide_alpha></Object>");
    vfs->Add(kListPath, "<Objects><Object>Data/Maps/fuzz/red.xml</Object></Objects>");
    HiddenObjectWorld::Instance().SwitchLocation(kListPath, kScriptPath);
    return vfs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MemoryVfs* vfs = Setup();
    const std::string input(reinterpret_cast<const char*>(data), size);
    vfs->Add(kScenePath, input);
    THOScene record;
    const bool asRecord = LoadSceneStateFile(kScenePath, &record);
    const bool placed = LoadSceneStateFile(kScenePath);
    if (asRecord != placed) std::abort();
    if (!placed && !HiddenObjectWorld::Instance().Fields().empty()) std::abort();
    if (placed) {
        char* text = nullptr;
        int length = 0;
        if (SaveSceneStateToBuffer(&text, &length)) {
            std::unique_ptr<char[]> owned(text);
            HiddenObjectWorld::Instance().ClearFields();
            if (!LoadSceneStateFromBuffer(text)) std::abort();  // what the world wrote reads back
        }
    } else {
        // Over a world that holds a field of its own, a refused state leaves it as it was.
        TWorldField kept;
        kept.index = 7;
        kept.rect = TRECT{0, 0, 9, 9};
        HiddenObjectWorld::Instance().AddLayer(kept);
        if (LoadSceneStateFromBuffer(input.c_str())) std::abort();
        if (HiddenObjectWorld::Instance().Fields().size() != 1) std::abort();
    }
    DWORD length = 0;
    void* bytes = g_Vfs->LoadFile(kScenePath, &length);
    const bool unchanged = bytes && std::string(static_cast<const char*>(bytes), length) == input;
    g_Vfs->FreeFile(&bytes);
    if (!unchanged) std::abort();
    HiddenObjectWorld::Instance().ClearFields();
    return 0;
}
