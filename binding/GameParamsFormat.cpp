/*
 * Binds the game's parameters to XML element names and fills the global GameParams from one
 * document. Each DeclareSchema overload describes one structure, and the TGameParams one reaches
 * the other two through its members default_settings and ThunderStorm. LoadGameParams passes the
 * path, the root tag and the global's address to LoadXmlDocument and returns its result.
 */
#include "GameParamsFormat.h"

#include "XmlDocument.h"

// Holds the in-class defaults until a load succeeds, for example global_map true and black_alpha
// 128. Static initialisers in other source files must not read it, as it may not be constructed
// yet.
TGameParams GameParams;

// Unlike the members of TGameParams, these four are not marked optional: the default_settings
// block may be left out, but one that is present is expected to be complete.
void DeclareSchema(MemberTiXmlBinding<TDefSettings>& schema)
{
    schema.AddMember("music_volume", &TDefSettings::music_volume);
    schema.AddMember("sound_volume", &TDefSettings::sound_volume);
    schema.AddMember("full_screen", &TDefSettings::full_screen);
    schema.AddMember("custom_cursor", &TDefSettings::custom_cursor);
}

void DeclareSchema(MemberTiXmlBinding<TThunderStormAuthorize>& schema)
{
    schema.AddMember("name", &TThunderStormAuthorize::name);
    schema.AddMember("pos", &TThunderStormAuthorize::pos);
}

void DeclareSchema(MemberTiXmlBinding<TGameParams>& schema)
{
    schema.AddMember("default_player_name", &TGameParams::default_player_name).SetOptional();
    schema.AddMember("loading_position", &TGameParams::loading_position).SetOptional();
    schema.AddMember("delta_status", &TGameParams::delta_status).SetOptional();
    schema.AddMember("play_logo", &TGameParams::play_logo).SetOptional();
    schema.AddMember("global_map", &TGameParams::global_map).SetOptional();
    schema.AddMember("game_name", &TGameParams::game_name).SetOptional();
    schema.AddMember("black_alpha", &TGameParams::black_alpha).SetOptional();
    schema.AddMember("time_pos", &TGameParams::time_pos).SetOptional();
    schema.AddMember("time_particle", &TGameParams::time_particle).SetOptional();
    schema.AddMember("time_particle_pos", &TGameParams::time_particle_pos).SetOptional();
    schema.AddMember("Bubbles", &TGameParams::Bubbles).SetOptional();
    schema.AddMember("global_map_hint_anim", &TGameParams::global_map_hint_anim).SetOptional();
    schema.AddMember("global_map_hint_spt", &TGameParams::global_map_hint_spt).SetOptional();
    schema.AddMember("pos_anim_hint", &TGameParams::pos_anim_hint).SetOptional();
    schema.AddMember("pos_spt_hint", &TGameParams::pos_spt_hint).SetOptional();
    schema.AddMember("default_settings", &TGameParams::default_settings).SetOptional();
    schema.AddMember("particle_to_inventory", &TGameParams::particle_to_inventory).SetOptional();
    schema.AddMember("movie_name", &TGameParams::movie_name).SetOptional();
    schema.AddMember("default_continue_pos", &TGameParams::default_continue_pos).SetOptional();
    schema.AddMember("bonus_continue_pos", &TGameParams::bonus_continue_pos).SetOptional();
    schema.AddMember("ThunderStorm", &TGameParams::ThunderStorm).SetOptional();
    schema.AddMember("advertisement_site", &TGameParams::advertisement_site).SetOptional();
}

// Nothing resets GameParams before the load, so values from an earlier load are still there when
// this one starts.
bool LoadGameParams(const char* path)
{
    return LoadXmlDocument(path, kGameParamsRoot, &GameParams);
}
