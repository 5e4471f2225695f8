/*
 * Simulates and draws one particle emitter: a binary description becomes settings, and from these
 * each update moves the living particles and emits new ones. Living particles fill the front of a
 * fixed array, slots 0 to nParticlesAlive - 1, and update, drawing and copying rely on that
 * packing. The emitter's age doubles as its state, so a new system emits nothing until Fire is
 * called. MoveTo records the path since the last Update, which spreads new particles along it and
 * then closes the path. Render changes nothing in the simulation and borrows the shared sprite,
 * giving its colour back afterwards.
 */
#include "ParticleSystem.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "MemoryCounts.h"

namespace {

// Builds the value byte by byte, so neither the machine's byte order nor the alignment of p
// matters. Each byte is widened before its shift, as shifting a promoted signed int by 24 could
// reach the sign bit.
uint32_t Le32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

float LeFloat(const unsigned char* p) { return std::bit_cast<float>(Le32(p)); }

// The quick reciprocal square root the particles have always been steered with.
float InvSqrt(float x)
{
    // The shifted bit pattern gives a first guess and one Newton step refines it. For x = 4 the
    // guess is about 0.483 and the result about 0.499, where the exact value is 0.5.
    float half = 0.5f * x;
    uint32_t i = 0x5f3759df - (std::bit_cast<uint32_t>(x) >> 1);
    float y = std::bit_cast<float>(i);
    return y * (1.5f - half * y * y);
}

uint8_t ToByte(float v)
{
    // Rounds to the nearest step and clamps, so 0.5 gives 128, and fractions below 0 or above 1
    // give 0 or 255 instead of wrapping round in the byte.
    long r = std::lround(v * 255.0f);
    return static_cast<uint8_t>(std::clamp<long>(r, 0, 255));
}

}  // namespace

ParticleSystemInfo ReadParticleInfo(const void* bytes, size_t size)
{
    // The zeroed local copy lets the fixed offsets below be read whatever the size given; null
    // bytes leave the whole record zero.
    unsigned char rec[kParticleInfoSize] = {};
    if (bytes) std::memcpy(rec, bytes, std::min(size, kParticleInfoSize));
    ParticleSystemInfo info;
    const unsigned char* p = rec;
    // Reading starts at offset 4 because bytes 0 to 3 are the sprite's slot. The sprite stays null
    // here and the caller sets it.
    info.nEmission = static_cast<int32_t>(Le32(p + 4));
    info.fLifetime = LeFloat(p + 8);
    info.fParticleLifeMin = LeFloat(p + 12);
    info.fParticleLifeMax = LeFloat(p + 16);
    info.fDirection = LeFloat(p + 20);
    info.fSpread = LeFloat(p + 24);
    // One byte holds the flag; the next float starts at offset 32, so bytes 29 to 31 are passed
    // over.
    info.bRelative = p[28] != 0;
    info.fSpeedMin = LeFloat(p + 32);
    info.fSpeedMax = LeFloat(p + 36);
    info.fGravityMin = LeFloat(p + 40);
    info.fGravityMax = LeFloat(p + 44);
    info.fRadialAccelMin = LeFloat(p + 48);
    info.fRadialAccelMax = LeFloat(p + 52);
    info.fTangentialAccelMin = LeFloat(p + 56);
    info.fTangentialAccelMax = LeFloat(p + 60);
    info.fSizeStart = LeFloat(p + 64);
    info.fSizeEnd = LeFloat(p + 68);
    info.fSizeVar = LeFloat(p + 72);
    info.fSpinStart = LeFloat(p + 76);
    info.fSpinEnd = LeFloat(p + 80);
    info.fSpinVar = LeFloat(p + 84);
    info.colColorStart = {LeFloat(p + 88), LeFloat(p + 92), LeFloat(p + 96), LeFloat(p + 100)};
    info.colColorEnd = {LeFloat(p + 104), LeFloat(p + 108), LeFloat(p + 112), LeFloat(p + 116)};
    info.fColorVar = LeFloat(p + 120);
    info.fAlphaVar = LeFloat(p + 124);
    return info;
}

uint64_t ParticleSystem::NextSerial()
{
    // One counter serves all systems. It is raised before it is returned, so the first serial is
    // 1, and being atomic it gives different numbers to systems made on different threads.
    static std::atomic<uint64_t> last{0};
    return ++last;
}

ParticleSystem::ParticleSystem(const char* filename, hgeSprite* sprite) : hge(hgeCreate(HGE_VERSION))
{
    DWORD size = 0;
    void* data = filename ? hge->Resource_Load(filename, &size) : nullptr;
    info = ReadParticleInfo(data, data ? size : 0);
    if (data) hge->Resource_Free(data);
    // Set after the read, since assigning the whole record has just reset the sprite to null.
    info.sprite = sprite;
    CountMemory(MemoryOwner::Particles, sizeof(ParticleSystem), 1);
}

ParticleSystem::ParticleSystem(const ParticleSystemInfo& psi) : info(psi), hge(hgeCreate(HGE_VERSION))
{
    CountMemory(MemoryOwner::Particles, sizeof(ParticleSystem), 1);
}

// The copy takes its own engine reference because each destructor releases one. serial_ is left
// out of the list on purpose, so its default initialiser draws a new number. The sprite pointer is
// shared by both systems.
ParticleSystem::ParticleSystem(const ParticleSystem& ps)
    : info(ps.info), hge(hgeCreate(HGE_VERSION)), fAge(ps.fAge), fEmissionResidue(ps.fEmissionResidue),
      vecPrevLocation(ps.vecPrevLocation), vecLocation(ps.vecLocation), fTx(ps.fTx), fTy(ps.fTy), fScale(ps.fScale),
      nParticlesAlive(ps.nParticlesAlive), rectBoundingBox(ps.rectBoundingBox),
      bUpdateBoundingBox(ps.bUpdateBoundingBox), particles(ps.particles)
{
    CountMemory(MemoryOwner::Particles, sizeof(ParticleSystem), 1);
}

ParticleSystem& ParticleSystem::operator=(const ParticleSystem& ps)
{
    if (this != &ps) {
        info = ps.info;
        fAge = ps.fAge;
        fEmissionResidue = ps.fEmissionResidue;
        vecPrevLocation = ps.vecPrevLocation;
        vecLocation = ps.vecLocation;
        fTx = ps.fTx;
        fTy = ps.fTy;
        fScale = ps.fScale;
        nParticlesAlive = ps.nParticlesAlive;
        rectBoundingBox = ps.rectBoundingBox;
        bUpdateBoundingBox = ps.bUpdateBoundingBox;
        // Copies the living particles alone; slots beyond the count are stale and are filled in
        // again before emission counts them as alive. The serial and the engine reference stay
        // those of this object.
        std::copy_n(ps.particles.begin(), ps.nParticlesAlive, particles.begin());
    }
    return *this;
}

ParticleSystem::~ParticleSystem()
{
    CountMemory(MemoryOwner::Particles, -static_cast<int64_t>(sizeof(ParticleSystem)), -1);
    hge->Release();
}

void ParticleSystem::Fire()
{
    // Restarts the emitter's clock but leaves living particles as they are. With a lifetime of 0
    // the next Update stops the system before it emits anything.
    fAge = info.fLifetime == -1.0f ? -1.0f : 0.0f;
}

void ParticleSystem::Stop(bool killParticles)
{
    // Stops emission only: without killParticles the living ones go on moving and ageing in Update
    // until they die.
    fAge = -2.0f;
    if (killParticles) {
        nParticlesAlive = 0;
        rectBoundingBox.Clear();
    }
}

void ParticleSystem::MoveTo(float x, float y, bool moveParticles)
{
    // Moving the particles along shifts both ends of the emitter's path by the same amount, so the
    // stretch still to be filled with new particles keeps its shape.
    if (moveParticles) {
        float dx = x - vecLocation.x, dy = y - vecLocation.y;
        for (int i = 0; i < nParticlesAlive; ++i) {
            particles[static_cast<size_t>(i)].vecLocation.x += dx;
            particles[static_cast<size_t>(i)].vecLocation.y += dy;
        }
        vecPrevLocation.x += dx;
        vecPrevLocation.y += dy;
    } else if (fAge == -2.0f) {
        // A stopped emitter jumps: both ends of the path become the new place, so firing it next
        // leaves no trail from the old one.
        vecPrevLocation = hgeVector(x, y);
    } else {
        // A running emitter keeps its old place as the start of the path. After two moves between
        // updates just the last leg is covered.
        vecPrevLocation = vecLocation;
    }
    vecLocation = hgeVector(x, y);
}

void ParticleSystem::Update(float deltaTime)
{
    // The test leaves out both special states, -1 and -2, so an endless emitter does not age.
    if (fAge >= 0) {
        fAge += deltaTime;
        if (fAge >= info.fLifetime) fAge = -2.0f;
    }

    if (bUpdateBoundingBox) rectBoundingBox.Clear();
    // The index advances only past survivors. A particle moved into a freed slot comes from
    // further back and has not been aged yet, so the same slot must be looked at again.
    for (int i = 0; i < nParticlesAlive;) {
        hgeParticle& par = particles[static_cast<size_t>(i)];
        par.fAge += deltaTime;
        if (par.fAge >= par.fTerminalAge) {
            // The last live particle takes the place of the dead one.
            --nParticlesAlive;
            par = particles[static_cast<size_t>(nParticlesAlive)];
            continue;
        }
        hgeVector accel = par.vecLocation - vecLocation;
        // Makes the vector from the emitter to the particle about one unit long. For a particle
        // exactly on the emitter the quick root yields a large finite number, and zero times that
        // stays zero, where a true division would give NaN.
        accel *= InvSqrt(accel.x * accel.x + accel.y * accel.y);
        hgeVector tangential(-accel.y, accel.x);
        accel *= par.fRadialAccel;
        tangential *= par.fTangentialAccel;
        par.vecVelocity += (accel + tangential) * deltaTime;
        par.vecVelocity.y += par.fGravity * deltaTime;
        par.vecLocation += par.vecVelocity * deltaTime;
        par.fSpin += par.fSpinDelta * deltaTime;
        par.fSize += par.fSizeDelta * deltaTime;
        par.colColor.r += par.colColorDelta.r * deltaTime;
        par.colColor.g += par.colColorDelta.g * deltaTime;
        par.colColor.b += par.colColorDelta.b * deltaTime;
        par.colColor.a += par.colColorDelta.a * deltaTime;
        if (bUpdateBoundingBox) rectBoundingBox.Encapsulate(par.vecLocation.x, par.vecLocation.y);
        ++i;
    }

    if (fAge != -2.0f) {
        // Carries the rounding error to the next update so the rate holds at any frame time. At
        // 100 per second and 0.016 s, 1.6 becomes 2 particles with -0.4 carried; the next update
        // needs 1.2, makes 1 and carries 0.2.
        float needed = static_cast<float>(info.nEmission) * deltaTime + fEmissionResidue;
        float created = std::round(needed);
        fEmissionResidue = needed - created;
        // Limits the number before the cast, since converting a float beyond the range of long is
        // undefined; infinity and NaN emit nothing.
        long count = std::isfinite(created) ? static_cast<long>(std::clamp(created, -1.0f, 1.0e6f)) : 0;
        for (long k = 0; k < count && nParticlesAlive < MAX_PARTICLES; ++k) {
            hgeParticle& par = particles[static_cast<size_t>(nParticlesAlive)];
            par.fAge = 0.0f;
            par.fTerminalAge = hge->Random_Float(info.fParticleLifeMin, info.fParticleLifeMax);

            // A random point between the previous and the current place, so a fast emitter leaves
            // a continuous trail instead of one clump per frame.
            par.vecLocation = vecPrevLocation + (vecLocation - vecPrevLocation) * hge->Random_Float(0.0f, 1.0f);
            par.vecLocation.x += hge->Random_Float(-2.0f, 2.0f);
            par.vecLocation.y += hge->Random_Float(-2.0f, 2.0f);

            // Direction 0 points towards negative y, a quarter turn back from the x axis, and the
            // spread is centred on it: a spread of 1 radian varies the angle by half a radian to
            // each side.
            float ang = info.fDirection - std::numbers::pi_v<float> / 2 + hge->Random_Float(0, info.fSpread) -
                        info.fSpread / 2.0f;
            // Adds the angle back along the path and cancels the quarter turn, so direction 0 then
            // sends particles against the emitter's movement.
            if (info.bRelative) ang += (vecPrevLocation - vecLocation).Angle() + std::numbers::pi_v<float> / 2;
            float speed = hge->Random_Float(info.fSpeedMin, info.fSpeedMax);
            par.vecVelocity = hgeVector(std::cos(ang) * speed, std::sin(ang) * speed);

            par.fGravity = hge->Random_Float(info.fGravityMin, info.fGravityMax);
            par.fRadialAccel = hge->Random_Float(info.fRadialAccelMin, info.fRadialAccelMax);
            par.fTangentialAccel = hge->Random_Float(info.fTangentialAccelMin, info.fTangentialAccelMax);

            // A particle that lives no time changes by nothing instead of by an infinite rate.
            float life = par.fTerminalAge;
            auto rate = [life](float delta) { return life > 0 ? delta / life : 0.0f; };

            // The variation sets how far towards the end value a start may lie: from 1 to 3 with
            // 0.5 the size starts between 1 and 2. Spin and colour work alike.
            par.fSize = hge->Random_Float(info.fSizeStart,
                                          info.fSizeStart + (info.fSizeEnd - info.fSizeStart) * info.fSizeVar);
            // The rate takes the value from its random start to the end value over the particle's
            // life: 1.5 to 3 in 2 seconds is 0.75 per second.
            par.fSizeDelta = rate(info.fSizeEnd - par.fSize);
            par.fSpin = hge->Random_Float(info.fSpinStart,
                                          info.fSpinStart + (info.fSpinEnd - info.fSpinStart) * info.fSpinVar);
            par.fSpinDelta = rate(info.fSpinEnd - par.fSpin);

            const hgeColorRGB& s = info.colColorStart;
            const hgeColorRGB& e = info.colColorEnd;
            par.colColor.r = hge->Random_Float(s.r, s.r + (e.r - s.r) * info.fColorVar);
            par.colColor.g = hge->Random_Float(s.g, s.g + (e.g - s.g) * info.fColorVar);
            par.colColor.b = hge->Random_Float(s.b, s.b + (e.b - s.b) * info.fColorVar);
            par.colColor.a = hge->Random_Float(s.a, s.a + (e.a - s.a) * info.fAlphaVar);
            par.colColorDelta.r = rate(e.r - par.colColor.r);
            par.colColorDelta.g = rate(e.g - par.colColor.g);
            par.colColorDelta.b = rate(e.b - par.colColor.b);
            par.colColorDelta.a = rate(e.a - par.colColor.a);

            if (bUpdateBoundingBox) rectBoundingBox.Encapsulate(par.vecLocation.x, par.vecLocation.y);
            ++nParticlesAlive;
        }
    }
    // Closes the path, so an emitter that is not moved again emits from one spot.
    vecPrevLocation = vecLocation;
}

void ParticleSystem::Render(int alpha)
{
    hgeSprite* spr = info.sprite;
    if (!spr) return;
    // Other users may draw with the same sprite, so its colour is kept here and put back after the
    // loop.
    DWORD saved = spr->GetColor();
    const bool keepSpriteColor = info.colColorStart.r < 0;
    for (int i = 0; i < nParticlesAlive; ++i) {
        const hgeParticle& par = particles[static_cast<size_t>(i)];
        DWORD col;
        if (keepSpriteColor)
            col = (saved & 0x00FFFFFF) | (static_cast<DWORD>(ToByte(par.colColor.a)) << 24);
        else
            col = ARGB(ToByte(par.colColor.a), ToByte(par.colColor.r), ToByte(par.colColor.g), ToByte(par.colColor.b));
        if (alpha >= 0) col = SETA(col, static_cast<DWORD>(std::min(alpha, 255)));
        spr->SetColor(col);
        // The angle is the current spin times the age, so fSpin acts as a turning rate. Positions
        // are scaled first and then shifted, which leaves the shift unscaled.
        spr->RenderEx(par.vecLocation.x * fScale + fTx, par.vecLocation.y * fScale + fTy, par.fSpin * par.fAge,
                      par.fSize * fScale);
    }
    spr->SetColor(saved);
}

hgeRect* ParticleSystem::GetBoundingBox(hgeRect* rect) const
{
    *rect = rectBoundingBox;
    // Scales before shifting, as Render does, so the box matches what is drawn. It bounds particle
    // centres, not the sprite's extent, and is refreshed only while tracking is on.
    rect->x1 *= fScale;
    rect->y1 *= fScale;
    rect->x2 *= fScale;
    rect->y2 *= fScale;
    rect->x1 += fTx;
    rect->y1 += fTy;
    rect->x2 += fTx;
    rect->y2 += fTy;
    return rect;
}
