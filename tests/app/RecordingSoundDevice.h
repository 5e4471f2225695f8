#pragma once
// A sound device that plays nothing and records what reaches each channel, put in place of the mixer for
// one test. Channel ids are never reused, as with the real device; a sound ends only when a test says so.
#include <map>
#include <string>
#include <vector>

#include "SoundLibrary.h"

class RecordingSoundDevice final : public SoundDevice {
public:
    struct Channel {
        int sample = -1;
        bool loop = false;
        int group = 0;
        int volume = 100;
        int status = SQUALL_CHANNEL_STATUS_PREPARED;
        int starts = 0;            // start calls that reached it, a play that starts at once included
        std::vector<int> volumes;  // every volume set, in order
    };

    RecordingSoundDevice();   // becomes the sound device
    ~RecordingSoundDevice();  // puts the mixer back

    bool failInit = false;
    int inits = 0;
    int frees = 0;

    const Channel* Find(int channel) const;
    // The channels opened on the sample, in order.
    std::vector<int> ChannelsOf(int sample) const;
    // A sound that reached its end (a looping one never does by itself).
    void Finish(int channel);
    // The bytes a sample was loaded from; null for an unknown sample.
    const std::string* SampleBytes(int sample) const;

    int Init() override;
    void Free() override;
    // Bytes starting with "RIFF" are a sound; anything else is refused.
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

private:
    Channel* Get(int channel);

    bool open_ = false;
    std::map<int, std::string> samples_;
    std::map<int, Channel> channels_;
    int nextSample_ = 1;
    int nextChannel_ = 1;
};
