// The game base's own achievements: the rules of the "achievements" parameter, the awards through the
// achievement list with their dialogs, and the parts of global objects the find games collect.
#include <cstdlib>

#include "AchievementList.h"
#include "CBaseGame.h"
#include "CText.h"
#include "CXDialog.h"
#include "GameAchievementKinds.h"
#include "GlobalObjectFormat.h"
#include "GuiLayout.h"
#include "GuiManager.h"
#include "GuiSound.h"
#include "HiddenObjectWorld.h"
#include "ProfileManager.h"
#include "RulePieces.h"
#include "ScoreAccumulator.h"
#include "TextHelpers.h"
#include "TranslationTable.h"

namespace {

void SetChildText(CBaseGui* dialog, const char* child, const std::string& text)
{
    if (auto* label = dynamic_cast<CText*>(dialog->GetChild(child))) label->SetText(text.c_str());
}

void SetChildSprite(CBaseGui* dialog, const char* child, hgeSprite* sprite)
{
    CBaseGui* picture = dialog->GetChild(child);
    if (!picture || !sprite) return;
    picture->SetSprite(sprite);
    picture->SetImageSet(0);
}

}  // namespace

int GameAchievementKindOf(std::string_view name)
{
    return RuleKindOf(GameAchievementKinds, name);
}

void CBaseGame::ParseAchievements(const std::string& text)
{
    gameAchievements.clear();
    for (const std::string& piece : SplitRulePieces(text)) {
        RulePiece rule;
        if (!SplitRulePiece(piece, &rule)) continue;
        // The head is the kind, or kind '$' extra.
        std::string_view head = rule.head;
        std::string extra;
        if (const size_t dollar = head.find('$'); dollar != std::string_view::npos) {
            extra = std::string(head.substr(dollar + 1));
            head = head.substr(0, dollar);
        }
        const int kind = GameAchievementKindOf(head);
        if (kind < 0) continue;
        gameAchievements[kind][{std::string(rule.threshold), extra}] = std::string(rule.value);
    }
}

void CBaseGame::CheckGameAchievement(int32_t kind)
{
    auto rules = gameAchievements.find(kind);
    if (rules == gameAchievements.end()) return;
    std::string chosen;
    switch (kind) {
    case GameAchievementKind::End:
        if (!rules->second.empty()) chosen = rules->second.begin()->second;
        break;
    case GameAchievementKind::Attentiveness: {
        // The highest threshold the counter reaches; of equal thresholds the first.
        int best = -1;
        for (const auto& [key, name] : rules->second) {
            const int v = std::atoi(key.first.c_str());
            if (v > best && v <= attentiveness) {
                chosen = name;
                best = v;
            }
        }
        break;
    }
    case GameAchievementKind::FalseClicks: {
        // The lowest threshold not below the wrong clicks.
        int best = kFalseClicksCeiling;
        for (const auto& [key, name] : rules->second) {
            const int v = std::atoi(key.first.c_str());
            if (v < best && v >= wrongClicks) {
                chosen = name;
                best = v;
            }
        }
        break;
    }
    case GameAchievementKind::FindsAll: {
        const PlayerProfile* profile = ProfileManager::GetCurrentProfile();
        if (!profile) return;
        // Per object type (the extra text): the threshold that the finds of this game and of the finished
        // games make up exactly.
        std::map<std::string, std::map<int, std::string>> groups;
        for (const auto& [key, name] : rules->second) groups[key.second].emplace(std::atoi(key.first.c_str()), name);
        for (const auto& [type, thresholds] : groups) {
            int total = 0;
            if (auto here = foundCounts.find(type); here != foundCounts.end()) total += here->second;
            const auto& before = profile->progress.found_type_counts;
            if (auto earlier = before.find(type); earlier != before.end()) total += earlier->second;
            if (auto hit = thresholds.find(total); hit != thresholds.end())
                AwardGameAchievement(hit->second, kind + 1);
        }
        return;
    }
    case GameAchievementKind::Speed: {
        double best = kSpeedCeiling;
        for (const auto& [key, name] : rules->second) {
            const double t = std::strtod(key.first.c_str(), nullptr);
            const double s = std::strtod(key.second.c_str(), nullptr);
            // An extra of 0 never qualifies (the comparison divides by it).
            if (s == 0.0) continue;
            if (t >= flowElapsed && t < best && flowElapsed / s * 100.0 <= s) {
                chosen = name;
                best = t;
            }
        }
        break;
    }
    default:
        return;
    }
    if (!chosen.empty()) AwardGameAchievement(chosen, kind + 1);
}

void CBaseGame::AwardGameAchievement(const std::string& name, int32_t dialogNumber)
{
    // Asked of this game first: the list adds the achievement's points each time it is asked while the
    // profile has not taken the name in (that happens when the game's result is recorded), and a
    // "finds_all" rule holds again at every later find.
    if (awardedHere.count(name)) return;
    AchievementList& list = AchievementList::Instance();
    if (!list.AwardAchievement(name)) return;
    awardedHere.insert(name);
    const AchievementRecord* record = list.Find(name);
    if (!record) return;
    CBaseGui* dialog = FindGuiControl(kLayoutHiding, FormatString(kAwardDialogFormat, dialogNumber));
    if (!dialog) return;
    SetChildText(dialog, kCongratulationChild, TranslationTable::Translate(kCongratulationKey));
    SetChildText(dialog, kAwardTextChild, record->award_text);
    if (CBaseGui* picture = dialog->GetChild(kAwardSpriteChild); picture && record->sprite) {
        SetChildSprite(dialog, kAwardSpriteChild, record->sprite);
        picture->SetPos2(record->dlg_x, record->dlg_y);
    }
    if (auto* window = dynamic_cast<CXDialog*>(dialog)) window->Open();
    PlayGuiSound(kAwardSound);
}

void CBaseGame::OnGlobalObjectPartFound(const TGlobalObject* global, const THidingObjectDesc* part)
{
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    if (!global || !part || !profile) return;
    auto* dialog = dynamic_cast<CXDialog*>(FindGuiControl(kLayoutHiding, kGlobalObjectDialogName));
    if (dialog) SetChildText(dialog, kCongratulationChild, TranslationTable::Translate(kCongratulationKey));

    auto& collected = profile->progress.global_object_parts;
    auto entry = collected.find(global->name);
    if (entry == collected.end()) {
        entry = collected.emplace(global->name, std::set<std::string>{part->name}).first;
    } else if (!entry->second.insert(part->name).second) {
        return;  // a part counts once
    }

    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    std::string text;
    if (entry->second.size() < global->parts.size()) {
        PlayGuiSound(kGlobalPartSound);
        if (dialog) {
            Utf8ToAnsi(part->global_desc, &text);
            SetChildText(dialog, kAwardTextChild, text);
            SetChildSprite(dialog, kAwardSpriteChild, world.GetSprite(part->sprite_desc.c_str()));
            dialog->Open();
        }
    } else {
        PlayGuiSound(kGlobalObjectFullSound);
        // The whole object's points do not depend on a dialog to show them.
        profile->score += global->scores;
        profile->progress.total_score += global->scores;
        SetScoreBonus(global->scores);
        if (dialog) {
            Utf8ToAnsi(global->desc, &text);
            SetChildText(dialog, kAwardTextChild, text);
            SetChildSprite(dialog, kAwardSpriteChild, world.GetSprite(global->sprite.c_str()));
            dialog->Open();
        }
    }
    profile->SaveProgress();
}
