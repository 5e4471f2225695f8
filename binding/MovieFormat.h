#pragma once
// The cut-scene movie list and the movie files: each movie a running time and layers of still pictures with
// timed actions. Read once at start-up.
#include <string>
#include <vector>

#include "BasicTypeBindings.h"
#include "XmlBinding.h"

// One entry of the list: the movie's name and the path of its file.
struct TMovieDesc {
    std::string Name;
    std::string Dir;
    bool operator==(const TMovieDesc&) const = default;
};

// "Data/Scripts/Objects/Varnel_Movie/Declared.xml", root "Movies".
struct TMovieDescStr {
    std::vector<TMovieDesc> Movies_array;
    bool operator==(const TMovieDescStr&) const = default;
};

// One timed action of a layer.
struct TAffineBehavior {
    float on_time = 0.0f;  // seconds of the layer's enabled life before it starts
    std::string type;      // "move", "rotate" or "scale"; anything else does nothing
    float coeff = 0.0f;    // speed
    hgeVector move_position;
    float rotation = 0.0f;  // radians
    float scale = 0.0f;
    bool operator==(const TAffineBehavior&) const = default;
};

// One layer: a picture that fades in after a delay, acts, and fades out at the end of its life.
struct TLayerMovie {
    std::string resource;  // image file, read through the file-system module
    hgeVector create_position;
    bool hot_spot = false;  // centred on the position, else its top-left corner there
    float enable_time = 0.0f;
    float life_time = 0.0f;
    float alpha_enable_coeff = 100.0f;
    float alpha_disable_coeff = 100.0f;
    float max_alpha = 255.0f;
    std::vector<TAffineBehavior> affine_behavior;
    bool operator==(const TLayerMovie&) const = default;
};

// A movie file, root "Scene".
struct TVarnelMovie {
    float life_time = 0.0f;
    std::vector<TLayerMovie> Layers;  // the first is drawn first, at the bottom
    bool operator==(const TVarnelMovie&) const = default;
};

void DeclareSchema(MemberTiXmlBinding<TMovieDesc>& schema);
void DeclareSchema(MemberTiXmlBinding<TMovieDescStr>& schema);
void DeclareSchema(MemberTiXmlBinding<TAffineBehavior>& schema);
void DeclareSchema(MemberTiXmlBinding<TLayerMovie>& schema);
void DeclareSchema(MemberTiXmlBinding<TVarnelMovie>& schema);

constexpr const char* VectorItemTag(VectorItem<TMovieDesc>)
{
    return "Movie";
}
constexpr const char* VectorItemTag(VectorItem<TAffineBehavior>)
{
    return "action";
}
constexpr const char* VectorItemTag(VectorItem<TLayerMovie>)
{
    return "Layer";
}
