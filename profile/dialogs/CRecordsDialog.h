#pragma once
// The records table: every profile's place, name, rank, score and total play time, best score first. Its
// five children "num", "name", "rank", "score" and "left_time" are the templates of one row, moved to each
// row's place and drawn with that row's texts.
#include <array>
#include <string>
#include <vector>

#include "CXDialog.h"

class PlayerProfile;

struct RecordsRow {
    PlayerProfile* profile = nullptr;
    std::string score_text;
    std::string place_text;
    int play_time = 0;  // whole seconds
};

// Where the rows stand, in layout units; row k is drawn (kRecordsRowPositions[k] - 122) below the templates.
inline constexpr std::array<int, 10> kRecordsRowPositions = {122, 153, 183, 213, 244, 276, 306, 337, 370, 402};

class CRecordsDialog : public CXDialog {
public:
    void Render() override;
    bool Init() override;
    // Reads every profile's progress and orders the rows by score.
    void Open() override;

    const std::vector<RecordsRow>& GetRecords() const { return records_; }

protected:
    enum Template { kNum, kName, kRank, kScore, kLeftTime, kTemplateCount };
    std::array<CBaseGui*, kTemplateCount> templates_{};
    std::vector<RecordsRow> records_;
};
