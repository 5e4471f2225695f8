#pragma once
// The prompt dialog: one prompt's caption and text, shown where the prompt data places it.
#include "CXDialog.h"

struct TPromt;

class CPromtDialog : public CXDialog {
public:
    // The children "caption_text" and "desc_text" (when they exist) take the prompt's texts, and the dialog
    // moves to its position; the caller then opens it.
    void ShowPromt(const TPromt& promt);
};
