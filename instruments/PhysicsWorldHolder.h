#pragma once
// The current physics world of the puzzle mode.
// PLACEHOLDER until the puzzle mode is built: the flags the shell reads, and the installation of what the
// shell's drawing services call in this subsystem.
class PhysicsWorldHolder {
public:
    // True at start and whenever no physics simulation steps; false while a physics level's simulation runs.
    // While it is true the draw queue queues no particle systems and the animation manager records nothing
    // for replays.
    static bool stopped;
    // Flipped by the key D in developer mode.
    static bool debugDraw;
};

// Start-up: hands the stopped flag, GetBodyEntity and the entities' render to the shell.
void InstallPhysicsModeDrawing();
