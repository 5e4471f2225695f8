#include "SoundLibrary.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <iterator>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "MemoryCounts.h"

namespace {

class MixerSoundDevice final : public SoundDevice {
public:
    int Init() override;
    void Free() override;
    int LoadSample(const void* data, int size) override;
    void UnloadSample(int sample) override;
    int Play(int sample, bool loop, int group, bool start) override;
    int SetLoop(int channel, bool loop) override;
    int Start(int channel) override;
    int Stop(int channel) override;
    int Pause(int channel, bool pause) override;
    int SetVolume(int channel, int volume) override;
    int GetVolume(int channel) override;
    int Status(int channel) override;
    size_t RecordCount() const { return channels_.size(); }
    void HoldTime(bool held);

private:
    enum class State { Prepared, Playing, Paused, Stopped };
    struct Channel {
        int sample = -1;
        bool loop = false;
        int group = 0;
        int volume = 100;
        State state = State::Prepared;
        int mix = -1;  // the mixer channel while it plays
    };

    Channel* Find(int channel);
    // Forgets channels that played to their end by themselves, all but the latest kKeptEndedChannels;
    // prepared, stopped and paused ones stay, since their holder may start them again.
    void ForgetEndedChannels();
    // True while the mixer channel still plays this channel's sound.
    bool OwnsMixer(int id, const Channel& c) const;
    static int MixVolume(int volume) { return std::clamp(volume, 0, 100) * MIX_MAX_VOLUME / 100; }

    static constexpr int kMixerChannels = 64;
    static constexpr int kKeptEndedChannels = 256;
    // The sweep runs when the table has doubled since the last, so a play costs the same on average
    // however many sounds played before.
    static constexpr size_t kFirstSweepAt = 2 * (kMixerChannels + kKeptEndedChannels);
    size_t sweepAt_ = kFirstSweepAt;
    bool open_ = false;
    SDL_AudioDeviceID output_ = 0;  // the device the mixer opened, 0 when it could not be told
    std::unordered_map<int, Mix_Chunk*> samples_;
    std::unordered_map<int, Channel> channels_;
    std::vector<int> owner_ = std::vector<int>(kMixerChannels, -1);
    int nextSample_ = 1;
    int nextChannel_ = 1;
};

int MixerSoundDevice::Init()
{
    if (open_) return 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return -1;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return -1;
    }
    Mix_AllocateChannels(kMixerChannels);
    std::fill(owner_.begin(), owner_.end(), -1);
    // The mixer does not say which device it opened; it is the one output this program plays on, and output
    // devices are numbered from 2.
    output_ = 0;
    for (SDL_AudioDeviceID id = 2; id < 2 + 32 && output_ == 0; ++id)
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) output_ = id;
    open_ = true;
    return 0;
}

void MixerSoundDevice::HoldTime(bool held)
{
    // A paused device calls no mixing at all: every sound stays where it is, playing or not.
    if (open_ && output_ != 0) SDL_PauseAudioDevice(output_, held ? 1 : 0);
}

void MixerSoundDevice::Free()
{
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [id, chunk] : samples_) {
        CountMemory(MemoryOwner::Sounds, -static_cast<int64_t>(chunk->alen), -1);
        Mix_FreeChunk(chunk);
    }
    samples_.clear();
    channels_.clear();
    sweepAt_ = kFirstSweepAt;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    output_ = 0;
    open_ = false;
}

int MixerSoundDevice::LoadSample(const void* data, int size)
{
    if (!open_ || !data || size <= 0) return -1;
    SDL_RWops* rw = SDL_RWFromConstMem(data, size);
    if (!rw) return -1;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
    if (!chunk) return -1;
    // The mixer converts into a buffer sized for the largest conversion (four times a mono sound's samples and
    // more); the sound keeps only what it plays.
    if (chunk->allocated && chunk->alen > 0) {
        if (auto* fitted = static_cast<Uint8*>(SDL_realloc(chunk->abuf, chunk->alen))) chunk->abuf = fitted;
    }
    int id = nextSample_++;
    samples_[id] = chunk;
    CountMemory(MemoryOwner::Sounds, chunk->alen, 1);
    return id;
}

void MixerSoundDevice::UnloadSample(int sample)
{
    auto it = samples_.find(sample);
    if (it == samples_.end()) return;
    for (auto& [id, c] : channels_) {
        if (c.sample != sample) continue;
        if (OwnsMixer(id, c)) Mix_HaltChannel(c.mix);
        c.state = State::Stopped;
        c.sample = -1;
    }
    CountMemory(MemoryOwner::Sounds, -static_cast<int64_t>(it->second->alen), -1);
    Mix_FreeChunk(it->second);
    samples_.erase(it);
}

MixerSoundDevice::Channel* MixerSoundDevice::Find(int channel)
{
    auto it = channels_.find(channel);
    return it == channels_.end() ? nullptr : &it->second;
}

bool MixerSoundDevice::OwnsMixer(int id, const Channel& c) const
{
    return c.mix >= 0 && c.mix < kMixerChannels && owner_[c.mix] == id && Mix_Playing(c.mix);
}

void MixerSoundDevice::ForgetEndedChannels()
{
    const int keepFrom = nextChannel_ - kKeptEndedChannels;
    for (auto it = channels_.begin(); it != channels_.end();) {
        const Channel& c = it->second;
        const bool ended = c.state == State::Playing && !OwnsMixer(it->first, c);
        it = ended && it->first < keepFrom ? channels_.erase(it) : std::next(it);
    }
    sweepAt_ = std::max(kFirstSweepAt, 2 * channels_.size());
}

int MixerSoundDevice::Play(int sample, bool loop, int group, bool start)
{
    if (!open_ || !samples_.count(sample)) return -1;
    if (channels_.size() >= sweepAt_) ForgetEndedChannels();
    int id = nextChannel_++;
    Channel& c = channels_[id];
    c.sample = sample;
    c.loop = loop;
    c.group = group;
    if (start && Start(id) < 0) {
        channels_.erase(id);
        return -1;
    }
    return id;
}

int MixerSoundDevice::SetLoop(int channel, bool loop)
{
    Channel* c = Find(channel);
    if (!c) return -1;
    c->loop = loop;  // a sound that already plays keeps its loop count until it starts again
    return 0;
}

int MixerSoundDevice::Start(int channel)
{
    Channel* c = Find(channel);
    if (!c) return -1;
    if (c->state == State::Paused && OwnsMixer(channel, *c)) {
        Mix_Resume(c->mix);
        c->state = State::Playing;
        return 0;
    }
    if (c->state == State::Playing && OwnsMixer(channel, *c)) return 0;
    auto chunk = samples_.find(c->sample);
    if (chunk == samples_.end()) return -1;
    // Sounds start only under the library's lock, so a free mixer channel found here stays free until it plays.
    int mix = -1;
    for (int i = 0; i < kMixerChannels; ++i) {
        if (!Mix_Playing(i)) {
            mix = i;
            break;
        }
    }
    if (mix < 0) return -1;
    Mix_Volume(mix, MixVolume(c->volume));
    if (Mix_PlayChannel(mix, chunk->second, c->loop ? -1 : 0) < 0) return -1;
    Mix_GroupChannel(mix, c->group);
    owner_[mix] = channel;
    c->mix = mix;
    c->state = State::Playing;
    return 0;
}

int MixerSoundDevice::Stop(int channel)
{
    Channel* c = Find(channel);
    if (!c) return -1;
    if (OwnsMixer(channel, *c)) {
        Mix_HaltChannel(c->mix);
        owner_[c->mix] = -1;
    }
    c->mix = -1;
    c->state = State::Stopped;
    return 0;
}

int MixerSoundDevice::Pause(int channel, bool pause)
{
    Channel* c = Find(channel);
    if (!c) return -1;
    if (!OwnsMixer(channel, *c)) return 0;
    if (pause) {
        Mix_Pause(c->mix);
        c->state = State::Paused;
    } else {
        Mix_Resume(c->mix);
        c->state = State::Playing;
    }
    return 0;
}

int MixerSoundDevice::SetVolume(int channel, int volume)
{
    Channel* c = Find(channel);
    if (!c) return -1;
    c->volume = std::clamp(volume, 0, 100);
    if (OwnsMixer(channel, *c)) Mix_Volume(c->mix, MixVolume(c->volume));
    return 0;
}

int MixerSoundDevice::GetVolume(int channel)
{
    Channel* c = Find(channel);
    return c ? c->volume : -1;
}

int MixerSoundDevice::Status(int channel)
{
    Channel* c = Find(channel);
    if (!c) return SQUALL_CHANNEL_STATUS_NONE;
    switch (c->state) {
    case State::Prepared: return SQUALL_CHANNEL_STATUS_PREPARED;
    case State::Stopped: return SQUALL_CHANNEL_STATUS_NONE;
    case State::Paused:
    case State::Playing:
        if (!OwnsMixer(channel, *c)) return SQUALL_CHANNEL_STATUS_NONE;
        return Mix_Paused(c->mix) ? SQUALL_CHANNEL_STATUS_PAUSE : SQUALL_CHANNEL_STATUS_PLAY;
    }
    return SQUALL_CHANNEL_STATUS_NONE;
}

MixerSoundDevice g_mixer;
SoundDevice* g_device = &g_mixer;
// The level loader's thread plays sounds (a dialog it opens) beside the main thread: every call goes through
// this lock, which the device's tables and its choice of a free mixer channel rely on.
std::mutex g_deviceMutex;

using Lock = std::lock_guard<std::mutex>;

}  // namespace

void SetSoundDevice(SoundDevice* device)
{
    Lock lock(g_deviceMutex);
    g_device = device ? device : &g_mixer;
}

SoundDevice* GetSoundDevice()
{
    Lock lock(g_deviceMutex);
    return g_device;
}

size_t MixerChannelRecordCount()
{
    Lock lock(g_deviceMutex);
    return g_mixer.RecordCount();
}

void HoldSoundTime(bool held)
{
    Lock lock(g_deviceMutex);
    g_mixer.HoldTime(held);
}

int SQUALL_Init(void*)
{
    Lock lock(g_deviceMutex);
    return g_device->Init();
}

void SQUALL_Free()
{
    Lock lock(g_deviceMutex);
    g_device->Free();
}

int SQUALL_Sample_LoadFromMemory(void* data, int size, int, void*)
{
    Lock lock(g_deviceMutex);
    return g_device->LoadSample(data, size);
}

void SQUALL_Sample_Unload(int sample)
{
    Lock lock(g_deviceMutex);
    g_device->UnloadSample(sample);
}

int SQUALL_Sample_Play(int sample, int loop, int group, int start)
{
    Lock lock(g_deviceMutex);
    return g_device->Play(sample, loop != 0, group, start != 0);
}

int SQUALL_Channel_SetLoop(int channel, int loop)
{
    Lock lock(g_deviceMutex);
    return g_device->SetLoop(channel, loop != 0);
}

int SQUALL_Channel_Start(int channel)
{
    Lock lock(g_deviceMutex);
    return g_device->Start(channel);
}

int SQUALL_Channel_Stop(int channel)
{
    Lock lock(g_deviceMutex);
    return g_device->Stop(channel);
}

int SQUALL_Channel_Pause(int channel, int pause)
{
    Lock lock(g_deviceMutex);
    return g_device->Pause(channel, pause != 0);
}

int SQUALL_Channel_SetVolume(int channel, int volume)
{
    Lock lock(g_deviceMutex);
    return g_device->SetVolume(channel, volume);
}

int SQUALL_Channel_GetVolume(int channel)
{
    Lock lock(g_deviceMutex);
    return g_device->GetVolume(channel);
}

int SQUALL_Channel_Status(int channel)
{
    Lock lock(g_deviceMutex);
    return g_device->Status(channel);
}
