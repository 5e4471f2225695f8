/*
 * Sizes a dialog of three stacked pictures to its description and keeps it on the screen.
 * SetDescription measures the wrapped text into bodyHeight_, which both SetPos and Render use, so
 * the description should be set before the position. Open and Close replace those of the base
 * dialog: they change only the visibility and the dialog stack, with no animation, sound or event.
 */
#include "CToolTip.h"

#include <algorithm>

#include "CRichText.h"
#include "ModalDialogStack.h"
#include "ViewTransform.h"

bool CToolTip::Init()
{
    const bool ok = CXDialog::Init();
    // The children are looked up by name, and the methods below check for a missing one before
    // using it.
    up_ = GetChild("up");
    middle_ = GetChild("middle");
    down_ = GetChild("down");
    sptDesc_ = GetChild("spt_desc");
    titleText_ = GetChild("title_text");
    descText_ = GetChild("desc_text");
    return ok;
}

void CToolTip::SetPos(float x, float y)
{
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    const float width = static_cast<float>(rect_.right);
    // On a screen 1024 wide, a tip 300 wide asked for at 900 goes to 724.
    if (x + width > static_cast<float>(ViewTransform::screenWidth)) x = static_cast<float>(ViewTransform::screenWidth) - width;
    // Its top and bottom pictures stand above and below the body: the whole of it stays on the screen.
    const float height = bodyHeight_ + (up_ ? static_cast<float>(up_->GetHeight()) : 0.0f) +
                         (down_ ? static_cast<float>(down_->GetHeight()) : 0.0f);
    if (y + height > static_cast<float>(ViewTransform::screenHeight))
        y = std::max(0.0f, static_cast<float>(ViewTransform::screenHeight) - height);
    CXDialog::SetPos(x, y);
}

bool CToolTip::HitTest(float, float)
{
    // CXDialog::Update gives the focus on a successful hit test, so a tip doesn't take it from
    // another control either.
    return false;
}

void CToolTip::Open()
{
    visible_ = true;
    PushModalDialog(this);
}

void CToolTip::Close(bool)
{
    visible_ = false;
    RemoveModalDialog(this);
}

bool CToolTip::IsModeless()
{
    return true;
}

void CToolTip::SetTitle(const std::string& title)
{
    if (auto* text = dynamic_cast<CText*>(titleText_)) text->SetText(title.c_str());
}

CBaseGui* CToolTip::SetDescription(const std::string& text)
{
    auto* desc = dynamic_cast<CRichText*>(descText_);
    if (!desc || !up_ || !middle_ || !down_) return nullptr;
    desc->SetText(text.c_str());
    // Measured after SetText, as the height is counted from the new rows. A text at 20 with three
    // rows of 16 gives a body of 68.
    bodyHeight_ = desc->GetY() + desc->GetTextHeight();
    return desc;
}

void CToolTip::Render()
{
    CXDialog::Render();
    if (!up_ || !middle_ || !down_) return;
    const int body = static_cast<int>(bodyHeight_);
    up_->SetPos2(0, 0);
    // The middle gets its height before the bottom picture is placed by it: a top of 12 and a body
    // of 68 put the middle at 12 and the bottom at 80.
    middle_->SetHeight(body);
    middle_->SetTextureRect(0, 0, static_cast<float>(middle_->GetWidth()), static_cast<float>(body));
    middle_->SetPos2(0, static_cast<float>(up_->GetHeight()));
    down_->SetPos2(0, static_cast<float>(up_->GetHeight() + middle_->GetHeight()));
}
