#pragma once
// Sound by name. Every sound of the sound settings file is loaded into a sample and given one paused, silent
// channel of its own, which carries the background music and the volume fades; every other play of a sound
// starts a fresh channel, so plays of one sound overlap. Volumes are the player's settings, 0 to 100. Until
// Init has succeeded every lookup gives -1 and every call does nothing. The level loader's thread plays the
// sounds of the dialogs it opens: calls from it and from the main thread take turns.
#include <cstddef>
#include <cstdint>

using SoundId = int32_t;  // the sound library's sample id; -1 none

constexpr const char* kSoundSettingsPath = "Data/Scripts/Sounds/SettingsSounds.xml";
constexpr const char* kBackgroundMusicName = "DefaultBackMusic";

// The state kept for each sound.
struct SoundChannelInfo {
    int32_t channel = -1;       // the sound's own channel
    bool loop = false;          // as given to the last Play of the sound
    float fadeSpeed = -1;       // volume units per second; -1: the sound never fades
    float targetVolume = -1;    // 0 to 100 while a fade runs, else -1
    float currentVolume = -1;   // 0 to 100 while a fade runs, else -1
};

class SoundManager {
public:
    // Starts the sound library and loads the sound settings; does nothing once that has succeeded. After a
    // failure (no audio device, no settings file) a later call tries again.
    static void Init();
    // Forgets every sound and frees the sound library; Init may start it again.
    static void Shutdown();

    // -1 for a null or unknown name (names compare exactly).
    static SoundId GetSoundId(const char* name);
    static SoundId GetBackgroundMusicId();

    // Sets the volume of the sound's own channel, or fades it there when the sound has a fade speed and
    // immediate is false. Volumes outside 0 to 100 and unknown ids are ignored.
    static void SetVolume(SoundId id, int volume, bool immediate);
    // The background music plays on its own channel (not restarted while it loops); any other sound plays on
    // a new channel. Returns that channel, which callers may stop and start themselves; -1 for an unknown id.
    static int Play(SoundId id, bool loop, int volume);
    // Applies the volume to every channel an effect play has started, ended ones included.
    // Ids the sound library has forgotten (long-ended plays) leave that set as later effects play.
    static void SetEffectsVolume(int volume);
    // How many effect channels the manager follows.
    static size_t EffectChannelCount();
    // Advances the fades by the engine's frame time; dt is not used.
    static void Update(float dt);
};
