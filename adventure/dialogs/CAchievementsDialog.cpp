/*
 * Shows the earned achievements as pictures with a tool tip that follows the mouse. Open reloads
 * the progress and rebuilds the list, which Update searches for the record under the pointer and
 * Render draws. Close only starts the fade; the subscription made in Init ends the dialog once the
 * screen is covered.
 */
#include "CAchievementsDialog.h"

#include "AchievementList.h"
#include "CToolTip.h"
#include "GuiEventRegistry.h"
#include "PlayerProfile.h"
#include "ProfileManager.h"
#include "SpriteDrawing.h"
#include "ViewTransform.h"

bool CAchievementsDialog::Init()
{
    CXDialog::Init();
    CBlackBlender::Init();
    toolTip_ = dynamic_cast<CToolTip*>(GetChild("tool_tip"));
    // The casts choose which base part of this object is the source and which the listener: as raw
    // pointers the two parts have different addresses.
    GuiEventRegistry::Subscribe(kFadeEventChannel, kFadeCoveredEvent, static_cast<CBlackBlender*>(this),
                                static_cast<CXDialog*>(this), CloseDialogOnFadeBlack);
    return true;
}

void CAchievementsDialog::Open()
{
    CXDialog::Open();
    if (PlayerProfile* profile = ProfileManager::GetCurrentProfile()) profile->LoadProgress();
    RebuildList();
}

void CAchievementsDialog::RebuildList()
{
    shown_.clear();
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    if (!profile) return;
    for (const std::string& name : profile->progress.earned_achievements)
        if (const AchievementRecord* record = AchievementList::Instance().Find(name)) shown_.push_back(record);
}

const AchievementRecord* CAchievementsDialog::AchievementAt(float x, float y) const
{
    for (const AchievementRecord* record : shown_) {
        const float dx = record->x - x, dy = record->y - y;
        // Squares are compared, which spares the root: an offset of 18 and 24 gives 900, just
        // inside a radius of 30.
        if (dx * dx + dy * dy <= record->radius * record->radius) return record;
    }
    return nullptr;
}

void CAchievementsDialog::Update(float dt)
{
    CXDialog::Update(dt);
    CBlackBlender::Update(dt);
    if (!toolTip_) return;
    // Hidden first, so the tip goes away as soon as no record is under the pointer.
    toolTip_->SetVisible(false);
    float mx = 0, my = 0;
    GetVirtualMousePos(&mx, &my);
    const AchievementRecord* record = AchievementAt(mx, my);
    if (!record) return;
    toolTip_->SetVisible(true);
    toolTip_->SetPos2(mx + kToolTipOffset, my + kToolTipOffset);
    toolTip_->SetTitle(record->title);
    toolTip_->SetDescription(record->description);
}

void CAchievementsDialog::Render()
{
    CXDialog::Render();
    for (const AchievementRecord* record : shown_)
        if (record->sprite) DrawSprite(record->sprite, record->x, record->y, 0.0f, 1.0f, 0.0f);
    if (toolTip_ && toolTip_->IsVisible()) toolTip_->Render();
    CBlackBlender::Render();
}

void CAchievementsDialog::Close(bool)
{
    CBlackBlender::Start(false, false);
}
