/*
 * Builds the table rows in Open and draws them in Render with one set of five template controls.
 * Open loads the profiles' progress, sorts the rows by score and then numbers them. For each row
 * Render moves the templates, gives them the row's texts, draws them and puts them back. Rows
 * point at the profiles without owning them, so they are usable only while those profiles exist.
 */
#include "CRecordsDialog.h"

#include <utility>

#include "CText.h"
#include "PlayerProfile.h"
#include "ProfileManager.h"
#include "Utilities.h"

namespace {

// Same order as the Template enum: Init stores child i in slot i, and Render picks the slots by
// kNum, kName and so on.
constexpr const char* kTemplateNames[] = {"num", "name", "rank", "score", "left_time"};

void SetLabel(CBaseGui* control, const std::string& text)
{
    if (auto* label = dynamic_cast<CText*>(control)) label->SetText(text.c_str());
}

}  // namespace

bool CRecordsDialog::Init()
{
    CXDialog::Init();
    for (int i = 0; i < kTemplateCount; ++i) templates_[static_cast<size_t>(i)] = GetChild(kTemplateNames[i]);
    return true;
}

void CRecordsDialog::Open()
{
    CXDialog::Open();
    records_.clear();
    // The names are copied first, so that looking up and loading profiles does not happen while
    // the profile map is being walked.
    std::vector<std::string> names;
    for (const auto& [name, profile] : ProfileManager::Profiles()) names.push_back(name);
    for (const std::string& name : names) {
        PlayerProfile* profile = ProfileManager::FindProfile(name);
        if (!profile) continue;
        profile->LoadProgress();
        RecordsRow row;
        row.profile = profile;
        row.score_text = FormatThousands(profile->score);
        row.play_time = static_cast<int>(profile->progress.play_time);
        records_.push_back(std::move(row));
    }
    // Neighbours swap only when the first scores lower, so equal scores keep name order.
    for (bool swapped = true; swapped;) {
        // A pass without a swap ends the loop. Scores 10, 30, 20 become 30, 20, 10 in the first
        // pass, and the second changes nothing.
        swapped = false;
        for (size_t i = 0; i + 1 < records_.size(); ++i) {
            if (records_[i].profile->score < records_[i + 1].profile->score) {
                std::swap(records_[i], records_[i + 1]);
                swapped = true;
            }
        }
    }
    for (size_t i = 0; i < records_.size(); ++i) records_[i].place_text = FormatTwoDigits(static_cast<int>(i) + 1);
}

void CRecordsDialog::Render()
{
    CXDialog::Render();
    // The row loop uses all five templates unchecked, so with one missing only the base dialog is
    // drawn.
    for (CBaseGui* t : templates_)
        if (!t) return;

    const float scale = GetScale();
    // Keeps the scaled dialog centred: with right at 800 and a scale of 0.5 the origin moves by
    // 200.
    float ox = x_ + (1.0f - scale) * static_cast<float>(rect_.right) / 2.0f;
    float oy = y_ + (1.0f - scale) * static_cast<float>(rect_.bottom) / 2.0f;
    if (GuiLayout* child = GetChildLayout()) {
        ox += child->offsetX;
        oy += child->offsetY;
    }
    const size_t shown = kRecordsRowPositions.size();
    const size_t first = records_.size() <= shown ? 0 : records_.size() - shown;
    for (size_t k = 0; first + k < records_.size(); ++k) {
        const RecordsRow& row = records_[first + k];
        // Row 2 stands 183 - 122 = 61 units below the templates, before scaling.
        const float rowDy = static_cast<float>(kRecordsRowPositions[k] - kRecordsRowPositions[0]);
        std::array<std::pair<float, float>, kTemplateCount> own;
        for (size_t i = 0; i < templates_.size(); ++i) {
            CBaseGui* t = templates_[i];
            // Each row is placed from the templates' own position, so it is saved here and
            // restored after drawing; otherwise the offsets would add up from row to row and frame
            // to frame.
            own[i] = {t->GetX(), t->GetY()};
            t->SetPos(t->GetX() * scale + ox, (rowDy + t->GetY()) * scale + oy);
        }
        SetLabel(templates_[kNum], row.place_text);
        SetLabel(templates_[kName], row.profile->name);
        SetLabel(templates_[kRank], row.profile->rank_name);
        SetLabel(templates_[kScore], row.score_text);
        SetLabel(templates_[kLeftTime], FormatHms(row.play_time));
        for (size_t i = 0; i < templates_.size(); ++i) {
            templates_[i]->Render();
            templates_[i]->SetPos2(own[i].first, own[i].second);
        }
    }
}
