#pragma once
// The recording of a run and its rewind: every third frame of a run the pose and look of each instrument and
// whatever was drawn for it; the rewind draws the frames backwards with the instrument library's prototypes
// moved to the recorded poses, since the run's own bodies are gone by then.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CBaseEntity.h"
#include "SpriteDrawQueue.h"

class hgeSprite;
struct b2Body;

struct BodyFrameRecord {
    std::string typeName;  // empty for a joined body
    float x = 0.0f, y = 0.0f, angle = 0.0f;
    bool hidden = false;
    bool enable = true;
    float spriteCrop = 0.0f;
    std::vector<BodyFrameRecord> joined;  // the bodies joined to this one, in its joint-list order
    std::vector<std::vector<QueuedParticle>> particleGroups;
    std::vector<std::vector<AnimationFrameRecord>> animationGroups;
    std::vector<std::vector<QueuedSprite>> spriteGroups;
    int renderBlock = -1;
    DWORD colour = 0xFFFFFFFF;
    hgeSprite* bodySprite = nullptr;
};

struct FrameRecording {
    std::vector<std::vector<BodyFrameRecord>> bodyFrames;
    std::vector<std::vector<QueuedSprite>> spriteFrames;
    std::vector<std::vector<AnimationFrameRecord>> animationFrames;
    std::vector<std::vector<QueuedParticle>> particleFrames;
    // The particle systems the records draw are the recording's own copies, one for each system of the run (by
    // its address and serial): the run's systems go with their gadgets at Stop or a failure, before the rewind.
    std::map<std::pair<const ParticleSystem*, uint64_t>, std::unique_ptr<ParticleSystem>> particleCopies;

    void Clear();
    int BodyFrameCount() const { return static_cast<int>(bodyFrames.size()); }
    // The record's system swapped for the recording's copy of it (made at its first record); the system must be
    // alive, as it is while it is queued or kept by its gadget.
    void KeepParticles(QueuedParticle* record);
};

// One body frame: each instrument root (a body without parent of a named type) and each chain link, with the
// bodies joined to it; prototypes are no instruments of the run.
void RecordBodyFrame(FrameRecording* recording);
// The frame's drawing lists: the render queue's sprites and particle systems and the animation manager's frames.
void RecordDrawFrame(FrameRecording* recording);
// The body moved to the record (stopped, pose and previous pose) and drawn with the record's look and draws.
void ApplyFrameRecord(b2Body* body, const BodyFrameRecord& record);
// Frame i of the recording with the library's prototypes; nothing for a frame the recording does not hold.
void DrawRecordedFrame(const FrameRecording& recording, int frame);
