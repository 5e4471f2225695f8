#pragma once
// The entity of a joint made by the puzzle mode: no looks of its own, only the slider handle's offset.
#include "CBaseEntity.h"

class PhysJoint;

class CJointEntity : public CBaseEntity {
public:
    explicit CJointEntity(PhysJoint* joint);

    void LoadSprites() override {}
    void BuildRenderBlocks() override {}
    void ResetAnimation(const AnimationKey&) override {}
    void Render() override {}

    PhysJoint* joint;
    float jointData = 0.0f;  // "joint_data": a slider's handle offset along its axis
};

// The joint's user data; null for a null joint or none.
CJointEntity* GetJointEntity(PhysJoint* joint);
