/*
 * Shows one line of text in a layout control and counts down the time it stays. The control is
 * looked up afresh at every call, so no pointer to it is kept between frames.
 */
#include "LevelNotice.h"

#include "CText.h"
#include "GuiManager.h"
#include "TranslationTable.h"

namespace {

constexpr int kLayout = 0;

// Seconds the notice still shows; 0 while hidden, below 0 while it stays until hidden.
float g_noticeTime = 0.0f;

CText* NoticeText()
{
    return dynamic_cast<CText*>(FindGuiControl(kLayout, kNoticeControl));
}

}  // namespace

void ShowLevelNotice(const std::string& text, float seconds)
{
    CText* notice = NoticeText();
    if (!notice) return;
    notice->SetText(text.c_str());
    notice->SetVisible(true);
    g_noticeTime = seconds;
}

void UpdateLevelNotice(float dt)
{
    // Negative times stop here too, so a notice shown with kNoticeUntilHidden is never counted
    // down.
    if (g_noticeTime <= 0.0f) return;
    g_noticeTime -= dt;
    if (g_noticeTime <= 0.0f) HideLevelNotice();
}

void HideLevelNotice()
{
    g_noticeTime = 0.0f;
    if (CText* notice = NoticeText()) notice->SetVisible(false);
}

std::string LevelNoticeText()
{
    CText* notice = NoticeText();
    return notice && notice->IsVisible() ? notice->GetText() : std::string();
}

std::string TranslatedOr(const char* key, const char* words)
{
    const std::string& translated = TranslationTable::Translate(key);
    return translated.empty() ? std::string(words) : translated;
}
