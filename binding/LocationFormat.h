#pragma once
// A location of the adventure: the folder "data/Maps/" + its name, described by "main.xml" with the location's
// resource script, one player block per player (the story line of that player) and the sub-locations, each with
// its games. Read through the file-system module only; the root element may have any name.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "DialogueFormat.h"
#include "GameFormat.h"
#include "GlobalMapFormat.h"
#include "XmlBinding.h"

inline constexpr const char* kMapsFolder = "data/Maps/";
inline constexpr const char* kLocationMainFile = "main.xml";
inline constexpr const char* kLocationObjectsFile = "Objects.xml";
inline constexpr const char* kLocationObjectsResources = "Objects.res";

// A file of the location's folder: "data/Maps/" + location + '/' + file.
std::string LocationFilePath(std::string_view location, std::string_view file);

// One player's story line through the location. The file holds the members in the schema's order, not in this
// one.
struct TPlayerBlockDesc {
    std::string Name;  // the location's name as the location list spells it
    int player_index = 0;
    std::string global_map;  // the rooms file of the block's global map
    TGlobalRoomDesc rooms;   // filled from "global_map" when the location opens; not part of the document
    std::string Promts;      // the promts file
    std::vector<TPromt> promts;  // filled from "Promts" for the current player's block; not part of the document
    int game_time = 0;           // the player's time budget, seconds
    std::vector<std::string> comics;      // pages of the "comics_global" step
    std::vector<std::string> comics_end;  // pages shown when the location is finished
    std::string splash_title;
    std::string splash_desc;
    float splash_time = 0.0f;  // milliseconds, counted down once after the closing dialogue's global map
    int Default_SubLocation = 0;
    int Default_Game = 0;

    bool operator==(const TPlayerBlockDesc&) const = default;
};

// One scene of the location with its sequence of games.
struct TSubLocation {
    int n = -1;  // the key of the sub-location; must equal its position in "Location"
    int player_index = 0;
    std::vector<TGame> Games;   // by game index, played in order, sub-games passed over
    bool enable_default = true;  // false after loading when enable_dependes has items
    std::vector<int> enable_dependes;
    std::vector<std::string> enable_work_dependes;  // opening rules, keyword ':' value
    std::string game_data;
    // Set by the game flow when the last game is finished and stored with the progress; not part of the document.
    std::array<bool, 2> finished_flags{};

    bool operator==(const TSubLocation&) const = default;

    // The game at that index, or null.
    const TGame* FindGame(int index) const;
    TGame* FindGame(int index);
};

// The root record of "main.xml".
struct TLocation {
    std::vector<TPlayerBlockDesc> Players_Desc_Blocks;
    std::string Resources;  // the location's resource script
    std::vector<TSubLocation> Location;
    std::string TechName;  // replaced by the folder name when the description is loaded

    bool operator==(const TLocation&) const = default;

    // Every sub-location with an "enable_dependes" item is not enabled by default.
    void DisableDependentSubLocations();
    // The first block of that player index, or null.
    const TPlayerBlockDesc* FindPlayerBlock(int playerIndex) const;
    TPlayerBlockDesc* FindPlayerBlock(int playerIndex);
    // The first sub-location of that number, or null.
    const TSubLocation* FindSubLocation(int n) const;
    TSubLocation* FindSubLocation(int n);
};

void DeclareSchema(MemberTiXmlBinding<TPlayerBlockDesc>& schema);
void DeclareSchema(MemberTiXmlBinding<TSubLocation>& schema);
void DeclareSchema(MemberTiXmlBinding<TLocation>& schema);

constexpr const char* VectorItemTag(VectorItem<TPlayerBlockDesc>)
{
    return "block";
}
constexpr const char* VectorItemTag(VectorItem<TSubLocation>)
{
    return "SubLocation";
}

// Reads the location's "main.xml" through the file-system module only, whatever its root element's name, in
// place of what *location held; then disables the dependent sub-locations and sets TechName to the location's
// name. A description that fails part-way keeps what was read. False, with an empty record, when the file
// cannot be obtained or parsed.
bool LoadLocationDescription(const char* locationName, TLocation* location);

// The kinds of opening rule, numbered as the keywords below.
namespace OpeningRuleKind {
enum : int {
    SubLocation = 0,   // that sub-location is completed
    Game = 1,          // the saved game index of sub-location `first` exceeds `second`, or it is completed
    SubGame = 2,       // sub-game `first` is completed, or game index `second` is among a completed set
    Window = 3,        // the window of that name has been opened
    FinishWindow = 4,  // the window of that name is finished
    MinEmotion = 5,    // the emotion value is at least the number
    MaxEmotion = 6,    // the emotion value is at most the number
};
}
inline constexpr const char* kOpeningRuleKeywords[] = {"subloc",        "game",        "sub",        "window",
                                                       "finish_window", "min_emotion", "max_emotion"};

// One opening rule of a sub-location; the profile's records decide whether it holds.
struct SubLocationRule {
    int kind = OpeningRuleKind::SubLocation;
    std::string value;   // the text after the ':'
    std::string first;   // Game and SubGame: the value before its first '|'
    std::string second;  // and after it

    bool operator==(const SubLocationRule&) const = default;
};

// The rules of "enable_work_dependes": each keyword is searched for anywhere in each entry, so one entry may give
// several rules ("finish_window" also holds "window"); a keyword adds a rule when a ':' follows its place with a
// value after it, and Game and SubGame only when the value holds a '|'.
std::vector<SubLocationRule> ParseOpeningRules(const std::vector<std::string>& entries);
