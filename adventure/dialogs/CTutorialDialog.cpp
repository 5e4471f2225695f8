/*
 * Holds the tutorial pages and puts the selected one into the child controls. LoadPages turns the
 * records of the file into ready pages, with a sprite pointer, a started animation and ANSI texts.
 * The two Show methods look a page up in that list, and SelectPage keeps its index and fills the
 * controls. Update and Render then drive the animation of the current page alone.
 */
#include "CTutorialDialog.h"

#include <string>

#include "AnimationManager.h"
#include "CText.h"
#include "MainResources.h"
#include "TextHelpers.h"
#include "hgeResourceManager.h"

namespace {

// Expects ANSI text, which LoadPages has prepared.
void SetChildText(CXDialog* dialog, const char* child, const std::string& text)
{
    if (CBaseGui* control = dialog->GetChild(child))
        if (auto* label = dynamic_cast<CText*>(control)) label->SetText(text.c_str());
}

}  // namespace

CTutorialDialog::~CTutorialDialog()
{
    ReleasePages();
}

void CTutorialDialog::ReleasePages()
{
    // The handles go back to AnimationManager before the list that holds them is cleared.
    for (TTutorial& page : tutorial_.Array) AnimationManager::DeleteAnimation(&page.anim_handle);
    // currentPage_ keeps its value, and CurrentPage() gives null for an index beyond the list, so
    // an emptied list draws no animation.
    tutorial_.Array.clear();
}

bool CTutorialDialog::Init()
{
    CXDialog::Init();
    LoadPages(kTutorialPath);
    return true;
}

bool CTutorialDialog::LoadPages(const char* path)
{
    ReleasePages();
    TTutorialDesc desc;
    if (!LoadTutorialDesc(path, &desc)) return false;
    tutorial_ = std::move(desc);
    for (TTutorial& page : tutorial_.Array) {
        page.looked_up_sprite = MainResources ? MainResources->GetSprite(page.sprite_back.c_str()) : nullptr;
        page.anim_handle = AnimationManager::CreateAnimation(page.anim_name.c_str());
        AnimationManager::StartAnimation(page.anim_handle, true, false, true);
        std::string ansi;
        Utf8ToAnsi(page.text_caption, &ansi);
        // The ANSI text replaces the UTF-8 in the page itself, so the conversion is done once per
        // load and not at each FillPage.
        page.text_caption = ansi;
        Utf8ToAnsi(page.text_description, &ansi);
        page.text_description = ansi;
    }
    return true;
}

bool CTutorialDialog::ShowTutorialPageByType(int gameType)
{
    return SelectPage(FindTutorialPageByType(tutorial_, gameType));
}

bool CTutorialDialog::ShowTutorialPageByName(std::string_view inventoryObject)
{
    return SelectPage(FindTutorialPageByName(tutorial_, inventoryObject));
}

bool CTutorialDialog::SelectPage(const TTutorial* page)
{
    if (!page) return false;
    // The index is the distance from the start of the list, so the pointer must be to one of its
    // elements: the third page gives 2.
    currentPage_ = static_cast<int>(page - tutorial_.Array.data());
    FillPage();
    return true;
}

const TTutorial* CTutorialDialog::CurrentPage() const
{
    if (currentPage_ < 0 || currentPage_ >= static_cast<int>(tutorial_.Array.size())) return nullptr;
    return &tutorial_.Array[static_cast<size_t>(currentPage_)];
}

void CTutorialDialog::FillPage()
{
    const TTutorial* page = CurrentPage();
    if (!page) return;
    // A page without a picture of its own keeps the one shown before it.
    if (page->looked_up_sprite)
        if (CBaseGui* back = GetChild(kTutorialBackground)) {
            back->SetSprite(page->looked_up_sprite);
            back->SetImageSet(0);
        }
    SetChildText(this, kTutorialCaption, page->text_caption);
    SetChildText(this, kTutorialDescription, page->text_description);
}

void CTutorialDialog::Update(float dt)
{
    CXDialog::Update(dt);
    if (const TTutorial* page = CurrentPage()) AnimationManager::UpdateAnimation(page->anim_handle, dt);
}

void CTutorialDialog::Render()
{
    CXDialog::Render();
    const TTutorial* page = CurrentPage();
    if (!page) return;
    // The animation grows with the dialog's opening, about the dialog's centre.
    const float s = GetScale();
    // With rect_.right at 400 and a scale of 0.5, the shift is 0.5 * 400 / 2 = 100; at full scale
    // it is 0.
    const float x = x_ + (1.0f - s) * static_cast<float>(rect_.right) / 2.0f;
    const float y = y_ + (1.0f - s) * static_cast<float>(rect_.bottom) / 2.0f;
    AnimationManager::RenderAnimation(page->anim_handle, x, y, 0, s, static_cast<int>(dialogAlpha_));
}
