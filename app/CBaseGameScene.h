#pragma once
// Scene kind 2: the physics puzzle levels.
// PLACEHOLDER until the physics scene host is built: the scene's resource set and its layout, nothing more.
#include "CBaseScene.h"

class CBaseGameScene : public CBaseGameInitializatorScene {
public:
    bool Init(const char* resourceScript) override;
};
