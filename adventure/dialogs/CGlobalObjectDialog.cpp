/*
 * Reads a board of pictures once at Init, picks out at each Open those whose type the current
 * profile has found, and draws that selection in Render. Without a profile the selection stays
 * empty.
 */
#include "CGlobalObjectDialog.h"

#include <string>

#include "EngineGlobal.h"
#include "GoToMainMenu.h"
#include "GuiEventRegistry.h"
#include "MainResources.h"
#include "PlayerProfile.h"
#include "ProfileManager.h"
#include "SpriteDrawing.h"
#include "hgeResourceManager.h"

bool CGlobalObjectDialog::Init()
{
    CXDialog::Init();
    if (CBaseGui* menu = GetChild("button_Menu"))
        GuiEventRegistry::Subscribe(kControlEventChannel, kGuiClick, menu, this, [](void*, void*) { GoToMainMenu(); });
    LoadImages(kGlobalObjectBoardPath);
    return true;
}

void CGlobalObjectDialog::LoadImages(const char* path)
{
    TGlobalObjectStr board;
    if (!LoadGlobalObjectBoard(path, &board)) return;
    // shown_ holds pointers into images_, and growing the vector can move its elements, so load
    // before Open fills shown_.
    images_.insert(images_.end(), board.Images.begin(), board.Images.end());
}

void CGlobalObjectDialog::Open()
{
    CXDialog::Open();
    shown_.clear();
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    if (!profile) return;
    for (TImage& image : images_) {
        if (!profile->progress.found_type_names.count(image.part_name)) continue;
        image.sprite_object = MainResources ? MainResources->GetSprite(image.sprite.c_str()) : nullptr;
        shown_.push_back(&image);
    }
    if (g_Hge) g_Hge->System_Trace("collection-opened", std::to_string(shown_.size()).c_str());
}

void CGlobalObjectDialog::Render()
{
    CXDialog::Render();
    const float s = GetScale();
    const float w = static_cast<float>(GetWidth()), h = static_cast<float>(GetHeight());
    // The pictures grow with the dialog's opening animation, about its centre.
    for (const TImage* image : shown_) {
        if (!image->sprite_object) continue;
        // The second term keeps the centre fixed while scaling. In a dialog 800 wide at scale 0.5,
        // x 400 gives 200 + 200 = 400, while x 100 gives 50 + 200 = 250; at scale 1 the term
        // vanishes.
        DrawSprite(image->sprite_object, image->pos.x * s + w * 0.5f * (1.0f - s) + GetX(),
                   image->pos.y * s + h * 0.5f * (1.0f - s) + GetY(), 0.0f, s, s);
    }
}
