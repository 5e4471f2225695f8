/*
 * Binds the movie list and the movie files to their records, one schema per record. A schema names
 * the members in the order the document holds them, and a vector of records brings in its item's
 * schema: a movie reaches its layers that way, and a layer its actions.
 */
#include "MovieFormat.h"

void DeclareSchema(MemberTiXmlBinding<TMovieDesc>& schema)
{
    schema.AddMember("Name", &TMovieDesc::Name);
    schema.AddMember("Dir", &TMovieDesc::Dir);
}

void DeclareSchema(MemberTiXmlBinding<TMovieDescStr>& schema)
{
    schema.AddMember("Movies_array", &TMovieDescStr::Movies_array);
}

void DeclareSchema(MemberTiXmlBinding<TAffineBehavior>& schema)
{
    schema.AddMember("on_time", &TAffineBehavior::on_time);
    schema.AddMember("type", &TAffineBehavior::type);
    schema.AddMember("coeff", &TAffineBehavior::coeff);
    // An action may leave these out and keep the member's default, so a "rotate" action can be
    // written without move_position or scale.
    schema.AddMember("move_position", &TAffineBehavior::move_position).SetOptional();
    schema.AddMember("rotation", &TAffineBehavior::rotation).SetOptional();
    schema.AddMember("scale", &TAffineBehavior::scale).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<TLayerMovie>& schema)
{
    schema.AddMember("resource", &TLayerMovie::resource);
    schema.AddMember("create_position", &TLayerMovie::create_position);
    schema.AddMember("hot_spot", &TLayerMovie::hot_spot);
    schema.AddMember("enable_time", &TLayerMovie::enable_time);
    schema.AddMember("life_time", &TLayerMovie::life_time);
    schema.AddMember("alpha_enable_coeff", &TLayerMovie::alpha_enable_coeff);
    schema.AddMember("alpha_disable_coeff", &TLayerMovie::alpha_disable_coeff);
    schema.AddMember("max_alpha", &TLayerMovie::max_alpha);
    // A layer that only fades has no actions and may omit the list.
    schema.AddMember("affine_behavior", &TLayerMovie::affine_behavior).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<TVarnelMovie>& schema)
{
    schema.AddMember("life_time", &TVarnelMovie::life_time);
    schema.AddMember("Layers", &TVarnelMovie::Layers);
}
