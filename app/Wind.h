#pragma once
// A layer of small sprites drifting across the scene, owned by whoever asked for it (the game flow gives one to
// the scene background).
// PLACEHOLDER until the wind is built: the operations the scene background calls, with empty bodies.
class Wind {
public:
    // Once per frame; the steps take the engine's frame time, dt is not used.
    void UpdateWind(float dt);
    void RenderWind();
};
