#pragma once
// The game's tunable parameters, read once at start-up from "Data/Game_Param.xml" (root "Game_Params") into
// the global GameParams, which the shell, the dialogs, the profiles and the game flow read.
#include <string>
#include <vector>

#include "BasicTypeBindings.h"
#include "XmlBinding.h"

inline constexpr const char* kGameParamsPath = "Data/Game_Param.xml";
inline constexpr const char* kGameParamsRoot = "Game_Params";

// The settings a new profile starts with.
struct TDefSettings {
    int music_volume = 0;  // 0 to 100
    int sound_volume = 0;  // 0 to 100
    bool full_screen = false;
    bool custom_cursor = false;

    bool operator==(const TDefSettings&) const = default;
};

// One light of the main menu, created by name.
struct TThunderStormAuthorize {
    std::string name;
    hgeVector pos;

    bool operator==(const TThunderStormAuthorize&) const = default;
};

// Every member is optional; the file holds them in this order.
struct TGameParams {
    std::string default_player_name;
    hgeVector loading_position;
    hgeVector delta_status;  // of the loading bar, from loading_position
    bool play_logo = false;
    bool global_map = true;
    std::string game_name;  // the profiles' folder under the user's application-data folder
    float black_alpha = 128.0f;  // of the backdrop behind modal dialogs, 0 to 255
    hgeVector time_pos;
    std::string time_particle;
    hgeVector time_particle_pos;
    std::vector<std::string> Bubbles;
    std::string global_map_hint_anim;
    std::string global_map_hint_spt;
    hgeVector pos_anim_hint;
    hgeVector pos_spt_hint;
    TDefSettings default_settings;
    std::string particle_to_inventory;
    std::string movie_name;
    hgeVector default_continue_pos;
    hgeVector bonus_continue_pos;
    std::vector<TThunderStormAuthorize> ThunderStorm;
    std::string advertisement_site;  // an Internet-shortcut file opened at exit

    bool operator==(const TGameParams&) const = default;
};

void DeclareSchema(MemberTiXmlBinding<TDefSettings>& schema);
void DeclareSchema(MemberTiXmlBinding<TThunderStormAuthorize>& schema);
void DeclareSchema(MemberTiXmlBinding<TGameParams>& schema);

constexpr const char* VectorItemTag(VectorItem<TThunderStormAuthorize>)
{
    return "desc";
}

// Filled by LoadGameParams at start-up and read for the rest of the run; tests put it back with
// GameParams = TGameParams().
extern TGameParams GameParams;

// Reads the document into GameParams with the standard loader. On failure GameParams keeps what it held;
// a document whose members do not all load leaves what was read and the previous values of the rest.
bool LoadGameParams(const char* path);
