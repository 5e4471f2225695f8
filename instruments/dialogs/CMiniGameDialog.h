#pragma once
// The main menu's chooser of physics mini-games ("mini_games_dialog"): slots "G1" .. "G6", one per mini-game
// number, each offering the first level of its mini-game the player has reached, captioned in "GT1" .. "GT6".
// A click on an offered slot starts the physics scene with that level and closes the dialog with OK. The slot
// "GL" offers the levels in their order from the one the player saved last (the first one without a save),
// captioned in "GLT"; its click starts the physics scene, which resumes there.
#include <map>

#include "CXDialog.h"

class PhysicsLevelEntry;

class CMiniGameDialog : public CXDialog {
public:
    static constexpr int kSlotCount = 6;
    static constexpr const char* kLevelsSlot = "GL";
    static constexpr const char* kLevelsCaption = "GLT";

    ~CMiniGameDialog() override = default;
    bool Init() override;
    void Open() override;

    // The click handler of "G1" .. "G6" (the source is the clicked control, the listener the dialog).
    static void OnMiniGameSlotClicked(void* source, void* listener);
    // 1 .. 6 for a control named exactly "G1" .. "G6", else 0.
    static int SlotOfControl(const CBaseGui* control);

    // The click handler of "GL".
    static void OnLevelsSlotClicked(void* source, void* listener);

    // Slot number -> its level; a slot without a level holds null.
    const std::map<int, PhysicsLevelEntry*>& GetSlots() const { return slots_; }
    // The level "GL" offers: the saved one, else the first; null for an empty list.
    PhysicsLevelEntry* GetOfferedLevel() const { return offered_; }

protected:
    void ChooseSlot(int slot);

    std::map<int, PhysicsLevelEntry*> slots_;
    PhysicsLevelEntry* offered_ = nullptr;
};
