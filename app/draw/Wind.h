#pragma once
// Wind: a layer of small sprites that drift across the scene, fall or rise, turn and fade in, and come back at
// the other edge when they leave the picture. Kinds are declared in the wind declarations; CreateWind builds a
// live wind of a kind, owned by whoever asked for it.
#include <atomic>
#include <memory>
#include <string_view>
#include <vector>

#include "Engine.h"
#include "LightWindFormat.h"
#include "hgeSprite.h"
#include "hgeVector.h"

constexpr const char* kWindDeclarationsPath = "Data/Scripts/Wind/Declaration.xml";

constexpr float kWindDriftX = 0.05f;          // random sideways offset per frame, either way
constexpr float kWindStepSpeedMin = 5.0f;     // point speed of the per-frame step, drawn anew every frame
constexpr float kWindStepSpeedMax = 16.0f;
constexpr float kWindFadeInSpeed = 80.0f;     // alpha per second
constexpr float kWindWrapMargin = 20.0f;      // how far below the picture a falling particle goes
constexpr float kWindTurnTarget = 10.0f;      // radians; never reached, the angle stays within one turn
constexpr float kWindTurnSpeedMin = 0.1f;     // radians per second, drawn anew every frame
constexpr float kWindTurnSpeedMax = 1.0f;
// The most particles a kind makes of each of its pictures: a declaration asking for more is cut to it (with a
// line in the log), so that a broken number cannot exhaust the memory while a scene starts.
constexpr int kMaxWindDensity = 1000;

struct WindParticle {
    float x = 0.0f, y = 0.0f;  // world position of the sprite's hot spot
    hgeSprite* sprite = nullptr;
    float angle = 0.0f;  // radians, 0 to 2 pi
    bool turnPositive = false;
    float alpha = 0.0f;  // up to the kind's max_alpha
};

class Wind {
public:
    Wind() = default;
    ~Wind();
    Wind(const Wind&) = delete;
    Wind& operator=(const Wind&) = delete;

    // Once per frame; dt is not used, the steps take the engine's frame time.
    void UpdateWind(float dt);
    // Once per frame, every particle at its world position.
    void RenderWind();
    // Frees every sprite and its texture and empties the particles.
    void ClearWind();

    const std::vector<WindParticle>& Particles() const { return particles_; }
    size_t SpriteCount() const { return sprites_.size(); }
    const TWindStruct& Declaration() const { return declaration_; }

private:
    friend std::unique_ptr<Wind> CreateWind(std::string_view name);

    struct OwnedSprite {
        HTEXTURE texture = 0;
        std::unique_ptr<hgeSprite> sprite;
    };
    void AddSprite(const std::string& file);
    void PlaceParticles();

    std::vector<OwnedSprite> sprites_;
    std::vector<WindParticle> particles_;
    hgeVector gravity_;
    TWindStruct declaration_;
};

// Reads the declaration list and each wind file it names; a file that fails, or does not read completely, is
// left out. Kinds from an earlier load stay. False when the list cannot be read.
bool LoadWindDeclarations(const char* path);

// A wind of the declared kind, its pictures read through the file-system module; null for an unknown name.
std::unique_ptr<Wind> CreateWind(std::string_view name);

class WindDeclarations {
public:
    WindDeclarations() = delete;
    static bool LoadDefault();
    static const TWindStruct* Find(std::string_view name);
    static void Clear();  // tests
};

// The wind a scene draws, handed from the thread that builds it (the level loader) to the drawing thread.
// Replace publishes a finished wind atomically and destroys the previous one only once no drawing pass still
// holds it, so the drawing side never takes a lock and never sees a wind half built or already freed.
class WindSlot {
public:
    WindSlot() = default;
    ~WindSlot() { Replace(nullptr); }
    WindSlot(const WindSlot&) = delete;
    WindSlot& operator=(const WindSlot&) = delete;

    // Any thread, but never from inside a Use of the same slot: the new wind (or none) is drawn from now on,
    // the previous one is cleared and destroyed.
    void Replace(std::unique_ptr<Wind> wind);

    // The drawing side, around every update or drawing of the current wind.
    class Use {
    public:
        explicit Use(WindSlot& slot);
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;
        Wind* get() const { return wind_; }

    private:
        WindSlot& slot_;
        Wind* wind_;
    };

private:
    std::atomic<Wind*> wind_{nullptr};
    std::atomic<int> users_{0};
};
