#pragma once
// The paged help: the pages listed in "Data/Scripts/Help/pages.xml" are shown one at a time in the child
// "MainBackGround" and turned with "button_next" and "button_prev"; the dialog closes through black.
#include <memory>
#include <vector>

#include "BlackBlender.h"
#include "CXDialog.h"

class hgeResourceManager;
class hgeSprite;

class CGlobalHelpDialog : public CXDialog, public CBlackBlender {
public:
    CGlobalHelpDialog();
    ~CGlobalHelpDialog() override;

    void Render() override;
    void Update(float dt) override;
    // The base release, then the page pictures.
    void Release() override;
    bool Init() override;
    // Fades out to black, where the dialog closes with OK.
    void Close(bool ok) override;
    // Page 0, with the buttons that lead somewhere.
    void Open() override;

    // Reads the page list through the file-system module; false when the file, its "pages" or its
    // "resources" is missing.
    bool LoadPages(const char* path);
    // The next page when forward, else the previous one; nothing past either end.
    void TurnPage(bool forward);
    void ShowPage();

    const std::vector<hgeSprite*>& GetPages() const { return pages_; }
    int GetPage() const { return page_; }

private:
    // Each button that exists shown and enabled, except the one leading past an end.
    void ShowTurnButtons();

    std::unique_ptr<hgeResourceManager> pageResources_;
    std::vector<hgeSprite*> pages_;  // of the page resources
    int page_ = 0;
};

inline constexpr const char* kHelpPagesPath = "Data/Scripts/Help/pages.xml";

// The click handlers of "button_next" and "button_prev"; the listener is the help dialog.
void OnHelpNext(void* source, void* listener);
void OnHelpPrev(void* source, void* listener);

// The close of the dialogs that leave through black: the fader covers the screen, and the dialog's
// subscription of CloseDialogOnFadeBlack to its covered report closes the dialog part with OK.
void FadeOutAndClose(CBlackBlender* blender);
