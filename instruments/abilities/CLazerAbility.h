#pragma once
// Lasers: a straight beam from the body; the first body it meets is shot after a short firing phase (destroyed
// with an explosion animation, a bonus and a push on everything near), then the laser cools down. A laser may
// turn by itself toward bodies it finds. The timer laser fires at a fixed interval, whatever is in its beam.
#include <vector>

#include "BodyHandle.h"
#include "CBaseAbility.h"

class ParticleSystem;
class VMPolygon;
class hgeSprite;

namespace LaserState {
enum : int { Aiming = 0, Turning = 1, TargetReached = 2, Firing = 3, CoolingDown = 4 };
}

// A body the beam met, or one a trace looked at.
struct BeamHit {
    float distance = 0.0f;  // from the beam origin
    b2Vec2 point;           // where the beam meets the body
    float bodyAngle = 0.0f;  // the beam angle that points from the laser's body at this body
    BodyHandle body;
    float relativeAngle = 0.0f;  // the beam angle, less the parent's turn, that would aim at it
};

class CLazerAbility : public CBaseAbility {
public:
    // Gives its particle system back.
    ~CLazerAbility() override;
    void Update(float dt) override;
    void Init() override;
    void Render() override;
    // The beam turns round.
    void Mirror() override;
    // The placement turned the body (and its parent): the beam follows the body.
    void Rotate(float angle) override;

    // Starts a turn toward the angle; false.
    virtual bool SetTargetAngle(float angle);
    // The beam's point at that distance from its origin.
    virtual b2Vec2 GetBeamPoint(float distance);
    virtual b2Vec2 GetBeamOrigin();

    // The beam's angle: the parent's turn plus the laser's own.
    float Theta() const { return angleOffset + currentAngle; }

    float cooldown = 0.0f;
    float currentAngle = 0.0f;
    float targetAngle = 0.0f;
    hgeSprite* beamSprite = nullptr;
    float beamLength = 0.0f;
    std::vector<BeamHit> hits;
    std::vector<BeamHit> candidates;
    float angleOffset = 0.0f;
    int firingUpdates = 0;
    float timer = 0.0f;
    float fireDelay = 0.0f;
    ParticleSystem* particles = nullptr;
    int state = LaserState::CoolingDown;
    bool autoAim = false;

    CLazerAbility();

protected:
    // One beam test: the nearest body the beam meets becomes the one hit; every body looked at is a candidate
    // for the aim. False, changing nothing, while stopped or switched off.
    bool Trace();
    // Whether a trace may run now.
    bool CanTrace() const;
    // A mirror among the hits takes the beam; whether to hold fire.
    bool ResolveMirrors();
    bool Aim(bool coolingDown);
    void ApplyAngle();
    // Destroys what the beam hit, then the blast; the bodies shot (one already on its way out is not shot again).
    int Shoot();
    // The end of the firing phase: the shot, the laser's new look and report, and the next state.
    void LandShot(int nextState);
    // Pushes every awake body within reach away from the centre.
    void Blast();
    void DrawBeam();
    void TurnTowardTarget();
    // The beam polygon the trace tests, reused.
    VMPolygon& BeamBand(float halfWidth);
};

class CLazerTimerAbility : public CLazerAbility {
public:
    void Update(float dt) override;
    void Init() override;
    void Render() override;

    EffectHandle effect = kNoEffect;
    float elapsed = 0.0f;
    float effectX = 0.0f;
    float effectY = 0.0f;
};

class CMirrorAbility : public CLazerAbility {
public:
    // A beam reflected by the mirror, alive while its source fires.
    struct IncomingBeam {
        float angle = 0.0f;  // of the reflected beam
        b2Vec2 point;        // where the incoming beam met the mirror
        const int* sourceState = nullptr;  // the sender's state, read only while sourceBody is alive
        BodyHandle sourceBody;
        int age = 0;  // 0 from a laser; from a mirror 1, growing each Update
    };

    void Update(float dt) override;
    void Init() override;
    void Render() override;
    bool SetTargetAngle(float angle) override;
    // Where the reflected beam now traced starts; its points follow the laser's rule from there.
    b2Vec2 GetBeamOrigin() override;
    // A beam meets the mirror: its face reflects it, its back breaks the mirror.
    void ReceiveBeam(const IncomingBeam& beam);

    std::vector<IncomingBeam> incoming;
    b2Vec2 hitPoint;
    b2Vec2 beamOrigin;
    int hitCount = 0;

private:
    bool IsStale(const IncomingBeam& beam) const;
};
