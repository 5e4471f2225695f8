#pragma once
// The picture behind every scene: a back sprite at the world origin, extra sprites over it and an optional
// wind. Every scene sets it when it starts; the frame function updates it and the render function draws it
// first. One static object; the sprites belong to the scenes' resource sets, the wind to the game flow.
#include <memory>
#include <vector>

#include "Engine.h"

class hgeSprite;
class Wind;

class SceneBackground {
public:
    // Ignored while a hidden-object level loads. A back sprite gets its hot spot at (0, 0); null removes the
    // back sprite. A list replaces the extra sprites (copied); null keeps them.
    static void SetSprites(hgeSprite* back, const std::vector<hgeSprite*>* extras);
    // Kept for the scenes; nothing draws it. Runs one update.
    static void SetTexture(HTEXTURE texture);
    static void ClearExtraSprites();
    // A resource set is about to be freed: the back sprite is dropped when it is `back`, the texture when it is
    // `texture` (null and 0 match nothing). Not ignored while a level loads.
    static void Forget(hgeSprite* back, HTEXTURE texture);
    // The game flow's wind (null for none); the previous one is cleared and destroyed. Safe from the loader
    // thread while the main thread draws.
    static void SetWind(std::unique_ptr<Wind> wind);

    static void Update();
    static void Render();

    static hgeSprite* GetBackSprite();
    static const std::vector<hgeSprite*>& GetExtraSprites();
    static Wind* GetWind();
    static HTEXTURE GetTexture();
    // Back to the start: no sprites, no wind, no texture (tests).
    static void Reset();
};
