/*
 * Turns single finds into pairs by answering the base game's questions differently. IsFindable
 * admits only types with two placed objects and fills the pair map on the way, which Init then
 * tests. IsInFindList holds the first half in the selection and says yes only for the second. The
 * hint follows the same selection, and every reader goes through Selection(), since an object can
 * leave the world between two clicks.
 */
#include "CFindPairObject.h"

#include <algorithm>
#include <vector>

#include "CBaseListBox.h"
#include "HiddenObjectWorld.h"
#include "Utilities.h"

CFindPairObject::~CFindPairObject()
{
    pairs.clear();
    selected = nullptr;
}

bool CFindPairObject::Init()
{
    CFindObject::Init();
    placeDesc.Init(*this);
    return !findList.empty() && !pairs.empty();
}

bool CFindPairObject::Update(float dt)
{
    const bool flying = CFindObject::Update(dt);
    placeDesc.Show(*this);
    return flying;
}

CWorldObject* CFindPairObject::Selection()
{
    if (selected && !HiddenObjectWorld::Instance().ContainsObject(selected)) selected = nullptr;
    return selected;
}

// Asking changes state, so an extra call can select an object or complete a pair. With cups A and
// B listed, asking for A selects it and returns false; asking for B then removes A and returns
// true, leaving B in the world for the caller.
bool CFindPairObject::IsInFindList(const CWorldObject* object)
{
    CWorldObject* selection = Selection();
    if (!object || object == selection) return false;
    const THidingObjectDesc* desc = object->GetDescription();
    bool listed = false;
    if (desc && !desc->type.empty() && findListBox) {
        const int rows = std::min(findListBox->GetItemCount(), GetActiveCount());
        for (int row = 0; row < rows && !listed; ++row) {
            const THidingObjectDesc* rowDesc = RowDescription(row);
            listed = rowDesc && rowDesc->type == desc->type;
        }
    }
    // An unlisted type drops the selection, whereas null or the selected object itself, turned
    // away above, leaves it alone.
    if (!listed) {
        selected = nullptr;
        return false;
    }
    if (!selection) {
        selected = const_cast<CWorldObject*>(object);
        return false;
    }
    const THidingObjectDesc* chosen = selection->GetDescription();
    // Another listed type does not replace the selection.
    if (!chosen || chosen->type != desc->type) return false;
    HiddenObjectWorld::Instance().RemoveObjectWithEffect(selection);
    selected = nullptr;
    return true;
}

bool CFindPairObject::IsFindable(const FindEntry& entry)
{
    std::vector<CWorldObject*> placed;
    if (!HiddenObjectWorld::Instance().CollectObjectsByType(entry.first, &placed) || placed.size() < 2) return false;
    pairs[entry.first] = WorldObjectSet(placed.begin(), placed.end());
    return true;
}

bool CFindPairObject::CountInstances(const THidingObjectDesc* description, int32_t* count)
{
    if (count) *count = 0;
    std::vector<CWorldObject*> placed;
    if (!description || !HiddenObjectWorld::Instance().CollectObjectsByType(description->type, &placed)) return false;
    // Whole pairs only: five placed objects give 2, and a single one gives 0 though the call still
    // returns true.
    if (count) *count = static_cast<int32_t>(placed.size() / 2);
    return true;
}

void CFindPairObject::OnFound(CWorldObject* object)
{
    if (const THidingObjectDesc* desc = object ? object->GetDescription() : nullptr) ++foundCounts[desc->type];
}

CWorldObject* CFindPairObject::ChooseHintTarget()
{
    CWorldObject* selection = Selection();
    if (!selection) return CFindObject::ChooseHintTarget();
    const THidingObjectDesc* desc = selection->GetDescription();
    std::vector<CWorldObject*> partners;
    if (!desc || !HiddenObjectWorld::Instance().CollectObjectsByType(desc->type, &partners)) return nullptr;
    // The selection is of the same type and so among those collected; left in, the hint could
    // point at the half already chosen.
    partners.erase(std::remove_if(partners.begin(), partners.end(),
                                  [selection](CWorldObject* o) { return o == selection || !ClickableNow(*o); }),
                   partners.end());
    if (partners.empty()) return nullptr;
    return partners[static_cast<size_t>(RandomInt(0, static_cast<int>(partners.size()) - 1, true))];
}
