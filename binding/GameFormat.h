#pragma once
// The games of a sub-location (items "Game" of its "Games" in the location's "main.xml"): which kind of game
// runs, the document that configures it, its scene size, the steps around it, its parameters, and the scene
// objects that open sub-games, close-up windows or other objects.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "BasicTypeBindings.h"
#include "XmlBinding.h"

class CBaseGame;

// The kinds of game, the values of "game_type"; 1 and any value not listed start no game.
namespace GameType {
enum : int {
    FindObject = 0,
    NoGame = 1,
    FindSilhouette = 2,
    CoincidenceObjects = 3,
    FindDistinction = 4,
    PuzzleGame = 5,
    FindObjectLantern = 6,
    FindPairObject = 7,
    LupaFinding = 8,
    GlassFinding = 9,
    Tag = 10,
    FindWords = 11,
    ReadWords = 12,
    ClassicPuzzle = 13,
    Match3 = 14,
    FindPairMiniGame = 15,
    MemoryGame = 16,
    OpenSafeGame = 17,
};
}

// The find games: the kinds built on the hidden-object find game, which read a scene document.
bool IsFindGameType(int gameType);
// The find games that keep their scene state between visits.
bool KeepsSceneState(int gameType);

// The steps of the game flow's action queue, numbered as the queue numbers them; "game_behavior" names them.
namespace GameStep {
enum : int {
    DialogBefore = 0,
    Comics = 1,
    ComicsGlobal = 2,
    GlobalMap = 3,
    Game = 4,
    DialogAfter = 5,
    DialogAfterGlobal = 6,
};
}
inline constexpr const char* kGameStepNames[] = {"dialog_before", "comics",       "comics_global",      "global_map",
                                                 "game",          "dialog_after", "dialog_after_global"};

// The step a "game_behavior" entry names (same length, same bytes), or -1 for an entry that is no step.
int GameStepNumber(std::string_view entry);

// A game parameter from entries of the form name ':' value: the first entry that contains the name anywhere
// (value included) decides; the value runs from the first ':' after the name's place to the end of the entry.
// Empty when no entry contains the name, when that entry has no ':' after it, or for a null name.
std::string FindGameParam(const std::vector<std::string>& params, const char* name);

// The particle effect that marks an active sub-game object whose "particle" is empty.
inline constexpr const char* kDefaultSubGameParticle = "green";

// A close-up window of the scene, opened over it, showing the placed objects whose "sub_object" equals
// category_mutex. The file holds the members in the schema's order, not in this one.
struct TSubGameBlock {
    std::string back_spt;  // the window takes this sprite's size
    std::string button_spt_active;
    std::string button_spt_over;
    std::string button_spt_press;
    hgeVector window_pos;
    hgeVector button_delta;  // within the window
    int category_mutex = 0;
    std::string unique_name;  // under which the profile records the window opened and finished

    bool operator==(const TSubGameBlock&) const = default;
};

// A scene object that starts something when clicked.
struct TSubGameDesc {
    std::string clk_object;  // the object's description name; the first entry of that name applies
    int game = -1;           // sub-game index in the sub-location's "Games"; -1 none
    int sublocation = -1;    // the sub-location it leads to; -1 none
    std::string particle;    // marks the active object; empty: kDefaultSubGameParticle
    hgeVector delta_pos;     // of that effect from the sprite's centre, with a non-empty particle only
    TSubGameBlock sub_game_block;

    bool operator==(const TSubGameDesc&) const = default;
};

// An object that must be found before another one opens; its texts go to the small promt dialog.
struct TBlockFindOpen {
    std::string find;
    std::string open;
    std::string empty_click_text;  // "open" clicked before "find" was found
    std::string find_click_text;
    std::string open_click_text;   // "open" clicked afterwards
    std::string particle;          // on the first object named "open" while "find" is not found
    hgeVector dlg_pos;

    bool operator==(const TBlockFindOpen&) const = default;
};

// Read and kept; nothing depends on it.
struct TEmotionDesc {
    float game_time = 0.0f;
    int emotion_value = 0;

    bool operator==(const TEmotionDesc&) const = default;
};

// One game of a sub-location; its position in "Games" is the game index, which "n" must equal.
struct TGame {
    int n = 0;
    bool disable_lab = false;         // the HUD's global-map button is disabled while it runs
    bool in_lab = false;              // the laboratory dialog opens after it, once per profile
    bool no_active_continue = false;  // the level-end dialog's OK button is disabled after it
    bool alone_game = false;          // keeps a saved scene state of its own
    std::string unique_name;          // recorded once completed as a sub-game
    std::string path;                 // the document that configures it; which one depends on game_type
    std::vector<std::string> Backgrounds;
    float back_width = 1024.0f;  // the scene's size, the world size while it runs
    float back_height = 768.0f;
    std::string dialog_before;  // character-dialogue documents of the two dialogue steps
    std::string dialog_after;
    std::vector<std::string> comics;
    int game_type = GameType::FindObject;
    int game_time = 10;  // seconds played; the game flow overwrites it, the file's value is not used
    std::vector<std::string> game_params;    // name ':' value
    std::vector<std::string> game_behavior;  // step names, in order
    CBaseGame* running_game = nullptr;       // while the game runs; not part of the document
    std::string game_capiton;
    std::string game_desc;
    std::string game_desc_local;
    std::string game_name_desc_global;
    float hint_charge = 1000.0f;  // stored with the saved progress; not part of the document
    bool sub_game = false;        // started only from another game
    std::vector<TSubGameDesc> subgames;
    int level_time = 0;  // seconds; 0: the player's time budget
    std::vector<TBlockFindOpen> find_open_objects;
    std::set<int> completed_sub_games;  // indices completed from this game; not part of the document
    std::vector<TEmotionDesc> emotions_control;
    int sub_game_translate = -1;  // the bonus game's index; -1 none
    std::string hint_path_name;   // hint-behaviour document
    std::string hint_path_res;    // resource script of its sprites
    std::string wind_name;        // a declared wind; empty: none

    bool operator==(const TGame&) const = default;
};

void DeclareSchema(MemberTiXmlBinding<TSubGameBlock>& schema);
void DeclareSchema(MemberTiXmlBinding<TSubGameDesc>& schema);
void DeclareSchema(MemberTiXmlBinding<TBlockFindOpen>& schema);
void DeclareSchema(MemberTiXmlBinding<TEmotionDesc>& schema);
void DeclareSchema(MemberTiXmlBinding<TGame>& schema);

constexpr const char* VectorItemTag(VectorItem<TSubGameDesc>)
{
    return "subgame";
}
constexpr const char* VectorItemTag(VectorItem<TBlockFindOpen>)
{
    return "block";
}
constexpr const char* VectorItemTag(VectorItem<TEmotionDesc>)
{
    return "emotion";
}
constexpr const char* VectorItemTag(VectorItem<TGame>)
{
    return "Game";
}
