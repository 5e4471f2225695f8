/*
 * Shows the results the caller stored before opening. Open writes them into the labels and counts
 * the circles once, while Update and Render follow the state of the buttons and the opening
 * animation every frame.
 */
#include "CLevelEndDialog.h"

#include <algorithm>

#include "CBaseGui.h"
#include "CText.h"
#include "GameParamsFormat.h"
#include "MainResources.h"
#include "PhysicsDialogs.h"
#include "PhysicsLevelList.h"
#include "PlayerProfile.h"
#include "ProfileManager.h"
#include "SpriteDrawing.h"
#include "Utilities.h"
#include "hgeResourceManager.h"
#include "hgeSprite.h"

namespace {

void SetChildText(CBaseGui* dialog, const char* name, const std::string& text)
{
    if (auto* label = dynamic_cast<CText*>(dialog->GetChild(name))) label->SetText(text.c_str());
}

}  // namespace

bool CLevelEndDialog::Init()
{
    CXDialog::Init();
    circleSprite_ = MainResources ? MainResources->GetSprite("spt_circle") : nullptr;
    return true;
}

void CLevelEndDialog::Release()
{
    CBaseGui::Release();
}

void CLevelEndDialog::Open()
{
    CXDialog::Open();
    // Without a current profile all these labels keep their text, including the scores and time
    // that do not depend on it.
    if (PlayerProfile* profile = ProfileManager::GetCurrentProfile()) {
        SetChildText(this, "game_score", FormatThousands(scores + bonus));
        SetChildText(this, "bonus", FormatThousands(bonus));
        SetChildText(this, "scores", FormatThousands(scores));
        SetChildText(this, "rank", profile->rank_name);
        SetChildText(this, "time_btn_int", FormatMinSec(static_cast<int>(time)));
    }
    CountCircles();
}

void CLevelEndDialog::CountCircles()
{
    if (!CurrentPhysicsLevel) return;
    const int level = PhysicsLevelList::IndexOf(CurrentPhysicsLevel, true);
    const int partSize = PhysicsLevelList::PlainCount() / 5;
    // No parts (or a mini-game level, which is not among the plain ones): nothing to show.
    if (partSize <= 0 || level < 0) {
        circleCount_ = 0;
        return;
    }
    const int part = level / partSize;
    // The running level counts as done, hence the + 1. With 60 plain levels a part has 12: level
    // index 26 is the third of its part, so 3 / 12 * 14 = 3.5 gives 3 circles, and index 35, the
    // last of that part, gives all 14.
    const float share = static_cast<float>(level - partSize * part + 1) / static_cast<float>(partSize);
    circleCount_ = static_cast<int>(share * 100.0f * 0.14f);
}

void CLevelEndDialog::Update(float dt)
{
    CXDialog::Update(dt);
    CBaseGui* ok = GetChild("button_ok");
    if (!ok) return;
    CBaseGui* bonusButton = GetChild("button_bonus");
    // Chosen again each frame, because the bonus button can be shown or hidden while the dialog is
    // open. A missing bonus button counts as hidden.
    const hgeVector& pos = bonusButton && bonusButton->IsVisible() ? GameParams.default_continue_pos
                                                                    : GameParams.bonus_continue_pos;
    ok->SetPos2(pos.x, pos.y);
}

void CLevelEndDialog::Render()
{
    CXDialog::Render();
    if (!circleSprite_) return;
    // The circles grow, settle and fade in with the dialog, from its centre as it does.
    const float scale = GetAnimationValue() / 100.0f;
    // The rectangle's right and bottom serve as width and height: at scale 0.5 a width of 400
    // moves the left edge in by 100.
    const float left = GetX() + (1.0f - scale) * static_cast<float>(GetRect().right) / 2.0f;
    const float top = GetY() + (1.0f - scale) * static_cast<float>(GetRect().bottom) / 2.0f;
    // Clamped before the shift, since a value outside a byte would not fit the alpha bits; the
    // sprite keeps its own red, green and blue.
    const DWORD alpha = static_cast<DWORD>(std::clamp(GetDialogAlpha(), 0.0f, 255.0f));
    const DWORD colour = (alpha << 24) | (circleSprite_->GetColor() & 0x00FFFFFFu);
    for (int i = 0; i < circleCount_; ++i)
        DrawSprite(circleSprite_, left + (kCircleX + kCircleStep * i) * scale, top + kCircleY * scale, 0.0f, scale,
                   scale, colour);
}
