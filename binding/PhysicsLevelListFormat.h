#pragma once
// The physics puzzle levels in the order they are played (root "PhysicsLevels", one "level" per level): the
// texts and pictures the level dialogs show, the level's resource script, scene file and physics scene, its
// time, the mini-game rule it is played by, if any, and the name its level save knows it by.
#include <string>
#include <vector>

#include "XmlBinding.h"

inline constexpr const char* kPhysicsLevelListPath = "Data/Scripts/Physics/Levels.xml";
inline constexpr const char* kPhysicsLevelListRoot = "PhysicsLevels";

// Every member but the title is optional; the file holds them in this order.
struct TPhysicsLevelDesc {
    std::string title;      // UTF-8
    std::string help_text;  // UTF-8
    std::string help_sprite;
    std::string background_sprite;
    std::string resources;  // the level's resource script
    std::string scene;      // the level's hidden-object scene file
    std::string physics;    // the level's physics scene document (root "Scene"): its bodies, goal and instruments
    float full_time = 0.0f;  // seconds
    int mini_game = 0;       // the mini-game rule 1 to 6; 0 for a plain level
    std::string name;        // the level save's name of the level; the title when absent

    bool operator==(const TPhysicsLevelDesc&) const = default;
};

void DeclareSchema(MemberTiXmlBinding<TPhysicsLevelDesc>& schema);

constexpr const char* VectorItemTag(VectorItem<TPhysicsLevelDesc>)
{
    return "level";
}

// The levels of the document, disk first, then the file-system module. False, with levels empty, when there is
// no such document; a level that does not read ends the list there, keeping the levels before it.
bool LoadPhysicsLevelDescs(const char* path, std::vector<TPhysicsLevelDesc>* levels);
