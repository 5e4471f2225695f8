#include "SoundManager.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include <tinyxml.h>

#include "EngineGlobal.h"
#include "Motion.h"
#include "SoundLibrary.h"
#include "VfsInterface.h"
#include "XmlDocument.h"

namespace {

constexpr size_t kFirstEffectSweepAt = 512;

struct SoundTables {
    std::map<std::string, SoundId, std::less<>> ids;
    std::map<SoundId, SoundChannelInfo> channels;
    // Channels of effect plays. Ended ones stay: a gadget may start its channel again, and it must keep
    // following the effects volume; the sound library ignores ids whose sound is gone. Ids the sound
    // library has forgotten are swept out whenever the set has doubled since the last sweep.
    std::set<int32_t> effectChannels;
    size_t sweepAt = kFirstEffectSweepAt;
    bool initialised = false;
};

SoundTables g_sounds;
int32_t g_effectGroup = 0;  // each effect play gets a sound-library group of its own
// The level loader's thread plays the sounds of the dialogs it opens while the main thread may change the
// music (a focus change): every public call holds this lock over the tables above.
std::mutex g_soundsMutex;
using Lock = std::lock_guard<std::mutex>;

// The player's 0 to 100 onto the sound library's scale: any audible setting plays at 50 to 100, 0 is silence.
int SoundLibraryVolume(int volume)
{
    volume = std::clamp(volume, 0, 100);
    return volume == 0 ? 0 : volume / 2 + 50;
}

// The inverse, for the start of a fade: a channel at 50 or below counts as silent.
float VolumeFromSoundLibrary(int volume)
{
    return volume <= 50 ? 0.0f : static_cast<float>(2 * volume - 100);
}

const char* ChildText(const TiXmlElement* parent, const char* name)
{
    const TiXmlElement* child = parent->FirstChildElement(name);
    const char* text = child ? child->GetText() : nullptr;
    return text && *text ? text : nullptr;
}

// The sound file's sample with its own channel opened paused and silent; false when either fails.
bool LoadSound(const char* name, const char* file, SoundId* sample, int32_t* channel)
{
    DWORD size = 0;
    void* bytes = g_Vfs->LoadFile(file, &size);
    if (!bytes) {
        if (g_Hge) g_Hge->System_Log("Sound \"%s\": %s cannot be read", name, file);
        return false;
    }
    *sample = SQUALL_Sample_LoadFromMemory(bytes, static_cast<int>(size), 1, nullptr);
    g_Vfs->FreeFile(&bytes);
    if (*sample < 0) {
        if (g_Hge) g_Hge->System_Log("Sound \"%s\": %s is no sound the game can play", name, file);
        return false;
    }
    *channel = SQUALL_Sample_Play(*sample, 0, 0, 0);
    if (*channel < 0) {
        SQUALL_Sample_Unload(*sample);
        return false;
    }
    SQUALL_Channel_SetVolume(*channel, 0);
    return true;
}

bool LoadSettings()
{
    g_sounds.ids.clear();
    g_sounds.channels.clear();
    if (!g_Vfs || !g_Vfs->LoadFile || !g_Vfs->FreeFile) return false;
    TiXmlDocument document;
    if (!LoadXmlFromVfs(kSoundSettingsPath, &document)) return false;
    const TiXmlElement* settings = document.FirstChildElement("Settings");
    if (!settings) return false;
    for (const TiXmlElement* item = settings->FirstChildElement("Item"); item;
         item = item->NextSiblingElement("Item")) {
        const char* name = ChildText(item, "Name");
        const char* file = ChildText(item, "Value");
        if (!name || !file) continue;
        SoundChannelInfo info;
        SoundId sample = -1;
        if (!LoadSound(name, file, &sample, &info.channel)) continue;
        if (const char* speed = ChildText(item, "Interpolation")) info.fadeSpeed = static_cast<float>(std::atof(speed));
        g_sounds.ids[name] = sample;
        g_sounds.channels[sample] = info;
    }
    return true;
}

void ForgetEndedEffectChannels()
{
    std::set<int32_t>& channels = g_sounds.effectChannels;
    for (auto it = channels.begin(); it != channels.end();)
        it = SQUALL_Channel_GetVolume(*it) < 0 ? channels.erase(it) : std::next(it);
    g_sounds.sweepAt = std::max(kFirstEffectSweepAt, 2 * channels.size());
}

SoundChannelInfo* FindSound(SoundId id)
{
    auto it = g_sounds.channels.find(id);
    return it == g_sounds.channels.end() ? nullptr : &it->second;
}

// A speed of 0 would hold the volume where it is for ever, so only a positive speed fades.
bool Fades(const SoundChannelInfo& info)
{
    return info.fadeSpeed > 0;
}

// The bodies of GetSoundId, SetVolume and SetEffectsVolume, for callers that already hold the lock.
SoundId FindSoundId(const char* name)
{
    if (!name) return -1;
    auto it = g_sounds.ids.find(std::string_view(name));
    return it == g_sounds.ids.end() ? -1 : it->second;
}

void SetSoundVolume(SoundId id, int volume, bool immediate)
{
    if (volume < 0 || volume > 100) return;
    SoundChannelInfo* info = FindSound(id);
    if (!info) return;
    if (Fades(*info) && !immediate) {
        // A fade starts from what the channel plays now, also when another fade was running.
        info->targetVolume = static_cast<float>(volume);
        info->currentVolume = VolumeFromSoundLibrary(SQUALL_Channel_GetVolume(info->channel));
        return;
    }
    // A running fade would take the volume back on the next update.
    info->targetVolume = info->currentVolume = -1;
    SQUALL_Channel_SetVolume(info->channel, SoundLibraryVolume(volume));
}

void SetEffectChannelsVolume(int volume)
{
    const SoundChannelInfo* music = FindSound(FindSoundId(kBackgroundMusicName));
    const int mapped = SoundLibraryVolume(volume);
    for (int32_t channel : g_sounds.effectChannels) {
        if (music && channel == music->channel) continue;
        SQUALL_Channel_SetVolume(channel, mapped);
    }
}

}  // namespace

void SoundManager::Init()
{
    Lock lock(g_soundsMutex);
    if (g_sounds.initialised) return;
    if (SQUALL_Init(nullptr) < 0) return;
    try {
        if (!LoadSettings()) {
            SQUALL_Free();
            return;
        }
    } catch (const std::exception&) {
        g_sounds.ids.clear();
        g_sounds.channels.clear();
        SQUALL_Free();
        return;
    }
    g_sounds.initialised = true;
}

void SoundManager::Shutdown()
{
    Lock lock(g_soundsMutex);
    g_sounds.ids.clear();
    g_sounds.channels.clear();
    g_sounds.effectChannels.clear();
    g_sounds.sweepAt = kFirstEffectSweepAt;
    g_sounds.initialised = false;
    g_effectGroup = 0;
    SQUALL_Free();
}

SoundId SoundManager::GetSoundId(const char* name)
{
    Lock lock(g_soundsMutex);
    return FindSoundId(name);
}

SoundId SoundManager::GetBackgroundMusicId()
{
    return GetSoundId(kBackgroundMusicName);
}

void SoundManager::SetVolume(SoundId id, int volume, bool immediate)
{
    Lock lock(g_soundsMutex);
    SetSoundVolume(id, volume, immediate);
}

int SoundManager::Play(SoundId id, bool loop, int volume)
{
    Lock lock(g_soundsMutex);
    SoundChannelInfo* info = FindSound(id);
    if (!info) return -1;
    SQUALL_Channel_SetLoop(info->channel, loop);
    SetSoundVolume(id, volume, false);
    if (id == FindSoundId(kBackgroundMusicName)) {
        // Music that loops already goes on where it is.
        if (!info->loop) SQUALL_Channel_Start(info->channel);
        info->loop = loop;
        return info->channel;
    }
    const int channel = SQUALL_Sample_Play(id, loop, g_effectGroup++, 1);
    info->loop = loop;
    if (channel < 0) return -1;
    if (g_sounds.effectChannels.size() >= g_sounds.sweepAt) ForgetEndedEffectChannels();
    g_sounds.effectChannels.insert(channel);
    SetEffectChannelsVolume(volume);
    return channel;
}

void SoundManager::SetEffectsVolume(int volume)
{
    Lock lock(g_soundsMutex);
    SetEffectChannelsVolume(volume);
}

size_t SoundManager::EffectChannelCount()
{
    Lock lock(g_soundsMutex);
    return g_sounds.effectChannels.size();
}

void SoundManager::Update(float)
{
    Lock lock(g_soundsMutex);
    for (auto& [id, info] : g_sounds.channels) {
        if (info.targetVolume < 0 || !Fades(info)) continue;
        const bool moving = MoveToward(&info.currentVolume, &info.targetVolume, info.fadeSpeed);
        SQUALL_Channel_SetVolume(info.channel, SoundLibraryVolume(static_cast<int>(info.currentVolume)));
        if (!moving) info.targetVolume = info.currentVolume = -1;
    }
}
