#pragma once
// The achievements the current player has earned: each one's picture at its place, and, while the mouse is
// over one, a tool tip with its caption and description. It closes through black: the close covers the screen
// and the dialog closes, with OK, once it is black.
#include <vector>

#include "BlackBlender.h"
#include "CXDialog.h"

class CToolTip;
struct AchievementRecord;

class CAchievementsDialog : public CXDialog, public CBlackBlender {
public:
    // The tool tip stands this far right of and below the pointer.
    static constexpr float kToolTipOffset = 40.0f;

    void Render() override;
    void Update(float dt) override;
    bool Init() override;
    // Starts covering the screen, whatever the flag; the dialog closes with OK at black.
    void Close(bool ok) override;
    // Reloads the current profile's progress and lists what it has earned.
    void Open() override;

    // Empties the list and adds the catalogue's record of each name the current profile has earned, in the
    // order of the profile's set; names the catalogue lacks are left out.
    void RebuildList();
    // The first listed record whose place is within its radius of the point (screen units), or null.
    const AchievementRecord* AchievementAt(float x, float y) const;

    const std::vector<const AchievementRecord*>& GetShown() const { return shown_; }
    CToolTip* GetToolTip() const { return toolTip_; }

protected:
    std::vector<const AchievementRecord*> shown_;  // records of the achievement list
    CToolTip* toolTip_ = nullptr;
};
