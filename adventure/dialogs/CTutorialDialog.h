#pragma once
// One explanatory page of the tutorial: a background picture, a caption, a description and a looping
// animation. The pages are read from the tutorial file when the layout creates the dialog; the caller selects
// a page by game type or by inventory object name and then opens the dialog. The selected page stays selected
// after the dialog closes, so reopening shows it again.
#include <string_view>
#include <vector>

#include "CXDialog.h"
#include "TutorialFormat.h"

class CTutorialDialog : public CXDialog {
public:
    ~CTutorialDialog() override;

    void Render() override;
    void Update(float dt) override;
    // The dialog part, then the pages of the tutorial file; true also when the file cannot be read.
    bool Init() override;

    // Replaces the pages by those of the file (each with its sprite and its started animation); false, with no
    // pages, when the file cannot be read or its root is not "Tutorial_Desc".
    bool LoadPages(const char* path);
    // The first page of that game type (or that inventory object name, exactly) becomes the current page and
    // fills the dialog; false, with the current page kept, when no page matches.
    bool ShowTutorialPageByType(int gameType);
    bool ShowTutorialPageByName(std::string_view inventoryObject);

    const std::vector<TTutorial>& GetPages() const { return tutorial_.Array; }
    int GetCurrentPage() const { return currentPage_; }

protected:
    bool SelectPage(const TTutorial* page);  // one of the list, or null
    void FillPage();
    void ReleasePages();
    const TTutorial* CurrentPage() const;

    TTutorialDesc tutorial_;
    int currentPage_ = -1;
};

// The children the current page fills.
inline constexpr const char* kTutorialBackground = "MainBackGround";
inline constexpr const char* kTutorialCaption = "text_caption";
inline constexpr const char* kTutorialDescription = "text_desc";
