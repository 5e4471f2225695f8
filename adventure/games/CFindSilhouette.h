#pragma once
// The silhouette find game, game kind 2: the list shows the silhouettes of the objects to find, one row per
// description, and only the first four rows can be found. Objects count by their description's name. The rows,
// as tall as a silhouette, fill as many columns as the list's height needs, one silhouette wide each; the list
// gets its own rows back when the game goes.
#include "CFindObject.h"

class CFindSilhouette : public CFindObject {
public:
    static constexpr int kActiveRows = 4;
    static constexpr float kRowHeight = 75.0f;
    static constexpr float kIconOffsetX = 70.0f;
    static constexpr float kIconOffsetY = 10.0f;

    CFindSilhouette();
    ~CFindSilhouette() override;

    bool Init() override;
    bool Update(float dt) override;
    // The object's own description is on one of the active rows.
    bool IsInFindList(const CWorldObject* object) override;
    // The entry names a description by its name; some placed object has it.
    bool IsFindable(const FindEntry& entry) override;
    // One row showing the silhouette for what is left of that description, without text and without the cap of
    // the find count.
    void AddFindListRow(const THidingObjectDesc* description, CBaseListBox* listBox, int32_t count) override;
    // The placed objects of this very description.
    bool CountInstances(const THidingObjectDesc* description, int32_t* count) override;
    int32_t CountFoundOfType(const THidingObjectDesc* description) override;
    // Counts the description's name; no money, sound or achievement.
    void OnFound(CWorldObject* object) override;

private:
    void SetRowHeight();

    // The list's own arrangement, taken at Init.
    bool arrangementKept_ = false;
    float keptHeightStep_ = 0.0f;
    int keptRowsPerColumn_ = 1;
    float keptColumnStep_ = 0.0f;
};
