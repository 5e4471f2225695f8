#pragma once
// A particle emitter read from a 128-byte particle description, drawn with one shared sprite.
#include <array>
#include <cstddef>
#include <cstdint>

#include "Engine.h"
#include "hgeRect.h"
#include "hgeSprite.h"
#include "hgeVector.h"

constexpr int MAX_PARTICLES = 500;

struct hgeColorRGB {
    float r = 0, g = 0, b = 0, a = 0;
};

// The description record, in the order of the file.
struct ParticleSystemInfo {
    hgeSprite* sprite = nullptr;  // the file's slot is ignored: the sprite comes from the resource script
    int nEmission = 0;            // particles per second
    float fLifetime = 0;          // seconds, -1 endless
    float fParticleLifeMin = 0, fParticleLifeMax = 0;
    float fDirection = 0, fSpread = 0;
    bool bRelative = false;  // direction relative to the emitter's movement
    float fSpeedMin = 0, fSpeedMax = 0;
    float fGravityMin = 0, fGravityMax = 0;
    float fRadialAccelMin = 0, fRadialAccelMax = 0;
    float fTangentialAccelMin = 0, fTangentialAccelMax = 0;
    float fSizeStart = 0, fSizeEnd = 0, fSizeVar = 0;
    float fSpinStart = 0, fSpinEnd = 0, fSpinVar = 0;
    hgeColorRGB colColorStart;  // a negative red: keep the sprite's colour and vary only its alpha
    hgeColorRGB colColorEnd;
    float fColorVar = 0, fAlphaVar = 0;
};

constexpr size_t kParticleInfoSize = 128;

// Reads the little-endian record from the first 128 bytes; a shorter buffer reads as if zero-filled.
ParticleSystemInfo ReadParticleInfo(const void* bytes, size_t size);

struct hgeParticle {
    hgeVector vecLocation;
    hgeVector vecVelocity;
    float fGravity = 0;
    float fRadialAccel = 0;
    float fTangentialAccel = 0;
    float fSpin = 0, fSpinDelta = 0;
    float fSize = 0, fSizeDelta = 0;
    hgeColorRGB colColor;
    hgeColorRGB colColorDelta;
    float fAge = 0, fTerminalAge = 0;
};

class ParticleSystem {
public:
    // A missing file gives a zeroed record.
    ParticleSystem(const char* filename, hgeSprite* sprite);
    explicit ParticleSystem(const ParticleSystemInfo& info);
    ParticleSystem(const ParticleSystem& ps);
    ParticleSystem& operator=(const ParticleSystem& ps);
    ~ParticleSystem();

    // alpha 0 to 255 draws every particle with that alpha; -1 keeps each particle's own.
    void Render(int alpha = -1);
    void Fire();
    void Stop(bool killParticles = false);
    void Update(float deltaTime);
    void MoveTo(float x, float y, bool moveParticles = false);
    void Transpose(float x, float y)
    {
        fTx = x;
        fTy = y;
    }
    void SetScale(float scale) { fScale = scale; }
    void TrackBoundingBox(bool track) { bUpdateBoundingBox = track; }

    int GetParticlesAlive() const { return nParticlesAlive; }
    float GetAge() const { return fAge; }
    void GetPosition(float* x, float* y) const
    {
        *x = vecLocation.x;
        *y = vecLocation.y;
    }
    void GetTransposition(float* x, float* y) const
    {
        *x = fTx;
        *y = fTy;
    }
    float GetScale() const { return fScale; }
    hgeRect* GetBoundingBox(hgeRect* rect) const;
    const hgeParticle& GetParticle(int i) const { return particles[static_cast<size_t>(i)]; }

    ParticleSystemInfo info;  // the owner may change the emission between updates

    // Told apart from a system made later at the same address: every system, a copy too, gets its own.
    uint64_t Serial() const { return serial_; }

private:
    uint64_t serial_ = NextSerial();
    hgeEngine* hge;
    float fAge = -2.0f;  // -1 endless and running, -2 stopped, else seconds since fired
    float fEmissionResidue = 0;
    hgeVector vecPrevLocation;
    hgeVector vecLocation;
    float fTx = 0, fTy = 0;
    float fScale = 1.0f;
    int nParticlesAlive = 0;
    hgeRect rectBoundingBox;
    bool bUpdateBoundingBox = false;
    std::array<hgeParticle, MAX_PARTICLES> particles;

    static uint64_t NextSerial();
};
