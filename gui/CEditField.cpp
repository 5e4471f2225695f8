/*
 * Edits a label's text in place. StartEdit inserts the caret and takes the focus, OnChar and OnKey
 * change the text around it, and EndEdit or a press outside the field takes it out again. While
 * editing, caret_ is the caret's index in text_, from 0 to the length minus 1, and a change to
 * either must keep the two in step.
 */
#include "CEditField.h"

#include <utility>

#include "EngineGlobal.h"
#include "GuiEventRegistry.h"
#include "GuiManager.h"
#include "ScalarText.h"
#include "ViewTransform.h"

namespace {

constexpr char kEnter = 13;
constexpr char kEscape = 27;
constexpr char kBackspace = 8;

}  // namespace

bool CEditField::Init()
{
    if (!CText::Init()) return false;
    if (const std::string autoEdit = GetParam("auto_edit"); !autoEdit.empty()) {
        int value = 0;
        TextToValue(autoEdit.c_str(), &value);
        autoEdit_ = value != 0;
    }
    if (const std::string count = GetParam("char_count"); !count.empty()) TextToValue(count.c_str(), &charCount_);
    return true;
}

void CEditField::StartEdit()
{
    // A second start would put a second caret into the text.
    if (editing_) return;
    if (!text_.empty()) {
        // "abc" becomes "abc|" with caret_ 3.
        caret_ = static_cast<int>(text_.size());
        text_.push_back(kCaret);
    } else {
        text_.assign(1, kCaret);
        caret_ = 0;
    }
    editing_ = 1;
    SetFocusedControl(this);
}

void CEditField::EndEdit(int event)
{
    // Cleared before the event, so that a listener that sets the text gets no new caret in it; the
    // old caret is also gone by then, so listeners read the plain text.
    editing_ = 0;
    if (caret_ >= 0 && caret_ < static_cast<int>(text_.size()) && text_[static_cast<size_t>(caret_)] == kCaret)
        text_.erase(static_cast<size_t>(caret_), 1);
    FireEvent(event);
    ClearFocusedControl();
}

void CEditField::SetText(const char* text)
{
    CText::SetText(text);
    if (editing_) {
        caret_ = static_cast<int>(text_.size());
        text_.push_back(kCaret);
    }
}

void CEditField::OnChar(char c)
{
    CBaseGui::OnChar(c);
    if (editing_ != 1) return;
    const int length = static_cast<int>(text_.size());
    switch (c) {
    case kEnter:
        EndEdit(kGuiEditAccepted);
        break;
    case kEscape:
        EndEdit(kGuiEditCancelled);
        break;
    case kBackspace:
        if (length >= 2 && caret_ > 0) {
            // "ab|c" with caret_ 2 becomes "a|c" with caret_ 1.
            text_.erase(static_cast<size_t>(caret_ - 1), 1);
            --caret_;
        }
        break;
    default:
        // The length includes the caret: with a limit of 5, a length of 6 is full and the
        // character is dropped.
        if (charCount_ != kNoLimit && length >= charCount_ + 1) break;
        // This pushes the caret one place right. A typed '|' is not mistaken for it, as the caret
        // is known by its index.
        text_.insert(static_cast<size_t>(caret_), 1, c);
        ++caret_;
        break;
    }
}

void CEditField::OnKey(int key)
{
    CBaseGui::OnKey(key);
    if (editing_ != 1) return;
    const int length = static_cast<int>(text_.size());
    const size_t at = static_cast<size_t>(caret_);
    switch (key) {
    case HGEK_END:
        if (length >= 2 && caret_ != length - 1) {
            // "a|bc" becomes "a|bc|", then "abc|" with caret_ 3. Adding at the end first leaves
            // the old caret's index valid.
            text_.push_back(kCaret);
            text_.erase(at, 1);
            caret_ = length - 1;
        }
        break;
    case HGEK_HOME:
        if (length >= 2 && caret_ != 0) {
            // The old caret goes first, since an insertion at the front would shift it.
            text_.erase(at, 1);
            text_.insert(text_.begin(), kCaret);
            caret_ = 0;
        }
        break;
    case HGEK_LEFT:
        if (caret_ >= 1) {
            std::swap(text_[at - 1], text_[at]);
            --caret_;
        }
        break;
    case HGEK_RIGHT:
        if (caret_ < length - 1) {
            std::swap(text_[at], text_[at + 1]);
            ++caret_;
        }
        break;
    case HGEK_DELETE:
        if (caret_ < length - 1) text_.erase(at + 1, 1);
        break;
    default:
        break;
    }
}

void CEditField::Update(float dt)
{
    // This reads the button's level, not a fresh press: an edit started by code while the button
    // is held away from the field is accepted at the next update.
    if (g_Hge && g_Hge->Input_GetKeyState(HGEK_LBUTTON)) {
        float mx = 0, my = 0;
        GetVirtualMousePos(&mx, &my);
        const bool over = HitTest(mx, my);
        if (autoEdit_ && !editing_ && over) {
            StartEdit();
        } else if (!over && editing_) {
            editing_ = 0;
            ClearFocusedControl();
            if (caret_ >= 0 && caret_ < static_cast<int>(text_.size()) && text_[static_cast<size_t>(caret_)] == kCaret)
                text_.erase(static_cast<size_t>(caret_), 1);
            FireEvent(kGuiEditAccepted);
        }
    }
    CText::Update(dt);
}
