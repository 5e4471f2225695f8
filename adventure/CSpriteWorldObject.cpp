/*
 * Draws a description's sprite, or a turning animation in its place, and hands drawing over to the
 * found or pulse effect while one runs. The effect mode steers both Update and Render: a finished
 * pulse returns the object to normal, while a finished found effect queues it for removal from the
 * world. Render works out the drawn position, which GetPosition reports, so between a SetPosition
 * and the next draw the two can differ from the scaled or window-relative place.
 */
#include "CSpriteWorldObject.h"

#include "CXDialog.h"
#include "CloseUpWindow.h"
#include "EntranceMarkers.h"
#include "HiddenObjectWorld.h"
#include "ImageTools.h"
#include "ParticleSystem.h"
#include "SpriteDrawing.h"
#include "SpriteEffect.h"
#include "ViewTransform.h"
#include "hgeSprite.h"

namespace {

// The window drawn now when the object belongs to it; null otherwise.
CXDialog* OpenWindowOf(const CWorldObject& object)
{
    CXDialog* window = HiddenObjectWorld::Instance().DrawnCloseUpWindow();
    // Number 0 is the main scene, so such an object is never matched to a window.
    if (!window || object.subSubLocation == 0) return nullptr;
    return GetSubSubLocationNumber(window) == object.subSubLocation ? window : nullptr;
}

DWORD ColourOfAlpha(float alpha)
{
    // Clamped before the cast: a negative float has no defined unsigned value, and one above 255
    // would spill out of the top byte. Alpha 128 gives 0x80FFFFFF, white at about half opacity.
    const float clamped = alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha);
    return (static_cast<DWORD>(clamped) << 24) | 0xFFFFFF;
}

}  // namespace

CSpriteWorldObject::~CSpriteWorldObject()
{
    // Only the two animations are freed here: the sprite belongs to the description, and
    // activeAnimation merely repeats one of these handles.
    AnimationManager::DeleteAnimation(&faceUpAnimation);
    AnimationManager::DeleteAnimation(&faceDownAnimation);
}

bool CSpriteWorldObject::InitByName(const char*)
{
    return false;
}

bool CSpriteWorldObject::InitFromDescription(THidingObjectDesc* desc)
{
    if (!desc) return false;
    description = desc;
    sprite = desc->sprite_object;
    // A description without a sprite fails the initialisation before any animation is created.
    if (!sprite) return false;
    drawnX = x;
    drawnY = y;
    faceUpAnimation = AnimationManager::CreateAnimation(desc->to_image_anim.c_str());
    faceDownAnimation = AnimationManager::CreateAnimation(desc->to_shirt_anim.c_str());
    AnimationManager::StartAnimation(faceUpAnimation, true, false, false);
    AnimationManager::StartAnimation(faceDownAnimation, true, false, false);
    return true;
}

// Does nothing by design of the destructors: the animations go in this class's, the particle and
// effects in the base's. Calling Release alone therefore keeps them.
void CSpriteWorldObject::Release()
{
}

void CSpriteWorldObject::SetPosition(float px, float py)
{
    CWorldObject::SetPosition(px, py);
    drawnX = px;
    drawnY = py;
}

hgeVector CSpriteWorldObject::GetPosition() const
{
    return hgeVector(drawnX, drawnY);
}

void CSpriteWorldObject::Update(float dt)
{
    if (effectMode == kFoundEffect) {
        if (foundEffect) foundEffect->Update(dt);
        // RemoveObject only queues the object, so it is still alive when this call returns; the
        // world deletes it after its update walks.
        if (!foundEffect || foundEffect->IsFinished()) HiddenObjectWorld::Instance().RemoveObject(this);
        return;
    }
    if (effectMode == kPulseEffect) {
        if (pulseEffect) pulseEffect->Update(dt);
        // A pulse ends by falling back to normal drawing; the markers and animations below stand
        // still until then.
        if (!pulseEffect || pulseEffect->IsFinished()) effectMode = kNoEffect;
        return;
    }
    if (ParticleSystem* marker = FindEntranceMarker(this)) marker->Update(dt);
    // A changed wish starts the matching animation from its beginning, even when the opposite one
    // is still running.
    if (faceUpWanted != faceUpNow) {
        faceUpNow = faceUpWanted;
        activeAnimation = faceUpWanted ? faceUpAnimation : faceDownAnimation;
        AnimationManager::RewindAnimation(activeAnimation);
        AnimationManager::StartAnimation(activeAnimation, true, false, false);
    } else if (activeAnimation != kNoAnimation) {
        AnimationManager::UpdateAnimation(activeAnimation, dt);
        // Only the face-up turn gives way to the plain sprite at its end. After a face-down turn
        // the animation stays active, which keeps the sprite from being drawn until the object is
        // turned back.
        if (AnimationManager::SequenceFinished() && faceUpNow) activeAnimation = kNoAnimation;
    }
}

void CSpriteWorldObject::Render()
{
    CXDialog* window = OpenWindowOf(*this);
    drawnX = x * scale;
    drawnY = y * scale;
    if (window) {
        // Scales about the middle of the window. With scale 0.5, a width of 400 and x at 100, the
        // offset is 50 + 0.5 * 400 * 0.5 = 150: the object was 100 left of the middle at 200 and
        // is now 50 left of it.
        drawnX = window->GetX() + x * scale + (1.0f - scale) * window->GetWidth() * 0.5f;
        drawnY = window->GetY() + y * scale + (1.0f - scale) * window->GetHeight() * 0.5f;
    }
    // Refreshed at each draw, since the object may have switched to window coordinates after the
    // effect was made.
    if (foundEffect) foundEffect->worldCoordinates = worldCoordinates;

    if (effectMode == kNoEffect) {
        // An object without a silhouette keeps its own sprite while it is highlighted.
        hgeSprite* drawn =
            silhouetteRequest && description && description->silhouette_object ? description->silhouette_object : sprite;
        if (drawn && description && activeAnimation == kNoAnimation) {
            if (window) {
                scale = window->GetScale();
                worldCoordinates = false;
            }
            drawn->SetBlendMode(BLEND_DEFAULT);
            if (window)
                DrawSprite(drawn, drawnX, drawnY, rotation, scale, scale, ColourOfAlpha(alpha));
            else
                DrawSpriteAtWorld(drawn, drawnX, drawnY, rotation, scale, scale, ColourOfAlpha(alpha));
            // The found and pulse effects draw the same sprite additively.
            drawn->SetBlendMode(BLEND_COLORMUL | BLEND_ALPHAADD | BLEND_NOZWRITE);
        }
        if (ParticleSystem* marker = FindEntranceMarker(this)) {
            // The marker keeps its position in world units but is drawn in screen units, so it is
            // moved to the screen place for the draw and then put back. Without the move back, the
            // next draw would convert an already converted position.
            hgeVector at;
            marker->GetPosition(&at.x, &at.y);
            hgeVector screen;
            ViewTransform::WorldToScreen(&screen, &at);
            marker->MoveTo(screen.x, screen.y, true);
            marker->Render();
            marker->MoveTo(at.x, at.y, true);
        }
        if (activeAnimation != kNoAnimation) {
            const hgeVector at(drawnX, drawnY);
            hgeVector screen;
            ViewTransform::WorldToScreen(&screen, &at);
            AnimationManager::RenderAnimation(activeAnimation, screen.x, screen.y, 0.0f);
        }
    } else if (effectMode == kFoundEffect && foundEffect) {
        foundEffect->Render(drawnX, drawnY, rotation, nullptr, 1.0f);
    } else if (effectMode == kPulseEffect && pulseEffect) {
        pulseEffect->Render(drawnX, drawnY, rotation, nullptr, 1.0f);
    }
    // The request lasts for one draw; whoever wants the silhouette has to set it again before the
    // next.
    silhouetteRequest = false;
}

bool CSpriteWorldObject::HitTest(float px, float py)
{
    if (!sprite || !description || !description->clickable || receiverMutex >= 1) return false;
    float hotX = 0, hotY = 0;
    sprite->GetHotSpot(&hotX, &hotY);
    // Shifts the point into the sprite's own coordinates: with the object at x 300 and a hot spot
    // of 20, a point at 310 becomes 30.
    const hgeVector local(px - x + hotX, py - y + hotY);
    return SpriteHitTest(sprite, &local, rotation, kHitAlphaThreshold, false);
}

void CSpriteWorldObject::StartFoundEffect()
{
    effectMode = kFoundEffect;
    if (foundEffect) foundEffect->Release();
    // A locked object gets the yellow trail, an unlocked one the red. The effect is given this
    // object as well, so it has to be gone before the object is; the base destructor sees to that.
    foundEffect = std::make_unique<CScaleFadeEffect>(sprite, kFoundPeakScale, kFoundGrowthSpeed, kFoundSecondSpeed,
                                                     locked ? kLockedTrail : kOpenedTrail, this, nullptr,
                                                     kFoundScaleDrop, kFoundStartAlpha, 0.0f, 0.0f);
    foundEffect->worldCoordinates = worldCoordinates;
}

void CSpriteWorldObject::Pulse()
{
    effectMode = kPulseEffect;
    if (pulseEffect) pulseEffect->Release();
    pulseEffect = std::make_unique<CScaleEffect>(sprite, kPulsePercent, kPulseSpeed);
}
