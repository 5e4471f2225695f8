#pragma once
// The lantern find game, game kind 6: the scene lies in darkness except for a circle of light around the pointer;
// a hinted object shows through the darkness only as far as the game's "hint_alpha" allows.
#include "CFindObject.h"

class hgeSprite;

class CFindObjectLantern : public CFindObject {
public:
    static constexpr float kLanternScale = 16.0f;
    static constexpr uint32_t kLanternColour = 0xB4FFFFFF;
    static constexpr float kStartX = 512.0f;
    static constexpr float kStartY = 384.0f;

    bool Init() override;
    // The darkness around the pointer, then the find game's drawing.
    void Render() override;
    bool SaveExtraState(GameResult* /*result*/) override { return false; }
    int GetHintAlpha() override { return hintAlpha; }

    hgeSprite* lantern = nullptr;  // "spt_lantern" of the main resource set
    float lanternX = kStartX, lanternY = kStartY;
    int32_t hintAlpha = 0;  // "hint_alpha"
};
