#pragma once
// The result of one game of a sub-location as the profile keeps it, its record in the progress file, and how
// read records are put back into the profile's results.
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class ProfileFileReader;

struct GameResult {
    std::string caption;
    std::string name_desc;
    std::string spare_text;  // neither recorded nor saved
    int32_t sub_location = -1;  // the key it is stored under
    int32_t game = -1;
    std::string scene_state;
    std::string extra_state;
    std::string game_state;
    std::string sub_game_state;
    std::string progress_text;
    bool sub_location_flag1 = false;
    bool sub_location_flag2 = false;
    int32_t elapsed_time = 0;
    int32_t score = 0;
    std::map<std::string, int32_t> found_counts;
    float hint_charge = 1000.0f;
    bool is_sub_game = false;
    std::set<int32_t> linked_games;
    std::set<std::string> awarded_achievements;
    int32_t attentiveness = 0;
    bool carried_flag = false;
    bool game_resume_flag = false;
    int32_t game_extra_value = 0;

    bool operator==(const GameResult&) const = default;
};

// A sub-location's copies of its last main-game and sub-game result are stored under its number plus these.
inline constexpr int32_t kMainGameResultOffset = 1000;
inline constexpr int32_t kSubGameResultOffset = 10000;

// Set by the game flow while it returns to the main game or switches into a sub-game: the copies read from
// the progress file then take the place of the sub-location's own entry.
extern bool ReloadMainGameFlag;
extern bool ReloadSubGameFlag;
// Set by the game flow while it finishes a game: the game's awarded achievements become the profile's.
extern bool GameFinishingFlag;
// True except while the game flow finishes a game: a sub-game's state is kept only while it is set.
extern bool SubGameStateCaptureFlag;

// A float stored as a whole number of the file: cut toward zero, held to the int32 range (NaN is 0).
int32_t TruncateToInt32(float value);

// The states of the results of one progress file. A state already written in full, by this record or an earlier
// one, is written again as a reference to it: kStateReference and the decimal place of the state among those
// written in full. A find game keeps one scene as its scene, game and extra state, and every result has a copy
// under a second key, so a scene would otherwise stand six times in the file. States shorter than
// kMinSharedStateBytes are always written in full.
class ResultStateTable {
public:
    // Writing: the state, in full or as a reference. The results written must outlive the table.
    void Append(std::string* bytes, const std::string& state);
    // Reading: the state just read, a reference put back in full. False for a reference to no state.
    bool Resolve(std::string* state);

private:
    std::unordered_map<std::string_view, int32_t> written_;  // states as a reader gets them back
    std::deque<std::string> readForms_;  // of written states holding a zero byte, which reads cut
    std::vector<std::string> read_;
};
inline constexpr char kStateReference = '\x01';  // no state text (XML) starts with it
inline constexpr size_t kMinSharedStateBytes = 256;

void AppendGameResult(std::string* bytes, const GameResult& result, ResultStateTable* states);
// The fewest bytes a result record takes: seven empty texts, the fixed fields and three empty counts.
inline constexpr long kMinGameResultBytes = 73;
// Reads one record into the fresh result; a fixed-width field or count beyond the end of the file reads as
// 0, and an element not read whole is not added. False when a read fails.
bool ReadGameResult(ProfileFileReader* file, GameResult* result, ResultStateTable* states);
// Puts a record read from the file into the results: stored under its key, and a copy also in the place of
// its sub-location's own entry when the rules and the reload flags say so. Records of no sub-location or
// game (-1) are dropped.
void RestoreGameResult(std::map<int32_t, GameResult>* results, const GameResult& read);
