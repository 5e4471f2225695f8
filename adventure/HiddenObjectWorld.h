#pragma once
// The hidden-object world: the fields of the current scene and the objects placed in them.
// PLACEHOLDER until the hidden-object world is built: only what the shell's draw queue calls, with an empty
// body, and the installation of that call.
class HiddenObjectWorld {
public:
    // Draws every placed object in its render order; objects and gadgets drawn here may queue sprite and
    // particle requests on the sprite draw queue, which draws them right after. Once per frame, from
    // SpriteDrawQueue::Flush.
    static void Render();
};

// Start-up: hands HiddenObjectWorld::Render to the shell's draw queue.
void InstallHiddenObjectWorldDrawing();
