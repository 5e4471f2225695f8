/*
 * Maps the circle-light record to its XML members and hands loading to the shared document loader,
 * which reads through that mapping once the root name matches.
 */
#include "CirclesFormat.h"

#include "XmlDocument.h"

void DeclareSchema(MemberTiXmlBinding<TCirclesDesc>& schema)
{
    // The three animation names and the four time bounds are required; everything from
    // counters_delta down may be absent, so a document without position rows still loads.
    schema.AddMember("Circle_Light1", &TCirclesDesc::Circle_Light1);
    schema.AddMember("Circle_Light2", &TCirclesDesc::Circle_Light2);
    schema.AddMember("Circle_Open", &TCirclesDesc::Circle_Open);
    schema.AddMember("min_random_limit_wait", &TCirclesDesc::min_random_limit_wait);
    schema.AddMember("max_random_limit_wait", &TCirclesDesc::max_random_limit_wait);
    schema.AddMember("min_random_limit_play", &TCirclesDesc::min_random_limit_play);
    schema.AddMember("max_random_limit_play", &TCirclesDesc::max_random_limit_play);
    schema.AddMember("counters_delta", &TCirclesDesc::counters_delta).SetOptional();
    schema.AddMember("Circles1_pos", &TCirclesDesc::Circles1_pos).SetOptional();
    schema.AddMember("Circles2_pos", &TCirclesDesc::Circles2_pos).SetOptional();
    schema.AddMember("Open_Pos", &TCirclesDesc::Open_Pos).SetOptional();
}

bool LoadCirclesDocument(const char* path, TCirclesDesc* circles)
{
    return LoadXmlDocument(path, kCirclesRoot, circles);
}
