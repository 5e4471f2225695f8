#pragma once
// Plays the declared animations of "data/Scripts/Animations/Animations.xml". Many instances of one
// declaration play at once, each at its own part, frame and time, while the part animations exist once in the
// declaration's resource set: every update or drawing of an instance copies its playback state into the
// shared part, steps or draws it, and copies the state back.
//
// Instances are reached by handle (-1 none), by key (owner, the owner's id, declaration), or as spawned
// self-running animations at a fixed place. One static object; every operation tolerates -1, unknown handles
// and keys, undeclared names and parts missing from a script by doing nothing.
#include <cstddef>
#include <optional>
#include <vector>

#include "AnimationDeclaration.h"

class FrameAnimation;

using AnimationHandle = int;
inline constexpr AnimationHandle kNoAnimation = -1;

struct AnimationKey {
    const void* owner = nullptr;  // who made the state
    int id = 0;                   // chosen by the owner
    AnimationDeclaration* declaration = nullptr;

    bool operator==(const AnimationKey&) const = default;
    // By owner, then id, then declaration.
    bool operator<(const AnimationKey& other) const;
};

// One instance's playback, swapped into the shared part animation around each use.
struct AnimationState {
    const void* owner = nullptr;
    int part = 0;
    int frame = 0;
    float sinceLastFrame = -1.0f;  // -1: just started
    AnimationDeclaration* declaration = nullptr;
    bool playing = false;
    float rotation = 0, x = 0, y = 0;  // spawned animations only
    bool forward = true;
    float delayCountdown = 0;
};

// What was drawn while a physics simulation ran; the physics level records it for its replays.
struct AnimationRenderRecord {
    AnimationDeclaration* declaration = nullptr;
    float x = 0, y = 0, rotation = 0;
    int frame = 0;
    int part = 0;
    bool playing = false;
    float hotX = 0, hotY = 0;
    float rectX = 0, rectWidth = 0, rectY = 0, rectHeight = 0;
};

// Shares of a frame (0 to 1) cut off each side when it is drawn.
struct FrameCrop {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;

    bool operator==(const FrameCrop&) const = default;
};

class AnimationManager {
public:
    static constexpr const char* kDeclarationList = "data/Scripts/Animations/Animations.xml";
    // The id of the first spawned animation.
    static constexpr int kFirstSpawnId = 1000;
    // How long a delayed start holds the first frame.
    static constexpr float kDelayedStartSeconds = 1.0f;

    // --- Declarations ---
    // Start-up: the declarations of kDeclarationList.
    static void Load();
    // Replaces the declarations by those of the list file (read through the file-system module); the first
    // entry of a name whose file loads is declared, a later entry of that name is passed over unread.
    // Everything played from the previous declarations is released with them.
    static void LoadAnimations(const char* path);
    // Opens the declaration's resource set on first use; null for no name or an undeclared one.
    static AnimationDeclaration* GetDeclaration(const char* name);
    // Does not open the set: null until the declaration has been used.
    static FrameAnimation* GetDeclarationPart(const char* name, int index);
    // Restarts the shared parts, for one-shot effects drawn straight from them; nothing while playing.
    static void PlayDeclaration(const char* name);
    static bool IsDeclarationPlaying(const char* name);
    // Shut-down: every declaration with its resource set, and every instance made from them.
    static void ReleaseAll();

    // --- Handles ---
    // -1 for no name or an undeclared one (no handle number is used up then).
    static AnimationHandle CreateAnimation(const char* name);
    // False for -1 or an unknown handle. A delayed start holds the first frame for kDelayedStartSeconds.
    static bool StartAnimation(AnimationHandle handle, bool play, bool restart, bool delayStart);
    // True when the instance was stepped; read SequenceFinished right after.
    static bool UpdateAnimation(AnimationHandle handle, float seconds);
    // Screen position. No scale: the view's zoom. An alpha (0 to 255) draws the part white at that alpha.
    static void RenderAnimation(AnimationHandle handle, float x, float y, float rotation,
                                std::optional<float> scale = std::nullopt, std::optional<int> alpha = std::nullopt);
    // The same with the shares of the frame (0 to 1) cut off its four sides; the part kept is drawn where it
    // stands in the whole frame.
    static void RenderAnimationCropped(AnimationHandle handle, float x, float y, float rotation, float scale, int alpha,
                                       const FrameCrop& crop);
    static void RewindAnimation(AnimationHandle handle);
    // Changes the shared parts, so every instance of the declaration.
    static void SetAnimationLoop(AnimationHandle handle, bool loop);
    static FrameAnimation* GetCurrentPart(AnimationHandle handle, AnimationDeclaration** declaration = nullptr);
    // False for -1, true otherwise; the caller's variable keeps its value.
    static bool DeleteAnimation(AnimationHandle* handle);
    // The key of a handle's instance; false for -1 or an unknown handle.
    static bool GetHandleKey(AnimationHandle handle, AnimationKey* key);

    // --- Keys ---
    static bool MakeKey(AnimationDeclaration* declaration, const void* owner, int id, AnimationKey* key);
    // The key's state, made (not playing) on first use; null without declaration or owner, or when the first
    // part is missing.
    static AnimationState* GetOrCreateState(const AnimationKey& key);
    static bool PlayByKey(const AnimationKey& key, bool play, bool restart);
    static bool UpdateByKey(const AnimationKey& key, float seconds);
    static void RenderByKey(const AnimationKey& key, float x, float y, float rotation, std::optional<float> scale,
                            std::optional<int> alpha);
    // As RenderByKey at the view's zoom, the current frame cut to width x height texture pixels from its corner
    // and drawn that size: a strip drawn as long as it has to be (a belt). Nothing for an empty size.
    static void RenderCutByKey(const AnimationKey& key, float x, float y, float rotation, float width, float height);
    static FrameAnimation* GetPartByKey(const AnimationKey& key, int index);
    static FrameAnimation* GetCurrentPartByKey(const AnimationKey& key);
    static void EraseState(const AnimationKey& key);
    static const AnimationState* FindState(const AnimationKey& key);

    // --- Spawned animations ---
    // The key is (owner, the next spawn id, declaration) and is filled whenever the name is declared. Not
    // playing until RestartSpawned. False when nothing was spawned.
    static bool SpawnAnimation(AnimationKey* key, const char* name, float x, float y, float rotation,
                               const void* owner);
    static bool RestartSpawned(const AnimationKey& key);
    // Every frame: steps each spawned animation, then removes those that ended.
    static void UpdateSpawned(float seconds);
    // From the draw queue's flush.
    static void RenderSpawned();
    // Removes every spawned animation whose part stopped at its own last update.
    static void PurgeFinishedSpawned();
    static void RemoveSpawned(const AnimationKey& key);
    static void ClearSpawned();
    static bool IsSpawned(const AnimationKey& key);
    static size_t SpawnedCount();
    static size_t StateCount();

    // --- Other ---
    static void ClearRenderQueue();
    static const std::vector<AnimationRenderRecord>& GetRenderQueue();
    // What a replay needs of the part of the declaration drawn at (x, y): its frame, hot spot and frame rectangle.
    static AnimationRenderRecord MakeRenderRecord(AnimationDeclaration* declaration, FrameAnimation* part,
                                                  int partIndex, float x, float y, float rotation);
    // Steps the declaration's current part, going on to the next part, or back to the first when the first
    // part loops; sets SequenceFinished.
    static void UpdateParts(float seconds, AnimationDeclaration* declaration);
    // Whether the latest UpdateParts reached the end of the sequence (or found its part stopped).
    static bool SequenceFinished();

    // Everything released and the counters back at their start (tests).
    static void Reset();
};
