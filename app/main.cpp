// The program's entry point. For now it opens the engine on the data folder, reads the game parameters and
// shows the first splash picture through the file-system module; Escape or closing the window ends it.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "EngineGlobal.h"
#include "GameParamsFormat.h"
#include "HiddenObjectWorld.h"
#include "ModuleLoader.h"
#include "PhysicsWorldHolder.h"
#include "VfsInterface.h"
#include "hgeSprite.h"

namespace {

HTEXTURE g_picture = 0;
hgeSprite* g_sprite = nullptr;

void* LoadThroughVfs(const char* name, DWORD* size)
{
    return g_Vfs ? g_Vfs->LoadFile(name, size) : nullptr;
}

void FreeThroughVfs(void** buffer)
{
    if (g_Vfs) g_Vfs->FreeFile(buffer);
}

bool Frame()
{
    if (g_Hge->Input_GetKeyState(HGEK_ESCAPE)) g_Hge->System_PostQuit();
    return false;
}

bool Render()
{
    g_Hge->Gfx_BeginScene();
    g_Hge->Gfx_Clear(0xFF000000);
    if (g_sprite) g_sprite->Render(0, 0);
    g_Hge->Gfx_EndScene();
    return false;
}

}  // namespace

int main(int, char**)
{
    if (const char* data = std::getenv("GAME_DATA"); data && *data && chdir(data) != 0) return 1;
    g_Hge = hgeCreate(HGE_VERSION);
    g_Vfs = static_cast<VfsInterface*>(LoadModuleDescription("VFS"));
    if (!g_Vfs) {
        g_Hge->Release();
        return 0;
    }
    g_Vfs->Init();
    LoadGameParams(kGameParamsPath);  // on failure the defaults stand
    InstallHiddenObjectWorldDrawing();
    InstallPhysicsModeDrawing();
    g_Hge->System_SetState(HGE_RESLOADFUNC, LoadThroughVfs);
    g_Hge->System_SetState(HGE_RESFREEFUNC, FreeThroughVfs);
    g_Hge->System_SetState(HGE_FRAMEFUNC, Frame);
    g_Hge->System_SetState(HGE_RENDERFUNC, Render);
    g_Hge->System_SetState(HGE_SCREENWIDTH, 1024);
    g_Hge->System_SetState(HGE_SCREENHEIGHT, 768);
    g_Hge->System_SetState(HGE_SCREENBPP, 32);
    g_Hge->System_SetState(HGE_WINDOWED, true);
    g_Hge->System_SetState(HGE_TITLE, "Hidden Adventure");
    if (g_Hge->System_Initiate()) {
        g_picture = g_Hge->Texture_Load("branding/01_studio.png");
        if (g_picture) g_sprite = new hgeSprite(g_picture, 0, 0, 1024, 768);
        g_Hge->System_Start();
        delete g_sprite;
        g_Hge->Texture_Free(g_picture);
    }
    g_Hge->System_Shutdown();
    g_Hge->Release();
    return 0;
}
