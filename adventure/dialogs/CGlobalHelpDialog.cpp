/*
 * Shows help pages one at a time by putting a page's sprite into a control of the layout. Init
 * reads the page list, Open starts at page 0, and the two button handlers call TurnPage, which
 * changes the page and then refreshes the picture and the buttons. The page sprites belong to the
 * page resources, so the control has to let go of them before those resources are replaced.
 * Closing runs through the fader's covered report.
 */
#include "CGlobalHelpDialog.h"

#include <tinyxml.h>

#include "GuiEventHook.h"
#include "GuiEventRegistry.h"
#include "XmlDocument.h"
#include "hgeResourceManager.h"
#include "hgeSprite.h"

namespace {

constexpr const char* kPageControl = "MainBackGround";
constexpr const char* kNextButton = "button_next";
constexpr const char* kPrevButton = "button_prev";

// Visibility and enabling change together, so a hidden button does not stay enabled; a missing
// control is passed over.
void ShowControl(CBaseGui* control, bool on)
{
    if (!control) return;
    control->SetVisible(on);
    control->SetEnabled(on);
}

}  // namespace

void OnHelpNext(void*, void* listener)
{
    if (listener) static_cast<CGlobalHelpDialog*>(listener)->TurnPage(true);
}

void OnHelpPrev(void*, void* listener)
{
    if (listener) static_cast<CGlobalHelpDialog*>(listener)->TurnPage(false);
}

void FadeOutAndClose(CBlackBlender* blender)
{
    if (blender) blender->Start(false, false);
}

CGlobalHelpDialog::CGlobalHelpDialog() = default;

CGlobalHelpDialog::~CGlobalHelpDialog() = default;

bool CGlobalHelpDialog::Init()
{
    CXDialog::Init();
    CBlackBlender::Init();
    LoadPages(kHelpPagesPath);
    // Either button may be missing from the layout; the pages can then still be turned the other
    // way.
    if (CBaseGui* next = GetChild(kNextButton))
        GuiEventRegistry::Subscribe(kControlEventChannel, kGuiClick, next, this, OnHelpNext);
    if (CBaseGui* prev = GetChild(kPrevButton))
        GuiEventRegistry::Subscribe(kControlEventChannel, kGuiClick, prev, this, OnHelpPrev);
    GuiEventRegistry::Subscribe(kFadeEventChannel, kFadeCoveredEvent, static_cast<CBlackBlender*>(this),
                                static_cast<CXDialog*>(this), CloseDialogOnFadeBlack);
    return true;
}

bool CGlobalHelpDialog::LoadPages(const char* path)
{
    pages_.clear();
    // The page control may still show a sprite of the page resources about to be replaced.
    if (CBaseGui* target = GetChild(kPageControl); target && pageResources_) target->CAnimObject::Release();
    TiXmlDocument document;
    if (!path || !LoadXmlFromVfs(path, &document)) return false;
    const TiXmlElement* root = document.FirstChildElement("pages");
    const TiXmlElement* resources = root ? root->FirstChildElement("resources") : nullptr;
    // A failure from here on leaves the page list empty, as it was cleared above, and ShowPage
    // then shows nothing.
    if (!resources || !resources->GetText()) return false;
    pageResources_ = std::make_unique<hgeResourceManager>(resources->GetText());
    for (const TiXmlElement* page = root->FirstChildElement("page"); page; page = page->NextSiblingElement("page")) {
        const TiXmlElement* name = page->FirstChildElement("name");
        // Pages without a name or a known sprite are left out, so page numbers count the sprites
        // found and not the entries of the file.
        if (!name || !name->GetText()) continue;
        if (hgeSprite* sprite = pageResources_->GetSprite(name->GetText())) pages_.push_back(sprite);
    }
    return true;
}

void CGlobalHelpDialog::Open()
{
    CXDialog::Open();
    page_ = 0;
    ShowPage();
    ShowTurnButtons();
}

void CGlobalHelpDialog::ShowPage()
{
    CBaseGui* target = GetChild(kPageControl);
    // An empty list fails the range test even at page 0, so the index below is valid.
    if (!target || page_ < 0 || page_ >= static_cast<int>(pages_.size())) return;
    hgeSprite* sprite = pages_[static_cast<size_t>(page_)];
    // Only the image sets go: the control keeps its place in the layout.
    target->CAnimObject::Release();
    target->AddImageSet(sprite);
    target->SetImageSet(0);
    float x = 0, y = 0, w = 0, h = 0;
    sprite->GetTextureRect(&x, &y, &w, &h);
    target->SetTextureRect(x, y, w, h);
    target->SetRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
}

void CGlobalHelpDialog::TurnPage(bool forward)
{
    const int next = page_ + (forward ? 1 : -1);
    // A single page, or a call past an end, has nowhere to go.
    if (next < 0 || next >= static_cast<int>(pages_.size())) return;
    page_ = next;
    ShowPage();
    ShowTurnButtons();
}

void CGlobalHelpDialog::ShowTurnButtons()
{
    CBaseGui* next = GetChild(kNextButton);
    CBaseGui* prev = GetChild(kPrevButton);
    ShowControl(next, true);
    ShowControl(prev, true);
    // With three pages, page 0 hides the previous button, page 1 shows both and page 2 hides the
    // next one. With no pages last is -1, and with one it is 0, so both buttons are hidden.
    const int last = static_cast<int>(pages_.size()) - 1;
    if (page_ >= last) ShowControl(next, false);
    if (page_ <= 0) ShowControl(prev, false);
}

void CGlobalHelpDialog::Update(float dt)
{
    CXDialog::Update(dt);
    CBlackBlender::Update(dt);
}

void CGlobalHelpDialog::Render()
{
    CXDialog::Render();
    CBlackBlender::Render();
}

void CGlobalHelpDialog::Close(bool)
{
    FadeOutAndClose(this);
}

void CGlobalHelpDialog::Release()
{
    // The base goes first, while the sprites that the page control may hold still exist.
    CXDialog::Release();
    pages_.clear();
    pageResources_.reset();
}
