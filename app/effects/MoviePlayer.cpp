/*
 * Plays a movie made of picture layers, each with its own delay, lifetime, fades and timed
 * actions. The constructor copies the description into layers, loads their pictures and calls
 * Restart to set the starting values. Update advances the movie clock and each layer through
 * waiting, showing and fading out, and runs actions only while a layer is showing. Render draws
 * the result, limited by a movie-wide alpha that sinks to 0 after the movie's lifetime. The player
 * owns the sprites and textures until Release.
 */
#include "MoviePlayer.h"

#include <algorithm>

#include "EngineGlobal.h"
#include "ImageTools.h"
#include "Motion.h"
#include "SpriteDrawing.h"
#include "VfsInterface.h"

namespace {

// Moves a single value as the point (value x k, 0); exactly on the target once it arrives.
bool MoveScaled(float* value, float target, float speed, float k)
{
    // The speed applies to the scaled value, so a larger k makes the change slower. With k at 100,
    // going from 1 to 2 is a path from 100 to 200, and the value changes at a hundredth of the
    // speed.
    hgeVector point(*value * k, 0.0f);
    const hgeVector goal(target * k, 0.0f);
    if (!MovePointToward(&point, &goal, speed)) {
        *value = target;
        return false;
    }
    *value = point.x / k;
    return true;
}

MovieAction::Kind KindOf(const std::string& type)
{
    if (type == "move") return MovieAction::Kind::Move;
    if (type == "rotate") return MovieAction::Kind::Rotate;
    if (type == "scale") return MovieAction::Kind::Scale;
    // An unknown type is kept as an action that changes nothing, so the rest of the layer still
    // plays.
    return MovieAction::Kind::None;
}

void LoadPicture(const std::string& file, MovieLayer* layer)
{
    if (!g_Vfs || !g_Vfs->LoadFile) return;
    DWORD size = 0;
    void* bytes = g_Vfs->LoadFile(file.c_str(), &size);
    if (!bytes) return;
    ImageInfo info;
    layer->texture = CreateTextureFromMemory(bytes, static_cast<int>(size), &info);
    if (g_Vfs->FreeFile) g_Vfs->FreeFile(&bytes);
    // A layer whose picture fails keeps a null sprite; its timers still run, but Render skips it.
    if (!layer->texture) return;
    layer->sprite = std::make_unique<hgeSprite>(layer->texture, 0.0f, 0.0f, static_cast<float>(info.Width),
                                                static_cast<float>(info.Height));
}

}  // namespace

MoviePlayer::MoviePlayer(std::shared_ptr<const TVarnelMovie> movie) : movie_(std::move(movie))
{
    if (!movie_) return;
    lifeTime_ = movie_->life_time;
    layers_.reserve(movie_->Layers.size());
    for (const TLayerMovie& desc : movie_->Layers) {
        MovieLayer& layer = layers_.emplace_back();
        layer.createPosition = desc.create_position;
        layer.enableTime = desc.enable_time;
        layer.lifeTime = desc.life_time;
        layer.maxAlpha = desc.max_alpha;
        layer.fadeIn = desc.alpha_enable_coeff;
        layer.fadeOut = desc.alpha_disable_coeff;
        layer.hotSpot = desc.hot_spot;
        for (const TAffineBehavior& b : desc.affine_behavior) {
            MovieAction& action = layer.actions.emplace_back();
            action.startTime = b.on_time;
            action.type = b.type;
            action.kind = KindOf(b.type);
            action.coeff = b.coeff;
            action.targetPosition = b.move_position;
            action.targetRotation = b.rotation;
            action.targetScale = b.scale;
        }
        LoadPicture(desc.resource, &layer);
    }
    Restart();
}

MoviePlayer::~MoviePlayer()
{
    Release();
}

int MoviePlayer::SetFlags(int bits)
{
    // Bits are only added, so passing 0 just reads the current flags.
    flags_ |= bits;
    return flags_;
}

void MoviePlayer::Restart()
{
    movieAlpha_ = kMovieStartAlpha;
    time_ = 0.0f;
    for (MovieLayer& layer : layers_) {
        layer.enableTimer = layer.lifeTimer = layer.alpha = 0.0f;
        layer.fadingOut = layer.enabled = false;
        // Actions change position, rotation and scale in place, so all three must go back to their
        // starting values along with the timers, or a repeat would begin where the last run ended.
        layer.position = layer.createPosition;
        layer.rotation = 0.0f;
        layer.scale = 1.0f;
        for (MovieAction& action : layer.actions) {
            action.started = action.done = false;
            action.timer = 0.0f;
        }
    }
}

void MoviePlayer::RunActions(MovieLayer& layer, float seconds)
{
    for (MovieAction& action : layer.actions) {
        if (action.done) continue;
        if (!action.started) {
            // This timer starts when the layer is enabled, not with the movie: an enable time of 2
            // and a start time of 1 begin the action about 3 seconds in. Started actions run side
            // by side, so two moves with overlapping times both pull at the position.
            action.timer += seconds;
            if (action.timer < action.startTime) continue;
            action.started = true;
        }
        switch (action.kind) {
        case MovieAction::Kind::Move:
            action.done = !MovePointToward(&layer.position, &action.targetPosition, action.coeff);
            break;
        case MovieAction::Kind::Rotate:
            action.done = !MoveScaled(&layer.rotation, action.targetRotation, action.coeff, kMovieShapeScale);
            break;
        case MovieAction::Kind::Scale:
            action.done = !MoveScaled(&layer.scale, action.targetScale, action.coeff, kMovieShapeScale);
            break;
        case MovieAction::Kind::None: break;
        }
    }
}

void MoviePlayer::Update(float seconds)
{
    const bool loops = (flags_ & kLoop) != 0;
    if (stopped_ && !loops) return;
    // Restart leaves this flag set, so a looping movie clears it here on the update after it
    // ended.
    stopped_ = false;
    time_ += seconds;
    // The final fade begins once the lifetime has passed, and the movie counts as stopped when the
    // fade reaches 0. Layers keep moving meanwhile.
    if (time_ >= lifeTime_ && !MoveScaled(&movieAlpha_, 0.0f, kMovieFinalFadeSpeed, kMovieAlphaScale))
        stopped_ = true;
    for (MovieLayer& layer : layers_) {
        // A layer that is fading out gets no more actions, so it stays where it was while it
        // disappears.
        if (layer.fadingOut) {
            MoveScaled(&layer.alpha, 0.0f, layer.fadeOut, kMovieAlphaScale);
            continue;
        }
        if (!layer.enabled) {
            layer.enableTimer += seconds;
            if (layer.enableTimer >= layer.enableTime) layer.enabled = true;
            if (!layer.enabled) continue;
        }
        MoveScaled(&layer.alpha, layer.maxAlpha, layer.fadeIn, kMovieAlphaScale);
        layer.lifeTimer += seconds;
        // The lifetime counts from enabling and includes the fade-in. With an enable time of 1 and
        // a lifetime of 3, the layer starts to fade out about 4 seconds in.
        if (layer.lifeTimer >= layer.lifeTime) {
            layer.fadingOut = true;
            continue;
        }
        RunActions(layer, seconds);
    }
    if (stopped_ && loops) Restart();
}

void MoviePlayer::Render(const hgeVector* offset)
{
    if (stopped_) return;
    for (MovieLayer& layer : layers_) {
        hgeSprite* sprite = layer.sprite.get();
        if (!sprite) continue;
        hgeVector at = layer.position;
        if (offset) at += *offset + ownOffset_;
        // With the hot spot in the middle, the layer turns and scales about its centre, and its
        // position means that centre; otherwise both refer to the top left corner.
        if (layer.hotSpot)
            sprite->SetHotSpot(sprite->GetWidth() / 2.0f, sprite->GetHeight() / 2.0f);
        else
            sprite->SetHotSpot(0.0f, 0.0f);
        // The lower alpha wins: a movie at 100 and a layer at 180 draw at 100. The final fade thus
        // dims bright layers first and leaves fainter ones alone until it drops below them.
        const int alpha = static_cast<int>(std::clamp(std::min(movieAlpha_, layer.alpha), 0.0f, 255.0f));
        const DWORD colour = static_cast<DWORD>(alpha) << 24 | 0x00FFFFFFu;
        DrawSprite(sprite, at.x, at.y, layer.rotation, layer.scale, layer.scale, colour);
    }
}

void MoviePlayer::Release()
{
    for (MovieLayer& layer : layers_) {
        // The sprite goes before the texture it draws from. Emptying the list at the end means the
        // destructor finds nothing left after an explicit Release.
        layer.sprite.reset();
        if (layer.texture && g_Hge) g_Hge->Texture_Free(layer.texture);
        layer.texture = 0;
    }
    layers_.clear();
}
