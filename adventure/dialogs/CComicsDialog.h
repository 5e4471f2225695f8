#pragma once
// The comics dialog: a picture story of full-screen pages, each shown for four seconds or until the player
// clicks, faded in from black at the start and out to black at the end. Callers give the pages with SetPages
// and open the dialog; it closes with OK once the pages are over, whichever way it is closed.
#include <string>
#include <vector>

#include "BlackBlender.h"
#include "CXDialog.h"

class hgeResourceManager;
class hgeSprite;

class CComicsDialog : public CXDialog, public CBlackBlender {
public:
    static constexpr int kIdle = 0;
    static constexpr int kShowingPages = 1;
    static constexpr int kPagesOver = 2;

    void Render() override;
    void Update(float dt) override;
    bool Init() override;
    // OK or not, running pages fade out to black and the dialog closes with OK there; idle, nothing happens.
    void Close(bool ok) override;
    // Starts from black; without pages the dialog closes at once with OK.
    void Open() override;

    // Replaces the pages by the named sprites of the set (names it lacks are skipped) and shows page 0.
    void SetPages(const std::vector<std::string>& names, hgeResourceManager* resources);
    // At black: closes the dialog part with OK unless pages are showing.
    void CloseWhenIdle();

    const std::vector<hgeSprite*>& GetPages() const { return pages_; }
    int GetPage() const { return page_; }
    int GetComicsState() const { return comicsState_; }
    float GetPageTime() const { return pageTime_; }

protected:
    std::vector<hgeSprite*> pages_;  // of the resource set given
    int comicsState_ = kIdle;
    float pageTime_ = 0;
    int page_ = 0;
    bool buttonWasDown_ = false;
};

// How long a page is shown without a click, in seconds.
inline constexpr float kComicsPageSeconds = 4.0f;
