#pragma once
// A playing cut-scene movie: layers of still pictures that wait for their enable times, fade in, run their
// timed actions (move, rotate, scale) and fade out at the end of their own lives; from the movie's running time
// on the whole movie fades out and stops, or starts again when it loops. Owned by whoever created it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine.h"
#include "MovieFormat.h"
#include "hgeSprite.h"
#include "hgeVector.h"

// Every fade and action moves its value as a point at 333 units per second per unit of speed. Single values
// are scaled into points first: alphas by 10 (snapping within 0.1), rotations and scales by 1000.
constexpr float kMovieAlphaScale = 10.0f;
constexpr float kMovieShapeScale = 1000.0f;
constexpr float kMovieFinalFadeSpeed = 2.0f;  // about 67 alpha per second
constexpr float kMovieStartAlpha = 255.0f;

struct MovieAction {
    enum class Kind { Move, Rotate, Scale, None };  // from "type", matched exactly; anything else does nothing

    bool started = false;
    bool done = false;
    float startTime = 0.0f;
    float timer = 0.0f;
    std::string type;
    Kind kind = Kind::None;
    float coeff = 0.0f;
    hgeVector targetPosition;
    float targetRotation = 0.0f;
    float targetScale = 0.0f;
};

struct MovieLayer {
    HTEXTURE texture = 0;  // the layer's own picture, with its sprite; none when the image was not read
    std::unique_ptr<hgeSprite> sprite;
    hgeVector createPosition;
    hgeVector position;  // screen units
    float rotation = 0.0f;
    float scale = 1.0f;
    float enableTime = 0.0f, enableTimer = 0.0f;
    float lifeTime = 0.0f, lifeTimer = 0.0f;
    bool fadingOut = false, enabled = false, hotSpot = false;
    float alpha = 0.0f;
    float maxAlpha = 0.0f, fadeIn = 0.0f, fadeOut = 0.0f;
    std::vector<MovieAction> actions;
};

class MoviePlayer {
public:
    static constexpr int kLoop = 1;

    // Builds the layers of the movie, their pictures read through the file-system module and decoded.
    explicit MoviePlayer(std::shared_ptr<const TVarnelMovie> movie);
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    // Adds the bits to the flags and returns them.
    int SetFlags(int bits);
    void Update(float seconds);
    // Draws the layers in order, the first at the bottom, moved by the offset and then by the own offset when
    // an offset is given; nothing while stopped.
    void Render(const hgeVector* offset);
    // Frees every layer's picture and empties the layer list.
    void Release();

    // The end report: the movie has faded out; a looping movie is stopped only in the update it restarts.
    bool IsStopped() const { return stopped_; }
    // Scene animation lists place the movie through it; it moves the layers only together with an offset.
    void SetOwnOffset(float x, float y) { ownOffset_ = hgeVector(x, y); }

    const std::vector<MovieLayer>& Layers() const { return layers_; }
    float MovieAlpha() const { return movieAlpha_; }
    float Time() const { return time_; }

private:
    void Restart();
    void RunActions(MovieLayer& layer, float seconds);

    std::shared_ptr<const TVarnelMovie> movie_;
    std::vector<MovieLayer> layers_;
    int flags_ = 0;
    bool stopped_ = false;
    float lifeTime_ = 0.0f;
    float time_ = 0.0f;
    float movieAlpha_ = kMovieStartAlpha;
    hgeVector ownOffset_;
};
