/*
 * Ties an entity to its joint and finds it again from the joint's user data by checking the type
 * tag.
 */
#include "CJointEntity.h"

#include "b2Joint.h"

CJointEntity::CJointEntity(PhysJoint* j) : CBaseEntity(EntityType::Joint), joint(j)
{
}

CJointEntity* GetJointEntity(PhysJoint* joint)
{
    CBaseEntity* entity = joint ? static_cast<CBaseEntity*>(joint->userData) : nullptr;
    return entity && entity->type == EntityType::Joint ? static_cast<CJointEntity*>(entity) : nullptr;
}
