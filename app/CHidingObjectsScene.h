#pragma once
// Scene kind 4: the hidden-object adventure.
// PLACEHOLDER until the hidden-object scene host and its loader thread are built: the scene's resource set and
// its layout, nothing more.
#include "CBaseScene.h"

class CHidingObjectsScene : public CBaseGameInitializatorScene {
public:
    bool Init(const char* resourceScript) override;
};
