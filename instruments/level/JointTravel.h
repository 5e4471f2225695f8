#pragma once
// How far the sliders and rods of the world move during a run: each one's farthest excursion from where it
// stood at Go, followed frame by frame and told in the trace when the run is decided. Hinges are left out: every
// chain link and roller has one.
#include <vector>

class PhysJoint;

class JointTravel {
public:
    // Forgets the last run and takes the joints' places now.
    void Start();
    // After a physics step: each joint followed on from its place at the last frame.
    void Update();
    // One "joint-travel" trace line per joint taken at Go, in the order they were taken.
    void Report() const;

    struct Followed {
        PhysJoint* joint = nullptr;
        bool slider = false;
        float start = 0.0f;     // a slider's translation; a rod's line angle
        float last = 0.0f;      // a rod's line angle at the last frame
        float turned = 0.0f;    // a rod's turn since Go, unwrapped
        float farthest = 0.0f;  // units along the axis, or radians
    };
    const std::vector<Followed>& Joints() const { return followed_; }

private:
    std::vector<Followed> followed_;
};
