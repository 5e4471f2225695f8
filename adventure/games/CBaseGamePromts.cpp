// The game base's promts: the triggers of the "promts" parameter, fired by the find kinds, and the queued
// promts shown once per profile in the promt dialog.
#include <cstdlib>

#include "CBaseGame.h"
#include "CPromtDialog.h"
#include "GuiLayout.h"
#include "GuiManager.h"
#include "ObjectDescFormat.h"
#include "ProfileManager.h"
#include "PromtTriggers.h"
#include "RulePieces.h"
#include "TextHelpers.h"

int PromtTriggerKind(std::string_view name)
{
    return RuleKindOf(PromtTriggerNames, name);
}

void CBaseGame::ParsePromts(const std::string& text)
{
    promtTriggers.clear();
    for (const std::string& piece : SplitRulePieces(text)) {
        RulePiece rule;
        if (!SplitRulePiece(piece, &rule)) continue;
        const int kind = PromtTriggerKind(rule.head);
        if (kind < 0) continue;
        // A later piece of the same kind and threshold replaces the token.
        promtTriggers[kind][std::string(rule.threshold)] = std::string(rule.value);
    }
}

void CBaseGame::FireTimePromts(int32_t seconds)
{
    auto triggers = promtTriggers.find(PromtTrigger::Time);
    if (triggers == promtTriggers.end()) return;
    // In threshold text order, so "100" comes before "20"; one a call.
    for (auto it = triggers->second.begin(); it != triggers->second.end(); ++it)
        if (std::strtod(it->first.c_str(), nullptr) <= seconds) {
            promtQueue.push_back(it->second);
            triggers->second.erase(it);
            return;
        }
}

void CBaseGame::FireFindPromt(const THidingObjectDesc* description)
{
    if (!description) return;
    auto triggers = promtTriggers.find(PromtTrigger::Find);
    if (triggers == promtTriggers.end()) return;
    auto it = triggers->second.find(description->name);
    if (it == triggers->second.end()) return;
    promtQueue.push_back(it->second);
    triggers->second.erase(it);
}

void CBaseGame::FireCountPromt(int32_t n)
{
    auto triggers = promtTriggers.find(PromtTrigger::Count);
    if (triggers == promtTriggers.end()) return;
    auto it = triggers->second.find(FormatString("%d", n));
    if (it == triggers->second.end()) return;
    promtQueue.push_back(it->second);
    triggers->second.erase(it);
}

void CBaseGame::ShowQueuedPromt(const std::string& token)
{
    if (PlayerProfile* profile = ProfileManager::GetCurrentProfile()) {
        const std::string key = FormatString(kPromtKeyFormat, promtScopeBlock.c_str(), promtScopeSubLocation,
                                             promtScopeGame, token.c_str());
        // Recorded, and saved, before anything shows: also when no text carries the token.
        if (!profile->progress.shown_promt_keys.insert(key).second) return;
        profile->SaveProgress();
    }
    auto* dialog = dynamic_cast<CPromtDialog*>(FindGuiControl(kLayoutHiding, kPromtDialogName));
    if (!dialog) return;
    for (const TPromt& promt : promtTexts) {
        if (promt.token != token) continue;
        dialog->ShowPromt(promt);
        dialog->Open();
        return;
    }
}
