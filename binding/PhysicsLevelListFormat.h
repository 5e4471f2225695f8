#pragma once
// The physics puzzle levels in the order they are played (root "PhysicsLevels", one "level" per level): the
// texts and pictures the level dialogs show, the level's resource script, scene file and physics scene, its
// time, the mini-game rule it is played by, if any, the name its level save knows it by and the walkthrough that
// teaches its instrument.
#include <string>
#include <vector>

#include "BasicTypeBindings.h"
#include "XmlBinding.h"

inline constexpr const char* kPhysicsLevelListPath = "Data/Scripts/Physics/Levels.xml";
inline constexpr const char* kPhysicsLevelListRoot = "PhysicsLevels";

// A level's instrument walkthrough ("hint"): take the instrument of that type from the panel, put it within
// the radius of the target point, use the expected action. Every member is optional; texts are UTF-8.
struct TPlacementHintDesc {
    std::string type_name;
    std::string intro_text;
    b2Vec2 target_point;  // world point
    float target_radius = 0.0f;
    std::string target_text;
    // One of kHintActionNames; empty for none. A name, since a number left out would read as action 0.
    std::string expected_action;
    std::string action_text;
    std::string final_text;

    bool operator==(const TPlacementHintDesc&) const = default;
};

// The expected actions by the number the placement gives its actions.
inline constexpr const char* kHintActionNames[] = {"delete", "turn", "switch_on", "switch_off", "link", "mirror"};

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
    TPlacementHintDesc hint;  // no type name: no walkthrough

    bool operator==(const TPhysicsLevelDesc&) const = default;
};

void DeclareSchema(MemberTiXmlBinding<TPlacementHintDesc>& schema);
void DeclareSchema(MemberTiXmlBinding<TPhysicsLevelDesc>& schema);

constexpr const char* VectorItemTag(VectorItem<TPhysicsLevelDesc>)
{
    return "level";
}

// The levels of the document, disk first, then the file-system module. False, with levels empty, when there is
// no such document; a level that does not read ends the list there, keeping the levels before it.
bool LoadPhysicsLevelDescs(const char* path, std::vector<TPhysicsLevelDesc>* levels);
