#pragma once
// The circle lights of the game screen ("data/Scripts/Game/Circles.xml", root "Circles_desc"): three rows of
// positions, each circle an animation declaration that waits and plays for random whole seconds.
#include <string>
#include <vector>

#include "BasicTypeBindings.h"
#include "XmlBinding.h"

inline constexpr const char* kCirclesPath = "data/Scripts/Game/Circles.xml";
inline constexpr const char* kCirclesRoot = "Circles_desc";

struct TCirclesDesc {
    std::string Circle_Light1;  // drawn at each position of Circles1_pos
    std::string Circle_Light2;  // at each of Circles2_pos
    std::string Circle_Open;    // at each of Open_Pos
    // Bounds of the waiting and playing times, seconds; drawn as whole seconds, both bounds included.
    float min_random_limit_wait = 0.0f;
    float max_random_limit_wait = 0.0f;
    float min_random_limit_play = 0.0f;
    float max_random_limit_play = 0.0f;
    hgeVector counters_delta;  // from an "open" circle to the counter a game shows there
    std::vector<hgeVector> Circles1_pos;
    std::vector<hgeVector> Circles2_pos;
    std::vector<hgeVector> Open_Pos;

    bool operator==(const TCirclesDesc&) const = default;
};

void DeclareSchema(MemberTiXmlBinding<TCirclesDesc>& schema);

// The standard loader (disk, then the file-system module; root "Circles_desc").
bool LoadCirclesDocument(const char* path, TCirclesDesc* circles);
