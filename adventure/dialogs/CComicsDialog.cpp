/*
 * Plays a list of full-screen pictures, turned by time or by a click, between two fades. SetPages
 * comes before Open and puts the dialog in the showing state; Update walks through the pages and
 * then starts the cover. The state tells the fader's covered reports apart: while pages show a
 * report is passed over, while idle it closes the dialog.
 */
#include "CComicsDialog.h"

#include <string>

#include "EngineGlobal.h"
#include "GuiEventHook.h"
#include "GuiEventRegistry.h"
#include "SpriteDrawing.h"
#include "hgeResourceManager.h"

namespace {

// The listener is cast straight back to the dialog, so Init has to subscribe this itself and not
// one of its base parts.
void OnComicsBlack(void*, void* listener)
{
    if (listener) static_cast<CComicsDialog*>(listener)->CloseWhenIdle();
}

}  // namespace

void CComicsDialog::SetPages(const std::vector<std::string>& names, hgeResourceManager* resources)
{
    pages_.clear();
    if (!resources) return;
    for (const std::string& name : names)
        if (hgeSprite* sprite = resources->GetSprite(name.c_str())) pages_.push_back(sprite);
    // Names none of which the set holds leave nothing to show: such comics close as soon as they open.
    if (pages_.empty()) return;
    page_ = 0;
    comicsState_ = kShowingPages;
}

bool CComicsDialog::Init()
{
    CXDialog::Init();
    CBlackBlender::Init();
    GuiEventRegistry::Subscribe(kFadeEventChannel, kFadeCoveredEvent, static_cast<CBlackBlender*>(this), this,
                                OnComicsBlack);
    return true;
}

void CComicsDialog::Open()
{
    CXDialog::Open();
    if (g_Hge) g_Hge->System_Trace("comics-opened", (GetName() + " " + std::to_string(pages_.size())).c_str());
    CBlackBlender::Start(true, false);
    pageTime_ = 0;
}

void CComicsDialog::CloseWhenIdle()
{
    if (comicsState_ == kIdle) CXDialog::Close(true);
}

void CComicsDialog::Update(float dt)
{
    CXDialog::Update(dt);
    CBlackBlender::Update(dt);
    const bool down = g_Hge && g_Hge->Input_GetKeyState(HGEK_LBUTTON);
    switch (comicsState_) {
    case kShowingPages:
        pageTime_ += dt;
        // A click counts when the button comes up. Time and click share one branch, so a page is
        // turned once even if both happen in the same update.
        if (pageTime_ >= kComicsPageSeconds || (buttonWasDown_ && !down)) {
            pageTime_ = 0;
            if (page_ + 1 < static_cast<int>(pages_.size()))
                ++page_;
            else
                comicsState_ = kPagesOver;
        }
        break;
    case kPagesOver:
        CBlackBlender::Start(false, false);
        // Idle is what lets the covered report close the dialog; page_ stays on the last page,
        // which is still drawn while the black comes in.
        comicsState_ = kIdle;
        break;
    default:
        break;
    }
    buttonWasDown_ = down;
}

void CComicsDialog::Render()
{
    if (page_ >= 0 && page_ < static_cast<int>(pages_.size())) DrawSprite(pages_[static_cast<size_t>(page_)], 0, 0, 0, 1, 1);
    CXDialog::Render();
    CBlackBlender::Render();
}

void CComicsDialog::Close(bool)
{
    if (comicsState_ == kIdle) return;
    CBlackBlender::Start(false, false);
    comicsState_ = kIdle;
}
