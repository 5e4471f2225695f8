#pragma once
// A level can teach its instrument: a short walkthrough in the tool tip "tool_tip2" of the physics layout tells
// the player to take the instrument from the panel, to put it at a target point, to use one of its actions,
// and closes with a final text. The level session starts it with the level entry's record when a level begins;
// the placement advances it every frame and tells it of every action used. The walkthrough's code lives in
// level/PlacementHint.cpp.
#include <string>
#include <vector>

#include "b2Math.h"

struct b2Body;

// A level's walkthrough; the texts are UTF-8, as the level list holds them. A record without a type name is no
// walkthrough.
struct PlacementHint {
    std::string typeName;   // the instrument's template name
    std::string introText;  // step 2: take it from the panel
    b2Vec2 targetPoint;     // world point
    float targetRadius = 0.0f;
    std::string targetText;   // step 3: put it there
    int expectedAction = -1;  // the PlacementAction type that ends step 4; -1 for none
    std::string actionText;   // step 4: use the action
    std::string finalText;    // step 5

    bool operator==(const PlacementHint&) const = default;
};

namespace PlacementHintStep {
enum : int { None = 0, Begin = 1, TakeInstrument = 2, PutInPlace = 3, UseAction = 4, Final = 5 };
}

// Where the steps show "tool_tip2" (virtual screen) and how long the timed steps last (seconds).
inline constexpr float kHintIntroX = 220.0f, kHintIntroY = 120.0f;
inline constexpr float kHintNoBodyX = 350.0f, kHintNoBodyY = 10.0f;
inline constexpr float kHintFinalX = 230.0f, kHintFinalY = 570.0f;
inline constexpr float kHintTargetSeconds = 5.0f;
inline constexpr float kHintActionSeconds = 15.0f;
inline constexpr float kHintFinalSeconds = 5.0f;
// A child of the tool tip, when its layout has one, that points at the target and the instrument (steps 3 and 4).
inline constexpr const char* kHintPointerControl = "pointer";

// Replaces the walkthrough with the record and begins at step 1. When the record has an intro text and an
// instrument of its type is placed already, no walkthrough runs and the answer is true; false otherwise.
bool StartPlacementHint(const PlacementHint& record);
// The player's instruments of the record's type (no level bodies): collected into out when given (emptied
// first); true when there is one.
bool FindPlayerBodiesOfType(std::vector<b2Body*>* out);
// A walkthrough step is running.
bool PlacementHintRunning();
int PlacementHintStepNow();
// One frame of the walkthrough; nothing without "tool_tip2".
void UpdatePlacementHint();
// The placement used an action of that type: the action step ends when it is the one the record asks for.
void PlacementHintActionUsed(int type);
// No walkthrough (tests).
void ResetPlacementHint();
