/*
 * Lists objects as rows of pictures and matches finds by description instead of by type.
 * AddFindListRow stores each listed description beside its row, and IsInFindList compares a
 * clicked object's description with those of the active rows. Finds are counted under the
 * description's name, and that count lowers what a rebuilt row stands for. The list control
 * belongs to the layout, so its spacing is saved in Init, overridden while the game runs and put
 * back by the destructor.
 */
#include "CFindSilhouette.h"

#include <algorithm>
#include <vector>

#include "CBaseListBox.h"
#include "GameFactory.h"
#include "GuiLayout.h"
#include "GuiManager.h"
#include "HiddenObjectWorld.h"

CFindSilhouette::CFindSilhouette()
{
    gameKind = GameKind::FindSilhouette;
}

CFindSilhouette::~CFindSilhouette()
{
    // Looked up again: the layout may be gone before the game is.
    CBaseGui* hud = arrangementKept_ ? FindGuiControl(kLayoutHiding, kHudPanelName) : nullptr;
    // If Init never found a list, the kept values are mere defaults, so the flag above keeps them
    // from being written into the layout.
    if (auto* list = hud ? dynamic_cast<CBaseListBox*>(hud->GetChild(kFindListBoxName)) : nullptr) {
        list->SetHeightStep(keptHeightStep_);
        list->SetMaxInColumn(keptRowsPerColumn_);
        list->SetWidthStep(keptColumnStep_);
    }
}

bool CFindSilhouette::Init()
{
    activeRows = kActiveRows;
    CFindObject::Init();
    // Taken once only: a second Init would otherwise save the silhouette spacing set below as the
    // list's own.
    if (findListBox && !arrangementKept_) {
        arrangementKept_ = true;
        keptHeightStep_ = findListBox->GetHeightStep();
        keptRowsPerColumn_ = findListBox->GetMaxInColumn();
        keptColumnStep_ = findListBox->GetWidthStep();
    }
    SetRowHeight();
    return true;
}

bool CFindSilhouette::Update(float dt)
{
    const bool flying = CFindObject::Update(dt);
    // Set again after each base update, so the rows per column follow the list's current height.
    SetRowHeight();
    return flying;
}

void CFindSilhouette::SetRowHeight()
{
    if (!findListBox) return;
    findListBox->SetHeightStep(kRowHeight);
    // A silhouette's row holds it whole: the list's height decides how many stand one above the other.
    findListBox->SetMaxInColumn(static_cast<int>(static_cast<float>(findListBox->GetHeight()) / kRowHeight));
    findListBox->SetWidthStep(kRowHeight);
}

bool CFindSilhouette::IsInFindList(const CWorldObject* object)
{
    const THidingObjectDesc* desc = object ? object->GetDescription() : nullptr;
    if (!desc || !findListBox) return false;
    // With seven rows listed, only rows 0 to 3 are searched; the rest are visible but not yet
    // findable.
    const int rows = std::min(findListBox->GetItemCount(), activeRows);
    for (int row = 0; row < rows; ++row)
        if (RowDescription(row) == desc) return true;
    return false;
}

bool CFindSilhouette::IsFindable(const FindEntry& entry)
{
    const THidingObjectDesc* desc = HiddenObjectWorld::Instance().GetDescription(entry.first.c_str());
    int32_t placed = 0;
    return desc && CountInstances(desc, &placed);
}

void CFindSilhouette::AddFindListRow(const THidingObjectDesc* description, CBaseListBox* listBox, int32_t count)
{
    if (!description || !listBox || !description->silhouette_object) return;
    int32_t placed = 0;
    CountInstances(description, &placed);
    // Capped by what is still placed: 5 wanted with 2 found leaves 3, but with 2 placed the row
    // stands for 2.
    const int32_t shown = std::min(placed, count - CountFoundOfType(description));
    if (shown <= 0) return;
    CListBoxBaseElement row;
    row.icon = description->silhouette_object;
    row.textOffsetX = kIconOffsetX;
    row.textOffsetY = kIconOffsetY;
    listedDescriptions.push_back(description);
    // The index of the entry just pushed, so the push must come first; the third description gets
    // 2.
    row.userValue = static_cast<int>(listedDescriptions.size()) - 1;
    listBox->AppendItem(row);
    shownInstances += shown;
}

bool CFindSilhouette::CountInstances(const THidingObjectDesc* description, int32_t* count)
{
    std::vector<CWorldObject*> placed;
    const bool any = HiddenObjectWorld::Instance().CollectObjectsByDescription(description, &placed);
    if (count) *count = static_cast<int32_t>(placed.size());
    return any;
}

int32_t CFindSilhouette::CountFoundOfType(const THidingObjectDesc* description)
{
    if (!description) return 0;
    // The key must stay the one OnFound counts under, or found objects would never lower the row's
    // count.
    const auto found = foundCounts.find(description->name);
    return found == foundCounts.end() ? 0 : found->second;
}

void CFindSilhouette::OnFound(CWorldObject* object)
{
    if (const THidingObjectDesc* desc = object ? object->GetDescription() : nullptr) ++foundCounts[desc->name];
}
