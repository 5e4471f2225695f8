// What each kind of descriptor makes at its first Get and releases in Free.
#include "BitmapFont.h"
#include "EngineGlobal.h"
#include "FrameAnimation.h"
#include "ParticleSystem.h"
#include "ResourceScript.h"
#include "StringTable.h"
#include "hgeDistortionMesh.h"
#include "hgeResourceManager.h"
#include "hgeSprite.h"

namespace {

// Handles are plain integers, so the type given here must be the one Keep was called with. A zero
// handle becomes a null pointer, which delete accepts, so the Free methods using delete need no
// test.
template <class T>
T* As(uintptr_t handle)
{
    return reinterpret_cast<T*>(handle);
}

template <class T>
uintptr_t Keep(T* object)
{
    return reinterpret_cast<uintptr_t>(object);
}

}  // namespace

// Loads on the first call and returns the kept handle afterwards. A failed load leaves 0, so the
// next call tries again; the other engine-loaded kinds below follow the same pattern.
uintptr_t RResource::Get(hgeResourceManager*)
{
    if (!handle && g_Hge) handle = Keep(g_Hge->Resource_Load(filename.c_str()));
    return handle;
}

void RResource::Free()
{
    if (handle && g_Hge) g_Hge->Resource_Free(As<void>(handle));
    // Clearing the handle prevents a second release and lets a later Get load the resource anew.
    handle = 0;
}

uintptr_t RTexture::Get(hgeResourceManager*)
{
    if (!handle && g_Hge) handle = g_Hge->Texture_Load(filename.c_str(), 0, mipmap);
    return handle;
}

void RTexture::Free()
{
    if (handle && g_Hge) g_Hge->Texture_Free(static_cast<HTEXTURE>(handle));
    handle = 0;
}

uintptr_t REffect::Get(hgeResourceManager*)
{
    if (!handle && g_Hge) handle = g_Hge->Effect_Load(filename.c_str(), 0);
    return handle;
}

void REffect::Free()
{
    if (handle && g_Hge) g_Hge->Effect_Free(static_cast<HEFFECT>(handle));
    handle = 0;
}

uintptr_t RMusic::Get(hgeResourceManager*)
{
    if (!handle && g_Hge) {
        handle = g_Hge->Music_Load(filename.c_str(), 0);
        // Applied once, right after a successful load; changing amplify later has no effect until
        // the music is freed and loaded again.
        if (handle) g_Hge->Music_SetAmplification(static_cast<HMUSIC>(handle), amplify);
    }
    return handle;
}

void RMusic::Free()
{
    if (handle && g_Hge) g_Hge->Music_Free(static_cast<HMUSIC>(handle));
    handle = 0;
}

uintptr_t RStream::Get(hgeResourceManager*)
{
    if (!handle && g_Hge) handle = g_Hge->Stream_Load(filename.c_str(), 0);
    return handle;
}

void RStream::Free()
{
    if (handle && g_Hge) g_Hge->Stream_Free(static_cast<HSTREAM>(handle));
    handle = 0;
}

uintptr_t RTarget::Get(hgeResourceManager*)
{
    if (!handle && g_Hge) handle = g_Hge->Target_Create(width, height, zbuffer, false);
    return handle;
}

void RTarget::Free()
{
    if (handle && g_Hge) g_Hge->Target_Free(static_cast<HTARGET>(handle));
    handle = 0;
}

// Needs the manager to look up the texture, so without one it returns 0 unless the sprite exists
// already.
uintptr_t RSprite::Get(hgeResourceManager* rm)
{
    if (handle || !rm) return handle;
    // The texture is obtained through the manager under this descriptor's group; Free below
    // deletes only the sprite object and releases no texture itself.
    HTEXTURE tex = rm->GetTexture(texture.c_str(), resgroup);
    auto* spr = new hgeSprite(tex, tx, ty, w, h);
    spr->SetColor(color);
    spr->SetZ(z);
    spr->SetBlendMode(blend);
    spr->SetHotSpot(hotx, hoty);
    spr->SetFlip(flipX, flipY, false);
    handle = Keep(spr);
    return handle;
}

void RSprite::Free()
{
    delete As<hgeSprite>(handle);
    handle = 0;
}

uintptr_t RAnimation::Get(hgeResourceManager* rm)
{
    if (handle || !rm) return handle;
    HTEXTURE tex = rm->GetTexture(texture.c_str(), resgroup);
    auto* anim = new FrameAnimation(tex, frames, fps, tx, ty, w, h);
    anim->SetColor(color);
    anim->SetZ(z);
    anim->SetBlendMode(blend);
    anim->SetHotSpot(hotx, hoty);
    anim->SetFlip(flipX, flipY, false);
    anim->SetStartDelay(minDelay, maxDelay);
    anim->SetMode(mode, true);
    handle = Keep(anim);
    return handle;
}

void RAnimation::Free()
{
    // The handle was made from a FrameAnimation pointer and must be deleted as that type, although
    // the descriptor shares its drawing fields with sprites.
    delete As<FrameAnimation>(handle);
    handle = 0;
}

uintptr_t RFont::Get(hgeResourceManager*)
{
    // A font names its own file, so it is made without the manager and works when none is passed.
    if (handle) return handle;
    auto* font = new BitmapFont(filename.c_str(), mipmap);
    font->SetColor(color);
    font->SetZ(z);
    font->SetBlendMode(blend);
    font->SetScale(scale);
    font->SetProportion(proportion);
    font->SetTracking(tracking);
    font->SetSpacing(spacing);
    font->SetRotation(rotation);
    handle = Keep(font);
    return handle;
}

void RFont::Free()
{
    delete As<BitmapFont>(handle);
    handle = 0;
}

uintptr_t RParticle::Get(hgeResourceManager* rm)
{
    if (handle || !rm) return handle;
    // Without its sprite a particle system has nothing to draw with: the lookup fails (and tries again later).
    hgeSprite* spr = rm->GetSprite(sprite.c_str());
    if (!spr) return 0;
    // The system keeps a pointer to the sprite and does not delete it, so the sprite has to stay
    // alive for as long as the system is drawn. Freeing the sprite's descriptor first would leave
    // that pointer dangling.
    handle = Keep(new ParticleSystem(filename.c_str(), spr));
    return handle;
}

void RParticle::Free()
{
    delete As<ParticleSystem>(handle);
    handle = 0;
}

uintptr_t RDistort::Get(hgeResourceManager* rm)
{
    if (handle || !rm) return handle;
    auto* mesh = new hgeDistortionMesh(cols, rows);
    mesh->SetTexture(rm->GetTexture(texture.c_str(), resgroup));
    mesh->SetTextureRect(tx, ty, w, h);
    mesh->SetBlendMode(blend);
    // Colour and depth have no setters of their own here; they reach the mesh through this call.
    mesh->Clear(color, z);
    handle = Keep(mesh);
    return handle;
}

void RDistort::Free()
{
    delete As<hgeDistortionMesh>(handle);
    handle = 0;
}

uintptr_t RStringTable::Get(hgeResourceManager* rm)
{
    if (handle || !rm) return handle;
    // The table gets the manager's host, the same one the scripts are loaded and logged through.
    handle = Keep(new StringTable(filename.c_str(), rm->Host()));
    return handle;
}

void RStringTable::Free()
{
    delete As<StringTable>(handle);
    handle = 0;
}
