// The placements known to win the sample physics levels (tests/fixtures/physics/level_solutions.xml), read by
// the tests and by the level frame benchmark. Header only, so the benchmark needs no test library.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tinyxml.h"

// What the player does with an instrument once it is down: "click" a point (a chain is laid to it), or "link"
// it to the body at a point (the ring's link button, then a click on the partner); a link may start from
// another body, at (from_x, from_y), than the one just put down.
struct LevelGesture {
    std::string kind;
    float x = 0, y = 0;
    bool fromElsewhere = false;
    float fromX = 0, fromY = 0;
};

struct LevelPlacement {
    std::string type;
    float x = 0, y = 0;
    int turns = 0;  // notches of the mouse wheel, positive to the left
    std::vector<LevelGesture> then;
};

#define GAME_LEVEL_SOLUTIONS GAME_SOURCE_DIR "/tests/fixtures/physics/level_solutions.xml"

// Every level's placements by its level-save name; empty when the file cannot be read.
inline std::map<std::string, std::vector<LevelPlacement>> ReadLevelSolutions(const char* path = GAME_LEVEL_SOLUTIONS)
{
    std::map<std::string, std::vector<LevelPlacement>> out;
    TiXmlDocument document;
    if (!document.LoadFile(path) || !document.RootElement()) return out;
    for (const TiXmlElement* l = document.RootElement()->FirstChildElement("level"); l;
         l = l->NextSiblingElement("level")) {
        const char* name = l->Attribute("name");
        if (!name) continue;
        std::vector<LevelPlacement>& places = out[name];
        for (const TiXmlElement* p = l->FirstChildElement("place"); p; p = p->NextSiblingElement("place")) {
            LevelPlacement placement;
            if (const char* type = p->Attribute("type")) placement.type = type;
            p->QueryFloatAttribute("x", &placement.x);
            p->QueryFloatAttribute("y", &placement.y);
            p->QueryIntAttribute("turns", &placement.turns);
            for (const TiXmlElement* g = p->FirstChildElement(); g; g = g->NextSiblingElement()) {
                LevelGesture gesture;
                gesture.kind = g->Value();
                g->QueryFloatAttribute("x", &gesture.x);
                g->QueryFloatAttribute("y", &gesture.y);
                gesture.fromElsewhere = g->QueryFloatAttribute("from_x", &gesture.fromX) == TIXML_SUCCESS &&
                                        g->QueryFloatAttribute("from_y", &gesture.fromY) == TIXML_SUCCESS;
                placement.then.push_back(gesture);
            }
            places.push_back(placement);
        }
    }
    return out;
}
