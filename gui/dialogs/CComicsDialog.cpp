/*
 * Turns sprite names into the dialog's page list, keeping their order.
 */
#include "CComicsDialog.h"

#include "hgeResourceManager.h"

void CComicsDialog::SetPages(const std::vector<std::string>& names, hgeResourceManager* resources)
{
    // Cleared before the null test, so a null set leaves no pages.
    pages_.clear();
    page_ = 0;
    if (!resources) return;
    for (const std::string& name : names)
        if (hgeSprite* sprite = resources->GetSprite(name.c_str())) pages_.push_back(sprite);
}
