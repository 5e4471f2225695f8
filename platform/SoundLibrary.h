#pragma once
// The sound library the game calls: samples loaded from memory, played on channels that can be created
// paused and started later, with per-channel loop and a volume of 0 to 100. Channel ids are never reused, so
// a stale id (a stopped or finished sound) never reaches a later sound that plays on the same mixer channel.
// Every call is a safe no-op while no audio device is open; calls from several threads take turns.
#include <cstddef>

constexpr int SQUALL_CHANNEL_STATUS_NONE = 0;
constexpr int SQUALL_CHANNEL_STATUS_PLAY = 1;
constexpr int SQUALL_CHANNEL_STATUS_PAUSE = 2;
constexpr int SQUALL_CHANNEL_STATUS_PREPARED = 3;

// Negative on failure (no audio device).
int SQUALL_Init(void* params);
void SQUALL_Free();
// The sample id, negative when the bytes are not a sound. The bytes may be freed after the call.
int SQUALL_Sample_LoadFromMemory(void* data, int size, int copy, void* params);
void SQUALL_Sample_Unload(int sample);
// A new channel, negative on failure; start = 0 leaves it prepared (paused) until SQUALL_Channel_Start.
int SQUALL_Sample_Play(int sample, int loop, int group, int start);
int SQUALL_Channel_SetLoop(int channel, int loop);
// Starts a prepared channel, resumes a paused one, plays a stopped or finished one again from its start (a
// finished one while the device still knows it: see MixerChannelRecordCount).
int SQUALL_Channel_Start(int channel);
int SQUALL_Channel_Stop(int channel);
int SQUALL_Channel_Pause(int channel, int pause);
int SQUALL_Channel_SetVolume(int channel, int volume);
// 0 to 100; negative for an unknown channel.
int SQUALL_Channel_GetVolume(int channel);
int SQUALL_Channel_Status(int channel);

// The device behind those calls. The default plays through SDL_mixer; tests may put another in its place.
class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    virtual int Init() = 0;
    virtual void Free() = 0;
    virtual int LoadSample(const void* data, int size) = 0;
    virtual void UnloadSample(int sample) = 0;
    virtual int Play(int sample, bool loop, int group, bool start) = 0;
    virtual int SetLoop(int channel, bool loop) = 0;
    virtual int Start(int channel) = 0;
    virtual int Stop(int channel) = 0;
    virtual int Pause(int channel, bool pause) = 0;
    virtual int SetVolume(int channel, int volume) = 0;
    virtual int GetVolume(int channel) = 0;
    virtual int Status(int channel) = 0;
};

// Puts a device in place of the current one (null: back to the SDL_mixer device); the caller keeps ownership.
void SetSoundDevice(SoundDevice* device);
SoundDevice* GetSoundDevice();
// The channels the SDL_mixer device keeps a record of; a channel that played to its end by itself is
// forgotten (unknown from then on) once many later sounds have ended.
size_t MixerChannelRecordCount();
// Holds the SDL_mixer device's time still (true) until it is let go (false): nothing plays on and nothing
// ends meanwhile, so a test can look at a short sound while it plays, whatever the machine's load. The device
// starts running; closing it lets go.
void HoldSoundTime(bool held);
