/*
 * Converts a prompt's two UTF-8 texts to ANSI for the text children, then moves the dialog.
 */
#include "CPromtDialog.h"

#include <string>

#include "CText.h"
#include "DialogueFormat.h"
#include "TextHelpers.h"

namespace {

void SetChildText(CXDialog* dialog, const char* child, const std::string& utf8)
{
    // A missing child, or one that is not a CText, is simply skipped.
    auto* text = dynamic_cast<CText*>(dialog->GetChild(child));
    if (!text) return;
    std::string ansi;
    Utf8ToAnsi(utf8, &ansi);
    text->SetText(ansi.c_str());
}

}  // namespace

void CPromtDialog::ShowPromt(const TPromt& promt)
{
    SetChildText(this, "desc_text", promt.text);
    SetChildText(this, "caption_text", promt.caption);
    SetPos2(promt.position.x, promt.position.y);
}
