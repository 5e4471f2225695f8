#pragma once
// The comics dialog. PLACEHOLDER until the comics and help dialogs are built: only what the main menu calls,
// and the class is not yet creatable from a layout (entries naming it are skipped).
#include <string>
#include <vector>

#include "CXDialog.h"

class hgeResourceManager;
class hgeSprite;

class CComicsDialog : public CXDialog {
public:
    // Replaces the pages by the named sprites of the set (names it lacks are skipped) and shows page 0.
    void SetPages(const std::vector<std::string>& names, hgeResourceManager* resources);
    const std::vector<hgeSprite*>& GetPages() const { return pages_; }
    int GetPage() const { return page_; }

protected:
    std::vector<hgeSprite*> pages_;
    int page_ = 0;
};
