#pragma once
// The profile dialog: the player chooses, creates, renames and deletes profiles in its list box
// "list_profiles". It keeps at most kMaxProfiles profiles and never deletes the last one; OK makes the
// selected profile current. A delete takes the profile off the list at once but removes it and its files only
// at OK: Cancel brings it back untouched. Creations and renames take effect at once.
#include <string>
#include <vector>

#include "CXDialog.h"

class CBaseListBox;
class CListBoxBaseElement;
class PlayerProfile;

inline constexpr int kMaxProfiles = 5;

class CProfileDialog : public CXDialog {
public:
    ~CProfileDialog() override;

    bool Init() override;
    void Open() override;
    void Close(bool ok) override;

    CBaseListBox* GetProfileList() const;
    // The profile an item stands for; null for an item being created, or one whose profile is gone.
    PlayerProfile* ItemProfile(const CListBoxBaseElement& item) const;
    // The profiles taken off the list since the dialog opened, deleted at OK.
    const std::vector<std::string>& PendingDeletions() const { return pendingDeletions_; }

protected:
    void FillList();
    // The profiles the list still offers: those not waiting for their deletion.
    size_t ListedProfileCount() const;
    // Selects the item as a click on it does, expanding it into the second list.
    void SelectLikeClick(int index);
    // The user value that links an item to the profile of that name.
    int LinkValue(const std::string& profileName);

    static void OnItemRemoving(void* source, void* listener);
    static void OnItemAccepted(void* source, void* listener);
    static void OnNewClicked(void* source, void* listener);
    static void OnRenameClicked(void* source, void* listener);
    static void OnDeleteClicked(void* source, void* listener);

    int profileListId_ = -1;
    // Items carry an index into this table plus one (0 is an item being created): a profile is known by name
    // here, so an item never holds a profile that has gone.
    std::vector<std::string> linkedNames_;
    std::vector<std::string> pendingDeletions_;
};
