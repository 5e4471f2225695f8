/*
 * Writes game results as progress file bytes, reads them back and puts them into the results map.
 * Writer and reader walk the fields in one fixed order and number long states alike through a
 * ResultStateTable, so records must be read in the order they were written. RestoreGameResult then
 * consults the reload flags to decide whether a copy also replaces the sub-location's own entry.
 */
#include "GameResult.h"

#include <cmath>
#include <limits>

#include "ProfileFile.h"

bool ReloadMainGameFlag = false;
bool ReloadSubGameFlag = false;
bool GameFinishingFlag = false;
bool SubGameStateCaptureFlag = true;

// Widening to double keeps the limit tests exact, as a float cannot hold 2147483647. NaN is tested
// first because it fails both limit tests and its cast would be undefined. So -3.9 gives -3 and
// 3e9 gives 2147483647.
int32_t TruncateToInt32(float value)
{
    if (std::isnan(value)) return 0;
    const double v = std::trunc(static_cast<double>(value));
    if (v <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (v >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

namespace {

// A text as a reader of its profile string gets it: each chunk ends at its first zero byte.
std::string TextAsRead(const std::string& text)
{
    std::string read;
    for (size_t at = 0; at < text.size(); at += kProfileStringChunk) {
        // A zero byte loses the text only up to the end of its own chunk; the next chunk is read
        // afresh.
        const std::string_view chunk = std::string_view(text).substr(at, kProfileStringChunk);
        read.append(chunk.substr(0, chunk.find('\0')));
    }
    return read;
}

}  // namespace

void ResultStateTable::Append(std::string* bytes, const std::string& state)
{
    // The reader numbers the states by what it reads, so the table does too.
    std::string_view asRead = state;
    // The map keys are views, so the cut form needs an owner that outlives this call; a deque does
    // not move its elements when it grows at the end.
    if (state.find('\0') != std::string::npos) asRead = readForms_.emplace_back(TextAsRead(state));
    if (asRead.size() >= kMinSharedStateBytes) {
        // The size is taken before the insertion: the first long state gets 0, the next distinct
        // one 1, the same as its index in the reader's read_.
        const auto [at, fresh] = written_.try_emplace(asRead, static_cast<int32_t>(written_.size()));
        if (!fresh) {
            AppendProfileString(bytes, std::string(1, kStateReference) + std::to_string(at->second));
            return;
        }
    }
    AppendProfileString(bytes, state);
}

bool ResultStateTable::Resolve(std::string* state)
{
    if (!state->empty() && (*state)[0] == kStateReference) {
        const std::string digits = state->substr(1);
        // Nine digits cannot overflow stoul, and the digit test keeps it from throwing.
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const size_t at = std::stoul(digits);
        if (at >= read_.size()) return false;
        *state = read_[at];
        return true;
    }
    // Only states that arrived in full are numbered, from the writer's length limit up; counting a
    // resolved reference or a short state would shift the later numbers.
    if (state->size() >= kMinSharedStateBytes) read_.push_back(*state);
    return true;
}

// Order and widths are the file format and must match ReadGameResult. An empty record takes 28
// bytes for seven text counts, 28 for seven integers, 5 for the flags and 12 for three element
// counts, which makes the 73 of kMinGameResultBytes.
void AppendGameResult(std::string* bytes, const GameResult& r, ResultStateTable* states)
{
    AppendProfileString(bytes, r.caption);
    AppendProfileString(bytes, r.name_desc);
    AppendBool(bytes, r.is_sub_game);
    AppendInt32(bytes, r.attentiveness);
    AppendInt32(bytes, r.game_extra_value);
    AppendInt32(bytes, r.score);
    AppendInt32(bytes, r.elapsed_time);
    AppendInt32(bytes, TruncateToInt32(r.hint_charge));
    AppendBool(bytes, r.sub_location_flag1);
    AppendBool(bytes, r.sub_location_flag2);
    AppendInt32(bytes, r.sub_location);
    AppendInt32(bytes, r.game);
    states->Append(bytes, r.scene_state);
    states->Append(bytes, r.extra_state);
    states->Append(bytes, r.game_state);
    states->Append(bytes, r.sub_game_state);
    AppendProfileString(bytes, r.progress_text);
    AppendBool(bytes, r.carried_flag);
    AppendBool(bytes, r.game_resume_flag);
    AppendStrings(bytes, r.awarded_achievements);
    AppendCountMap(bytes, r.found_counts);
    AppendInt32(bytes, static_cast<int32_t>(r.linked_games.size()));
    for (int32_t game : r.linked_games) AppendInt32(bytes, game);
}

bool ReadGameResult(ProfileFileReader* file, GameResult* r, ResultStateTable* states)
{
    int32_t hintCharge = 0;
    const bool read =
        ReadNewProfileString(file, &r->caption) && ReadNewProfileString(file, &r->name_desc) &&
        ReadBoolOrFalse(file, &r->is_sub_game) && ReadInt32OrZero(file, &r->attentiveness) &&
        ReadInt32OrZero(file, &r->game_extra_value) && ReadInt32OrZero(file, &r->score) &&
        ReadInt32OrZero(file, &r->elapsed_time) && ReadInt32OrZero(file, &hintCharge) &&
        ReadBoolOrFalse(file, &r->sub_location_flag1) && ReadBoolOrFalse(file, &r->sub_location_flag2) &&
        ReadInt32OrZero(file, &r->sub_location) && ReadInt32OrZero(file, &r->game) &&
        ReadNewProfileString(file, &r->scene_state) && ReadNewProfileString(file, &r->extra_state) &&
        ReadNewProfileString(file, &r->game_state) && ReadNewProfileString(file, &r->sub_game_state) &&
        ReadNewProfileString(file, &r->progress_text) && ReadBoolOrFalse(file, &r->carried_flag) &&
        ReadBoolOrFalse(file, &r->game_resume_flag);
    r->hint_charge = static_cast<float>(hintCharge);
    if (!read) return false;
    // Same order as the writer's four Append calls, since a state may refer to one just before it
    // in this record.
    for (std::string* state : {&r->scene_state, &r->extra_state, &r->game_state, &r->sub_game_state})
        if (!states->Resolve(state)) {
            file->Fail("a state naming no state before it");
            return false;
        }
    return ReadStringSet(file, &r->awarded_achievements) && ReadCountMap(file, &r->found_counts) &&
           ReadElements(file, 4, [&] {
               int32_t game = 0;
               // Past the end the read still yields 0, so without the Intact test a game 0 would
               // be added.
               if (!ReadInt32OrZero(file, &game) || !file->Intact()) return false;
               r->linked_games.insert(game);
               return true;
           });
}

void RestoreGameResult(std::map<int32_t, GameResult>* results, const GameResult& read)
{
    if (read.sub_location == -1 || read.game == -1) return;
    const int32_t key = read.sub_location;
    (*results)[key] = read;
    int32_t base = 0;
    bool replace = false;
    // A main-game copy under 1042 belongs to sub-location 42. It replaces an entry that is empty
    // or a main game's, but a sub-game's only while ReloadMainGameFlag is set.
    if (!read.is_sub_game && key >= kMainGameResultOffset && key < kSubGameResultOffset) {
        base = key - kMainGameResultOffset;
        GameResult& own = (*results)[base];  // an empty result when the sub-location has none yet
        replace = !own.is_sub_game || ReloadMainGameFlag;
    } else if (read.is_sub_game && key >= kSubGameResultOffset) {
        base = key - kSubGameResultOffset;
        // A sub-game copy under 10042 replaces entry 42 only when that is not a sub-game's and
        // ReloadSubGameFlag is set; with the flag clear, a missing entry is still created empty.
        GameResult& own = (*results)[base];
        replace = !own.is_sub_game && ReloadSubGameFlag;
    } else {
        return;
    }
    if (!replace) return;
    GameResult copy = read;
    copy.sub_location = base;
    (*results)[base] = std::move(copy);
}
