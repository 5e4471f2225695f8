#pragma once
// A scene's decorations (root "Animations"): placed-object records of which the scene reads the name, type
// (1 an animation, 3 a movie), position, rotation, anim_begin, anim_idle, loop and under_gui.
#include <vector>

#include "SceneFormat.h"

inline constexpr const char* kSceneAnimationsRoot = "Animations";

struct TSceneAnimations {
    std::vector<THOObject> Objects;

    bool operator==(const TSceneAnimations&) const = default;
};

void DeclareSchema(MemberTiXmlBinding<TSceneAnimations>& schema);

// The standard loader; false for a null or empty path, a file found nowhere or another root.
bool LoadSceneAnimations(const char* path, TSceneAnimations* list);
