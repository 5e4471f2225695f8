// Arbitrary text as a layout file, and as the child layout file that it may name, loaded into controls that are
// then updated, given keys and picked, and unloaded. No drawing device: the sprites of the fixed resource script
// have no texture.
#include <cstddef>
#include <cstdint>
#include <string>

#include "CBaseGui.h"
#include "EngineGlobal.h"
#include "GuiEventRegistry.h"
#include "GuiManager.h"
#include "MemoryVfs.h"

namespace {

constexpr const char* kScript =
    "Sprite spt_a { rect = 0, 0, 16, 16 }\n"
    "Sprite spt_b { rect = 0, 0, 32, 8 }\n";

void* LoadThroughVfs(const char* name, DWORD* size)
{
    return g_Vfs->LoadFile(name, size);
}

void FreeThroughVfs(void** buffer)
{
    g_Vfs->FreeFile(buffer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MemoryVfs* vfs = [] {
        g_Hge = hgeCreate(HGE_VERSION);
        g_Hge->System_SetFrameTime(1.0f / 60);
        auto* memory = new MemoryVfs;
        g_Hge->System_SetState(HGE_RESLOADFUNC, LoadThroughVfs);
        g_Hge->System_SetState(HGE_RESFREEFUNC, FreeThroughVfs);
        memory->Add("Data/Gui/gui.res", kScript);
        return memory;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    vfs->Add(GuiLayoutFile(kLayoutSplash), text);
    vfs->Add("Data/Gui/child.xml", text);

    LoadGuiLayout(kLayoutSplash);
    GuiManager::Update(1.0f / 60);
    GuiManager::OnChar('a');
    GuiManager::OnChar('\r');
    GuiManager::OnKey(HGEK_LEFT);
    CBaseGui* picked = nullptr;
    GuiManager::PickControl(10, 10, kLayoutSplash, &picked);
    for (const auto& [uid, control] : GuiManager::GetControlsByUid()) (void)control->GetChild("ok");
    GuiManager::UnloadCurrentLayout();
    GuiManager::ResetForTesting();
    GuiEventRegistry::Clear();
    return 0;
}
