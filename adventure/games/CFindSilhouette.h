#pragma once
// The silhouette find game, game kind 2: the list shows the silhouettes of the objects to find, one row per
// description, and only the first four rows can be found. Objects count by their description's name.
#include "CFindObject.h"

class CFindSilhouette : public CFindObject {
public:
    static constexpr int kActiveRows = 4;
    static constexpr float kRowHeight = 75.0f;
    static constexpr float kIconOffsetX = 70.0f;
    static constexpr float kIconOffsetY = 10.0f;

    CFindSilhouette();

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
};
