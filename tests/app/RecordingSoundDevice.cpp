/*
 * Stands in for the mixer by keeping samples and channels in two maps, where a test can look up
 * what the sound code asked for. Init opens the device, LoadSample stores bytes under a new id,
 * and Play opens a channel on such an id. The calls on one channel then go through Get, which
 * gives null for an unknown channel and so leads to a failure value or to no effect. Time plays no
 * part: a status changes through a call alone.
 */
#include "RecordingSoundDevice.h"

#include <algorithm>

RecordingSoundDevice::RecordingSoundDevice()
{
    SetSoundDevice(this);
}

RecordingSoundDevice::~RecordingSoundDevice()
{
    SetSoundDevice(nullptr);
}

const RecordingSoundDevice::Channel* RecordingSoundDevice::Find(int channel) const
{
    auto it = channels_.find(channel);
    return it == channels_.end() ? nullptr : &it->second;
}

RecordingSoundDevice::Channel* RecordingSoundDevice::Get(int channel)
{
    auto it = channels_.find(channel);
    return open_ && it != channels_.end() ? &it->second : nullptr;
}

const std::string* RecordingSoundDevice::SampleBytes(int sample) const
{
    auto it = samples_.find(sample);
    return it == samples_.end() ? nullptr : &it->second;
}

std::vector<int> RecordingSoundDevice::ChannelsOf(int sample) const
{
    std::vector<int> ids;
    for (const auto& [id, c] : channels_)
        if (c.sample == sample) ids.push_back(id);
    return ids;
}

void RecordingSoundDevice::Finish(int channel)
{
    if (Channel* c = Get(channel); c && c->status == SQUALL_CHANNEL_STATUS_PLAY)
        c->status = SQUALL_CHANNEL_STATUS_NONE;
}

int RecordingSoundDevice::Init()
{
    ++inits;
    if (failInit) return -1;
    open_ = true;
    return 0;
}

void RecordingSoundDevice::Free()
{
    ++frees;
    open_ = false;
    // The maps are emptied but the id counters run on, so an id from before a Free cannot name
    // something new after the next Init.
    samples_.clear();
    channels_.clear();
}

int RecordingSoundDevice::LoadSample(const void* data, int size)
{
    // The size is checked before the cast below, which would turn a negative one into a huge
    // length.
    if (!open_ || !data || size < 4) return -1;
    std::string bytes(static_cast<const char*>(data), static_cast<size_t>(size));
    if (bytes.compare(0, 4, "RIFF") != 0) return -1;
    samples_[nextSample_] = std::move(bytes);
    return nextSample_++;
}

void RecordingSoundDevice::UnloadSample(int sample)
{
    samples_.erase(sample);
    // The channel records stay, with their starts and volumes, so a test can still inspect them
    // after the unload.
    for (auto& [id, c] : channels_)
        if (c.sample == sample) c.status = SQUALL_CHANNEL_STATUS_NONE;
}

int RecordingSoundDevice::Play(int sample, bool loop, int group, bool start)
{
    if (!open_ || !samples_.count(sample)) return -1;
    const int id = nextChannel_++;
    Channel& c = channels_[id];
    c.sample = sample;
    c.loop = loop;
    c.group = group;
    // Going through Start counts this play in starts; without it the channel stays PREPARED with
    // starts at 0.
    if (start) Start(id);
    return id;
}

int RecordingSoundDevice::SetLoop(int channel, bool loop)
{
    Channel* c = Get(channel);
    if (!c) return -1;
    c->loop = loop;
    return 0;
}

int RecordingSoundDevice::Start(int channel)
{
    Channel* c = Get(channel);
    if (!c) return -1;
    ++c->starts;
    c->status = SQUALL_CHANNEL_STATUS_PLAY;
    return 0;
}

int RecordingSoundDevice::Stop(int channel)
{
    Channel* c = Get(channel);
    if (!c) return -1;
    c->status = SQUALL_CHANNEL_STATUS_NONE;
    return 0;
}

int RecordingSoundDevice::Pause(int channel, bool pause)
{
    Channel* c = Get(channel);
    if (!c) return -1;
    // A prepared or ended channel keeps its status and the call still returns 0; resuming does not
    // add to starts.
    if (pause && c->status == SQUALL_CHANNEL_STATUS_PLAY) c->status = SQUALL_CHANNEL_STATUS_PAUSE;
    if (!pause && c->status == SQUALL_CHANNEL_STATUS_PAUSE) c->status = SQUALL_CHANNEL_STATUS_PLAY;
    return 0;
}

int RecordingSoundDevice::SetVolume(int channel, int volume)
{
    Channel* c = Get(channel);
    if (!c) return -1;
    // The clamped value is the one recorded: 150 goes into volumes as 100, and -5 as 0.
    c->volume = std::clamp(volume, 0, 100);
    c->volumes.push_back(c->volume);
    return 0;
}

int RecordingSoundDevice::GetVolume(int channel)
{
    Channel* c = Get(channel);
    return c ? c->volume : -1;
}

int RecordingSoundDevice::Status(int channel)
{
    Channel* c = Get(channel);
    return c ? c->status : SQUALL_CHANNEL_STATUS_NONE;
}
