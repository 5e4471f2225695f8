/*
 * Classifies game kinds, interprets the text entries that steer a game and declares the XML layout
 * of a game with its nested parts. The two kind tests and the step lookup depend on the numbering
 * in the header, so the enums, the step table and these switches must change together. Parameters
 * stay plain strings until FindGameParam picks one out by name.
 */
#include "GameFormat.h"

#include <iterator>

// Unlisted numbers fall to false, including NoGame (1), PuzzleGame (5) and values outside the
// enum, so a new find kind must be added here by hand.
bool IsFindGameType(int gameType)
{
    switch (gameType) {
    case GameType::FindObject:
    case GameType::FindSilhouette:
    case GameType::CoincidenceObjects:
    case GameType::FindDistinction:
    case GameType::FindObjectLantern:
    case GameType::FindPairObject:
    case GameType::LupaFinding:
    case GameType::GlassFinding:
    case GameType::FindPairMiniGame:
        return true;
    default:
        return false;
    }
}

// A subset of the find games: FindDistinction, GlassFinding and FindPairMiniGame are find games
// but give false here. A new kind that keeps its state belongs in both switches.
bool KeepsSceneState(int gameType)
{
    switch (gameType) {
    case GameType::FindObject:
    case GameType::CoincidenceObjects:
    case GameType::FindSilhouette:
    case GameType::FindObjectLantern:
    case GameType::FindPairObject:
    case GameType::LupaFinding:
        return true;
    default:
        return false;
    }
}

// The index doubles as the GameStep value, so the table must stay in enum order. Whole strings are
// compared: "comics" gives 1 and "comics_global" gives 2, while an empty entry gives -1.
int GameStepNumber(std::string_view entry)
{
    for (int i = 0; i < static_cast<int>(std::size(kGameStepNames)); ++i)
        if (entry == kGameStepNames[i]) return i;
    return -1;
}

std::string FindGameParam(const std::vector<std::string>& params, const char* name)
{
    if (!name) return std::string();
    for (const std::string& entry : params) {
        // This is a substring search, so order matters: with "level_time:5" before "time:40",
        // asking for "time" returns "5". An empty name matches the first entry.
        const size_t at = entry.find(name);
        // The colon is sought from the match onward, not from the entry's start: in "mode:time"
        // the name "time" is found at 5 with no colon after it, so the result is empty.
        if (at == std::string::npos) continue;
        // The first entry holding the name decides, even when it has no value.
        const size_t colon = entry.find(':', at);
        if (colon == std::string::npos) return std::string();
        // Later colons and spaces belong to the value: "pos:10:20" gives "10:20" and "time: 40"
        // gives " 40". A colon at the very end gives an empty string, as substr accepts a start
        // equal to the length.
        return entry.substr(colon + 1);
    }
    return std::string();
}

void DeclareSchema(MemberTiXmlBinding<TSubGameBlock>& schema)
{
    // Only the profile name may be missing. A subgame may omit its whole window block, but a block
    // that is present needs its sprites, positions and category.
    schema.AddMember("unique_name", &TSubGameBlock::unique_name).SetOptional();
    schema.AddMember("back_spt", &TSubGameBlock::back_spt);
    schema.AddMember("button_spt_active", &TSubGameBlock::button_spt_active);
    schema.AddMember("button_spt_over", &TSubGameBlock::button_spt_over);
    schema.AddMember("button_spt_press", &TSubGameBlock::button_spt_press);
    schema.AddMember("window_pos", &TSubGameBlock::window_pos);
    schema.AddMember("button_delta", &TSubGameBlock::button_delta);
    schema.AddMember("category_mutex", &TSubGameBlock::category_mutex);
}

void DeclareSchema(MemberTiXmlBinding<TSubGameDesc>& schema)
{
    schema.AddMember("clk_object", &TSubGameDesc::clk_object);
    // Both targets start at -1, meaning none, so a file names just the one it uses.
    schema.AddMember("game", &TSubGameDesc::game).SetOptional();
    schema.AddMember("sublocation", &TSubGameDesc::sublocation).SetOptional();
    schema.AddMember("particle", &TSubGameDesc::particle).SetOptional();
    schema.AddMember("delta_pos", &TSubGameDesc::delta_pos).SetOptional();
    schema.AddMember("sub_game_block", &TSubGameDesc::sub_game_block).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<TBlockFindOpen>& schema)
{
    // The pair is required because the rule links two objects; texts, effect and dialog position
    // only decorate it.
    schema.AddMember("find", &TBlockFindOpen::find);
    schema.AddMember("open", &TBlockFindOpen::open);
    schema.AddMember("empty_click_text", &TBlockFindOpen::empty_click_text).SetOptional();
    schema.AddMember("find_click_text", &TBlockFindOpen::find_click_text).SetOptional();
    schema.AddMember("open_click_text", &TBlockFindOpen::open_click_text).SetOptional();
    schema.AddMember("particle", &TBlockFindOpen::particle).SetOptional();
    schema.AddMember("dlg_pos", &TBlockFindOpen::dlg_pos).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<TEmotionDesc>& schema)
{
    schema.AddMember("game_time", &TEmotionDesc::game_time);
    schema.AddMember("emotion_value", &TEmotionDesc::emotion_value);
}

void DeclareSchema(MemberTiXmlBinding<TGame>& schema)
{
    // The index, path, scene size and backgrounds are required, even though the size fields have
    // defaults. running_game, hint_charge and completed_sub_games are left out because they are
    // run-time state, yet the defaulted comparison of TGame includes them, so a game in progress
    // can differ from a fresh load of the same document.
    schema.AddMember("n", &TGame::n);
    schema.AddMember("in_lab", &TGame::in_lab).SetOptional();
    schema.AddMember("no_active_continue", &TGame::no_active_continue).SetOptional();
    schema.AddMember("disable_lab", &TGame::disable_lab).SetOptional();
    schema.AddMember("alone_game", &TGame::alone_game).SetOptional();
    schema.AddMember("unique_name", &TGame::unique_name).SetOptional();
    schema.AddMember("sub_game", &TGame::sub_game).SetOptional();
    schema.AddMember("sub_game_translate", &TGame::sub_game_translate).SetOptional();
    schema.AddMember("level_time", &TGame::level_time).SetOptional();
    schema.AddMember("path", &TGame::path);
    schema.AddMember("back_width", &TGame::back_width);
    schema.AddMember("back_height", &TGame::back_height);
    schema.AddMember("Backgrounds", &TGame::Backgrounds);
    schema.AddMember("dialog_before", &TGame::dialog_before).SetOptional();
    schema.AddMember("dialog_after", &TGame::dialog_after).SetOptional();
    schema.AddMember("comics", &TGame::comics).SetOptional();
    // A fresh record without this member is a FindObject game, because that kind is 0; a
    // sub-location that runs no game must say so with 1.
    schema.AddMember("game_type", &TGame::game_type).SetOptional();
    schema.AddMember("game_time", &TGame::game_time).SetOptional();
    schema.AddMember("game_params", &TGame::game_params).SetOptional();
    schema.AddMember("game_behavior", &TGame::game_behavior).SetOptional();
    schema.AddMember("game_capiton", &TGame::game_capiton).SetOptional();
    schema.AddMember("game_desc", &TGame::game_desc).SetOptional();
    schema.AddMember("game_desc_local", &TGame::game_desc_local).SetOptional();
    schema.AddMember("game_name_desc_global", &TGame::game_name_desc_global).SetOptional();
    schema.AddMember("subgames", &TGame::subgames).SetOptional();
    schema.AddMember("find_open_objects", &TGame::find_open_objects).SetOptional();
    schema.AddMember("emotions_control", &TGame::emotions_control).SetOptional();
    schema.AddMember("hint_path_name", &TGame::hint_path_name).SetOptional();
    schema.AddMember("hint_path_res", &TGame::hint_path_res).SetOptional();
    schema.AddMember("wind_name", &TGame::wind_name).SetOptional();
}
