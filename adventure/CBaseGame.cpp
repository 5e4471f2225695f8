/*
 * Supplies the part that all game kinds share: Init reads the parameters and caches the HUD
 * controls, and Update runs the clocks, the promt queue and the inventory effects. The remaining
 * functions answer questions about parameters, time left and sub-games from that state. Two clocks
 * grow together in Update but serve different readers: elapsed decides the time left, flowElapsed
 * is what the flow collects. IsLocationComplete stands apart and judges the current profile's
 * recorded results.
 */
#include "CBaseGame.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "CBaseListBox.h"
#include "CText.h"
#include "CWorldObject.h"
#include "GameFlowGlobals.h"
#include "GameResult.h"
#include "GuiLayout.h"
#include "GuiManager.h"
#include "HiddenObjectWorld.h"
#include "ModalDialogStack.h"
#include "ProfileManager.h"
#include "ShellState.h"
#include "TextHelpers.h"

namespace {

// The leading integer of a parameter's value; text without one (a missing parameter) reads 0.
int32_t ParamInt(const std::string& text)
{
    errno = 0;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    // On overflow strtol returns its largest or smallest value, so the sign picks the limit:
    // "99999999999" gives 2147483647. Where long has 32 bits the two comparisons cannot be true
    // and errno alone tells, which is why it is cleared beforehand.
    if (errno == ERANGE || value > INT32_MAX || value < INT32_MIN) return value < 0 ? INT32_MIN : INT32_MAX;
    return static_cast<int32_t>(value);
}

// Accepts null, so Init can pass on the result of a control lookup untested.
void HideAndDisable(CBaseGui* control)
{
    if (!control) return;
    control->SetVisible(false);
    control->SetEnabled(false);
}

}  // namespace

CBaseGame::~CBaseGame() = default;

bool CBaseGame::Init()
{
    findCount = GetParamInt("find_count");
    money = GetParamInt("money");
    ParsePromts(GetParam("promts"));
    ParseAchievements(GetParam("achievements"));

    hudPanel = FindGuiControl(kLayoutHiding, kHudPanelName);
    if (hudPanel) {
        // A child that is missing or of another class leaves its pointer null, so code that uses
        // these controls must test them.
        remainingText = dynamic_cast<CText*>(hudPanel->GetChild(kRemainingTextName));
        findListBox = dynamic_cast<CBaseListBox*>(hudPanel->GetChild(kFindListBoxName));
    }
    // The kinds that rotate, or change their type, show them again.
    HideAndDisable(FindGuiControl(kLayoutHiding, kLeftRotateButtonName));
    HideAndDisable(FindGuiControl(kLayoutHiding, kRightRotateButtonName));
    for (const char* name : kGameTypeButtonNames) HideAndDisable(FindGuiControl(kLayoutHiding, name));
    return true;
}

bool CBaseGame::Update(float dt)
{
    // Without a current profile the clocks stand still, while the promts and effects below go on.
    if (PlayerProfile* profile = ProfileManager::GetCurrentProfile()) {
        elapsed += dt;
        flowElapsed += dt;
        profile->progress.play_time += dt;
    }
    // One promt a frame, and none over a modal dialog.
    if (IsModalDialogStackEmpty() && !promtQueue.empty()) {
        // The token is taken out of the queue before it is shown, so the entry is gone whatever
        // ShowQueuedPromt does.
        const std::string token = std::move(promtQueue.front());
        promtQueue.erase(promtQueue.begin());
        ShowQueuedPromt(token);
    }
    return UpdateFlyToInventory(dt);
}

int32_t CBaseGame::GetTimeLeft()
{
    // Each clock is cut to whole seconds before the difference.
    const int32_t played = TruncateToInt32(elapsed);
    const int32_t total = levelTime > 0.0f ? TruncateToInt32(levelTime) : timeBudget;
    // A level time of 90.5 with 30.9 played gives 90 - 30 = 60, not 59. The 64-bit subtraction
    // cannot overflow for any two 32-bit values.
    const int64_t left = static_cast<int64_t>(total) - played;
    return left > 0 ? static_cast<int32_t>(left) : 0;
}

CWorldObject* CBaseGame::ObjectAtPoint(float x, float y)
{
    return HiddenObjectWorld::Instance().ObjectAtPoint(x, y);
}

int32_t CBaseGame::CountFoundOfType(const THidingObjectDesc* description)
{
    if (!description) return 0;
    const auto found = foundCounts.find(description->type);
    return found == foundCounts.end() ? 0 : found->second;
}

std::string CBaseGame::GetParam(const char* name) const
{
    // An entry named exactly so decides before the first that merely holds the name ("best_time" is also
    // inside "second_best_time").
    if (name) {
        const std::string_view wanted(name);
        for (const std::string& entry : params) {
            // Only the first colon divides name from value, so a value may contain more of them.
            // An entry without a colon is compared whole; if it matches, the result is empty and
            // the substring search is not tried.
            const size_t colon = entry.find(':');
            if (std::string_view(entry).substr(0, colon) != wanted) continue;
            return colon == std::string::npos ? std::string() : entry.substr(colon + 1);
        }
    }
    return FindGameParam(params, name);
}

int32_t CBaseGame::GetParamInt(const char* name) const
{
    return ParamInt(GetParam(name));
}

CText* CBaseGame::ShowPlaceDescription()
{
    auto* text = hudPanel ? dynamic_cast<CText*>(hudPanel->GetChild(kPlaceDescName)) : nullptr;
    if (!text) return nullptr;
    std::string ansi;
    Utf8ToAnsi(descriptionText, &ansi);
    text->SetText(ansi.c_str());
    return text;
}

int32_t CBaseGame::GetFlowElapsedSeconds() const
{
    return TruncateToInt32(flowElapsed);
}

// Gives the index of the first sub-game opened by the object's type, so any instance of that type
// will do and a later entry for the same type is not reached.
int32_t CBaseGame::FindSubGameEntry(const CWorldObject* object) const
{
    if (FreePlayMode || !object || subGames.empty()) return -1;
    const THidingObjectDesc* description = object->GetDescription();
    if (!description) return -1;
    for (size_t i = 0; i < subGames.size(); ++i)
        if (subGames[i].clk_object == description->type) return static_cast<int32_t>(i);
    return -1;
}

int32_t CBaseGame::FindSubGameGame(const CWorldObject* object, TSubGameBlock* block) const
{
    const int32_t entry = FindSubGameEntry(object);
    if (entry < 0) return -1;
    // The block is written only on a match; with a result of -1 it keeps what the caller had in
    // it.
    if (block) *block = subGames[entry].sub_game_block;
    return subGames[entry].game;
}

int32_t CBaseGame::FindSubGameSubLocation(const CWorldObject* object) const
{
    const int32_t entry = FindSubGameEntry(object);
    return entry < 0 ? -1 : subGames[entry].sublocation;
}

int32_t CBaseGame::FindSubGameByCategory(const CWorldObject* object, TSubGameBlock* block) const
{
    if (FreePlayMode || !object || subGames.empty()) return -1;
    for (const TSubGameDesc& entry : subGames) {
        // Compares numbers instead of types, so an object without a description can match here,
        // unlike in FindSubGameEntry.
        if (entry.sub_game_block.category_mutex != object->subSubLocation) continue;
        if (block) *block = entry.sub_game_block;
        return entry.game;
    }
    return -1;
}

bool IsLocationComplete()
{
    const PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    if (!profile) return false;
    const auto& results = profile->progress.game_results;
    size_t count = 0;
    for (const auto& [key, result] : results)
        if (key < kMainGameResultOffset) ++count;
    // The loop below sees only recorded results and would not notice a sub-location that has none,
    // so the count is checked first: 4 results for 5 sub-locations is not complete. Keys from
    // kMainGameResultOffset upwards are left out of both passes.
    if (count < CurrentLocation.Location.size()) return false;
    for (const auto& [key, result] : results)
        if (key < kMainGameResultOffset && !IsLastGameOfSubLocation(key, result)) return false;
    return true;
}
