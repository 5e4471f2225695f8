/*
 * Turns list box events into profile changes. The buttons only start an operation in the list, and
 * the list's events for an accepted edit or a removal then create, rename or mark a profile. Items
 * are tied to profiles by a number into linkedNames_, resolved by name at each use, while
 * pendingDeletions_ gathers the names that Close(true) deletes. The static callbacks receive the
 * dialog as their listener pointer, so the subscriptions made in Init have to end with the dialog.
 */
#include "CProfileDialog.h"

#include <algorithm>

#include "CBaseListBox.h"
#include "GuiEventRegistry.h"
#include "ProfileManager.h"

CProfileDialog::~CProfileDialog()
{
    // A subscription left behind would hand the callbacks a pointer to a destroyed dialog.
    GuiEventRegistry::RemoveListener(this);
}

bool CProfileDialog::Init()
{
    if (!CXDialog::Init()) return false;
    profileListId_ = GetChildId("list_profiles");
    FillList();
    if (CBaseListBox* list = GetProfileList()) {
        GuiEventRegistry::Subscribe(kControlEventChannel, kGuiEditAccepted, list, this, OnItemAccepted);
        GuiEventRegistry::Subscribe(kControlEventChannel, kGuiItemRemoving, list, this, OnItemRemoving);
    }
    const struct {
        const char* child;
        GuiEventCallback action;
    } buttons[] = {{"button_rename", OnRenameClicked}, {"button_new", OnNewClicked}, {"button_delete", OnDeleteClicked}};
    for (const auto& b : buttons)
        if (CBaseGui* button = GetChild(b.child))
            GuiEventRegistry::Subscribe(kControlEventChannel, kGuiClick, button, this, b.action);
    return true;
}

void CProfileDialog::Open()
{
    CXDialog::Open();
    // Has to come before FillList, which leaves out every name still waiting here.
    pendingDeletions_.clear();
    FillList();
}

void CProfileDialog::Close(bool ok)
{
    if (ok) {
        // Deletions run before the selection, so the profile made current is chosen among those
        // that stay.
        for (const std::string& name : pendingDeletions_) ProfileManager::DeleteProfile(name);
        CBaseListBox* list = GetProfileList();
        CListBoxBaseElement* item = list ? list->GetItem(list->GetSelected()) : nullptr;
        if (item && !item->text.empty())
            ProfileManager::SelectProfile(item->text);
        else
            ProfileManager::GetCurrentProfile();
    } else {
        ProfileManager::FindCurrentProfile();
    }
    pendingDeletions_.clear();
    CXDialog::Close(ok);
}

size_t CProfileDialog::ListedProfileCount() const
{
    const size_t all = ProfileManager::Profiles().size();
    // The sizes are unsigned: without the comparison a larger pending count would wrap to a huge
    // number. 4 profiles with 1 pending give 3.
    return all > pendingDeletions_.size() ? all - pendingDeletions_.size() : 0;
}

CBaseListBox* CProfileDialog::GetProfileList() const
{
    return profileListId_ == -1 ? nullptr : dynamic_cast<CBaseListBox*>(GetChildById(profileListId_));
}

PlayerProfile* CProfileDialog::ItemProfile(const CListBoxBaseElement& item) const
{
    // Valid links run from 1 to the table's size: with 3 names, 0 and 4 give null and 3 reads
    // entry 2.
    if (item.userValue <= 0 || item.userValue > static_cast<int>(linkedNames_.size())) return nullptr;
    return ProfileManager::FindProfile(linkedNames_[static_cast<size_t>(item.userValue - 1)]);
}

int CProfileDialog::LinkValue(const std::string& profileName)
{
    // A known name keeps its number and a new one is appended, so numbers already given to items
    // stay valid. The first name gets 1, which leaves 0 to items being created.
    for (size_t i = 0; i < linkedNames_.size(); ++i)
        if (linkedNames_[i] == profileName) return static_cast<int>(i) + 1;
    linkedNames_.push_back(profileName);
    return static_cast<int>(linkedNames_.size());
}

void CProfileDialog::FillList()
{
    const PlayerProfile* current = ProfileManager::GetCurrentProfile();
    CBaseListBox* list = GetProfileList();
    if (!list) return;
    // Items and links are emptied together, since an old item's number would point at another name
    // in the new table.
    list->Clear();
    linkedNames_.clear();
    for (const auto& [name, profile] : ProfileManager::Profiles()) {
        if (std::find(pendingDeletions_.begin(), pendingDeletions_.end(), name) != pendingDeletions_.end()) continue;
        list->AddItem(name, LinkValue(name));
        // The map is walked by reference, so comparing addresses finds the current profile. Its
        // item was just added and is therefore the last.
        if (&profile == current) SelectLikeClick(list->GetItemCount() - 1);
    }
}

void CProfileDialog::SelectLikeClick(int index)
{
    CBaseListBox* list = GetProfileList();
    if (!list) return;
    list->SetSelected(index);
    CBaseListBox* second = list->GetSecondList();
    CListBoxBaseElement* item = list->GetItem(index);
    if (!second || !item) return;
    // The state flips: an item already expanded collapses and leaves the second list unfilled.
    item->expanded = !item->expanded;
    if (item->expanded) item->FillListBox(second);
}

// Only begins the editing; OnItemAccepted makes the profile. With 5 profiles, 1 of them pending,
// the count is still 5 and no item begins.
void CProfileDialog::OnNewClicked(void*, void* listener)
{
    auto* dialog = static_cast<CProfileDialog*>(listener);
    CBaseListBox* list = dialog->GetProfileList();
    // A profile waiting for its deletion still has its folder: it counts until OK removes it.
    if (list && ProfileManager::Profiles().size() < kMaxProfiles) list->BeginNewItem();
}

void CProfileDialog::OnRenameClicked(void*, void* listener)
{
    if (CBaseListBox* list = static_cast<CProfileDialog*>(listener)->GetProfileList())
        list->SetState(CBaseListBox::kStateRenameRequested);
}

void CProfileDialog::OnDeleteClicked(void*, void* listener)
{
    auto* dialog = static_cast<CProfileDialog*>(listener);
    CBaseListBox* list = dialog->GetProfileList();
    if (list && dialog->ListedProfileCount() > 1) list->RemoveSelected();
}

// Needs the item to be still selected and in the list, as its profile is found through it. An item
// without a profile adds no pending name.
void CProfileDialog::OnItemRemoving(void*, void* listener)
{
    auto* dialog = static_cast<CProfileDialog*>(listener);
    CBaseListBox* list = dialog->GetProfileList();
    if (!list || dialog->ListedProfileCount() <= 1) return;
    CListBoxBaseElement* item = list->GetItem(list->GetSelected());
    if (!item) return;
    // Deleted at OK: until then Cancel brings the profile back with its files.
    if (PlayerProfile* profile = dialog->ItemProfile(*item)) dialog->pendingDeletions_.push_back(profile->name);
    dialog->SelectLikeClick(0);
}

void CProfileDialog::OnItemAccepted(void*, void* listener)
{
    auto* dialog = static_cast<CProfileDialog*>(listener);
    CBaseListBox* list = dialog->GetProfileList();
    CListBoxBaseElement* item = list ? list->GetItem(list->GetSelected()) : nullptr;
    if (!item || item->text.empty()) return;
    const std::string text = item->text;
    if (PlayerProfile* profile = dialog->ItemProfile(*item)) {
        // Copied before the rename, which may change the profile's own name; a refusal writes this
        // copy back into the item.
        const std::string oldName = profile->name;
        if (!ProfileManager::RenameProfile(oldName, text)) {
            // Refused (the name is taken or may not name a folder): the item goes on showing its own profile.
            item->text = oldName;
            return;
        }
    } else {
        // This also finds a profile waiting for its deletion, so its name cannot be reused before
        // OK.
        if (ProfileManager::FindProfile(text)) {
            list->RemoveSelectedItemQuietly();
            return;
        }
        const std::vector<ProfileRank>& ranks = ProfileManager::Ranks();
        ProfileManager::CreateProfile(text.c_str(), ranks.empty() ? "" : ranks.front().name.c_str());
        // A name that may not become a folder makes no profile: the item goes as a cancelled new one does.
        if (!ProfileManager::FindProfile(text)) {
            list->RemoveSelectedItemQuietly();
            return;
        }
    }
    // Without a new link a renamed item would go on looking up its old name, and a created one
    // would keep 0 and stand for no profile.
    item->userValue = dialog->LinkValue(text);
}
