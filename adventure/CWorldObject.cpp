/*
 * Supplies the defaults shared by the world's object classes: position, serial number, live count,
 * and ownership of the attached particle and the two effects. Leaving the scene goes through the
 * hidden-object world, which does the deleting.
 */
#include "CWorldObject.h"

#include "HiddenObjectWorld.h"
#include "ParticleRegistry.h"
#include "ParticleSystem.h"
#include "SpriteEffect.h"

namespace {

// Raised before use, so the first object gets serial 1 and no serial is given out twice.
uint64_t g_nextSerial = 0;
int g_live = 0;

}  // namespace

CWorldObject::CWorldObject() : serial_(++g_nextSerial)
{
    ++g_live;
}

CWorldObject::~CWorldObject()
{
    // The derived part is already gone here, so a derived Release cannot run; subclasses must free
    // their own resources in their own destructors.
    CWorldObject::Release();
    --g_live;
}

int CWorldObject::LiveCount()
{
    return g_live;
}

bool CWorldObject::InitByName(const char*)
{
    return false;
}

void CWorldObject::Release()
{
    if (particle) {
        ParticleRegistry::ReleaseParticleEffect(particle);
        // Cleared so that a second Release, such as the destructor's, does not give the particle
        // back twice.
        particle = nullptr;
    }
    if (foundEffect) foundEffect->Release();
    foundEffect.reset();
    if (pulseEffect) pulseEffect->Release();
    pulseEffect.reset();
}

void CWorldObject::SetPosition(float px, float py)
{
    x = px;
    y = py;
}

void CWorldObject::StartFoundEffect()
{
    RemoveFromWorld();
}

void CWorldObject::RemoveFromWorld()
{
    HiddenObjectWorld::Instance().RemoveObject(this);
}

void CWorldObject::Pulse()
{
}

hgeVector CWorldObject::GetPosition() const
{
    return hgeVector(x, y);
}

THidingObjectDesc* CWorldObject::GetDescription() const
{
    return description;
}

void CWorldObject::SetAnimIdle(float)
{
}

float CWorldObject::GetAnimIdle() const
{
    return 0.0f;
}

void CWorldObject::SetAnimBegin(float)
{
}

float CWorldObject::GetAnimBegin() const
{
    return 0.0f;
}

void CWorldObject::GetName(std::string*) const
{
}

void CWorldObject::AttachParticle(const char* particleName)
{
    particle = ParticleRegistry::CreateParticleEffect(particleName, this, 0, true);
    if (particle && particle->info.sprite) particle->info.sprite->SetBlendMode(BLEND_DEFAULT);
}

void CWorldObject::FireParticle()
{
    if (particle) particle->Fire();
}

void CWorldObject::StopParticle()
{
    if (particle) particle->Stop(false);
}
