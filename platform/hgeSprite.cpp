/*
 * Draws a rectangle of a texture as a quad whose four vertices are kept between calls. Setters
 * change the lasting parts, namely texture coordinates, colour, z and blend mode, while each
 * render method overwrites just the corner positions and submits the quad. Texture coordinates are
 * derived from the pixel rectangle, the texture size and the flip flags, so a change to any of
 * these has to go through UpdateTextureCoords. Every instance holds its own engine reference and
 * its own entry in the memory count, both given back by the destructor.
 */
#include "hgeSprite.h"

#include <cmath>
#include <utility>

#include "MemoryCounts.h"

namespace {

// The quad's corners from the top left round an upright rectangle.
void PlaceRect(hgeQuad& q, float x1, float y1, float x2, float y2)
{
    q.v[0].x = x1;
    q.v[0].y = y1;
    q.v[1].x = x2;
    q.v[1].y = y1;
    q.v[2].x = x2;
    q.v[2].y = y2;
    q.v[3].x = x1;
    q.v[3].y = y2;
}

// A texture whose size the engine does not know counts as one pixel, so texture coordinates stay finite.
float TextureSide(int pixels)
{
    const float side = static_cast<float>(pixels);
    return side <= 0 ? 1 : side;
}

}  // namespace

hgeSprite::hgeSprite()
    : hge(hgeCreate(HGE_VERSION)), quad(), tx(0), ty(0), width(0), height(0), tex_width(1), tex_height(1), hotX(0),
      hotY(0), bXFlip(false), bYFlip(false), bHSFlip(false)
{
    // The quad was zeroed in the initialiser list, which would leave the vertices transparent
    // black; they start opaque white at mid depth.
    for (hgeVertex& v : quad.v) {
        v.z = 0.5f;
        v.col = 0xFFFFFFFF;
    }
    quad.blend = BLEND_DEFAULT;
    CountMemory(MemoryOwner::Sprites, sizeof(hgeSprite), 1);
}

// Delegating to the default constructor takes the engine reference and counts the memory exactly
// once.
hgeSprite::hgeSprite(HTEXTURE tex, float x, float y, float w, float h) : hgeSprite()
{
    tx = x;
    ty = y;
    width = w;
    height = h;
    quad.tex = tex;
    if (tex) {
        tex_width = TextureSide(hge->Texture_GetWidth(tex));
        tex_height = TextureSide(hge->Texture_GetHeight(tex));
    }
    UpdateTextureCoords();
}

// The copy acquires an engine reference of its own rather than copying the pointer, since each
// destructor releases one.
hgeSprite::hgeSprite(const hgeSprite& spr)
    : hge(hgeCreate(HGE_VERSION)), quad(spr.quad), tx(spr.tx), ty(spr.ty), width(spr.width), height(spr.height),
      tex_width(spr.tex_width), tex_height(spr.tex_height), hotX(spr.hotX), hotY(spr.hotY), bXFlip(spr.bXFlip),
      bYFlip(spr.bYFlip), bHSFlip(spr.bHSFlip)
{
    CountMemory(MemoryOwner::Sprites, sizeof(hgeSprite), 1);
}

// The engine pointer and the memory count are left alone: both objects already exist and hold
// their own shares.
hgeSprite& hgeSprite::operator=(const hgeSprite& spr)
{
    if (this != &spr) {
        quad = spr.quad;
        tx = spr.tx;
        ty = spr.ty;
        width = spr.width;
        height = spr.height;
        tex_width = spr.tex_width;
        tex_height = spr.tex_height;
        hotX = spr.hotX;
        hotY = spr.hotY;
        bXFlip = spr.bXFlip;
        bYFlip = spr.bYFlip;
        bHSFlip = spr.bHSFlip;
    }
    return *this;
}

hgeSprite::~hgeSprite()
{
    CountMemory(MemoryOwner::Sprites, -static_cast<int64_t>(sizeof(hgeSprite)), -1);
    hge->Release();
}

void hgeSprite::UpdateTextureCoords()
{
    SetTextureCoords(tx, ty, tx + width, ty + height);
}

void hgeSprite::SetTextureCoords(float x1, float y1, float x2, float y2)
{
    // Pixels become fractions of the texture: on one 256 wide, x from 64 to 96 gives 0.25 to
    // 0.375. A flip swaps the two ends, so the picture mirrors while the corners stay in place.
    float u1 = x1 / tex_width, v1 = y1 / tex_height;
    float u2 = x2 / tex_width, v2 = y2 / tex_height;
    if (bXFlip) std::swap(u1, u2);
    if (bYFlip) std::swap(v1, v2);
    quad.v[0].tx = u1;
    quad.v[0].ty = v1;
    quad.v[1].tx = u2;
    quad.v[1].ty = v1;
    quad.v[2].tx = u2;
    quad.v[2].ty = v2;
    quad.v[3].tx = u1;
    quad.v[3].ty = v2;
}

void hgeSprite::Render(float x, float y)
{
    // The hot spot is the point of the sprite that lands on (x, y).
    float x1 = x - hotX, y1 = y - hotY;
    float x2 = x1 + width, y2 = y1 + height;
    PlaceRect(quad, x1, y1, x2, y2);
    hge->Gfx_RenderQuad(&quad);
}

void hgeSprite::RenderEx(float x, float y, float rot, float hscale, float vscale)
{
    if (vscale == 0.0f) vscale = hscale;
    // Corners are measured from the hot spot, so scaling and rotation leave that point fixed. With
    // width 32, hot spot 16 and scale 2, x runs from -32 to 32 before x is added.
    float x1 = -hotX * hscale, y1 = -hotY * vscale;
    float x2 = (width - hotX) * hscale, y2 = (height - hotY) * vscale;
    // The angle is in radians. Without rotation the sine and cosine are skipped and the upright
    // corners are used directly.
    if (rot != 0.0f) {
        float c = std::cos(rot), s = std::sin(rot);
        quad.v[0].x = x1 * c - y1 * s + x;
        quad.v[0].y = x1 * s + y1 * c + y;
        quad.v[1].x = x2 * c - y1 * s + x;
        quad.v[1].y = x2 * s + y1 * c + y;
        quad.v[2].x = x2 * c - y2 * s + x;
        quad.v[2].y = x2 * s + y2 * c + y;
        quad.v[3].x = x1 * c - y2 * s + x;
        quad.v[3].y = x1 * s + y2 * c + y;
    } else {
        PlaceRect(quad, x1 + x, y1 + y, x2 + x, y2 + y);
    }
    hge->Gfx_RenderQuad(&quad);
}

// The corners are given outright, so the hot spot and the sprite's own size play no part.
void hgeSprite::RenderStretch(float x1, float y1, float x2, float y2)
{
    PlaceRect(quad, x1, y1, x2, y2);
    hge->Gfx_RenderQuad(&quad);
}

void hgeSprite::Render4V(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3)
{
    quad.v[0].x = x0;
    quad.v[0].y = y0;
    quad.v[1].x = x1;
    quad.v[1].y = y1;
    quad.v[2].x = x2;
    quad.v[2].y = y2;
    quad.v[3].x = x3;
    quad.v[3].y = y3;
    hge->Gfx_RenderQuad(&quad);
}

void hgeSprite::SetTexture(HTEXTURE tex)
{
    quad.tex = tex;
    // Without a texture both sides count as 1, which keeps the division in SetTextureCoords
    // defined.
    float tw = 1, th = 1;
    if (tex) {
        tw = TextureSide(hge->Texture_GetWidth(tex));
        th = TextureSide(hge->Texture_GetHeight(tex));
    }
    // The pixel rectangle stays; its texture coordinates follow the new texture's size.
    tex_width = tw;
    tex_height = th;
    UpdateTextureCoords();
}

void hgeSprite::SetTextureRect(float x, float y, float w, float h, bool adjSize)
{
    tx = x;
    ty = y;
    float oldW = width, oldH = height;
    width = w;
    height = h;
    UpdateTextureCoords();
    // The coordinates had to be computed from the new size first; restoring the old size
    // afterwards draws the new texture area at the previous dimensions.
    if (!adjSize) {
        width = oldW;
        height = oldH;
    }
}

void hgeSprite::SetColor(DWORD col, int i)
{
    // A negative index addresses all four vertices, and an index above 3 is ignored.
    if (i < 0) {
        for (hgeVertex& v : quad.v) v.col = col;
    } else if (i < 4) {
        quad.v[i].col = col;
    }
}

void hgeSprite::SetZ(float z, int i)
{
    if (i < 0) {
        for (hgeVertex& v : quad.v) v.z = z;
    } else if (i < 4) {
        quad.v[i].z = z;
    }
}

void hgeSprite::SetFlip(bool bX, bool bY, bool bHotSpot)
{
    // A flipped hot spot mirrors with the picture; undo the old mirroring before applying the new one.
    if (bHSFlip && bXFlip) hotX = width - hotX;
    if (bHSFlip && bYFlip) hotY = height - hotY;
    bHSFlip = bHotSpot;
    bXFlip = bX;
    bYFlip = bY;
    if (bHSFlip && bXFlip) hotX = width - hotX;
    if (bHSFlip && bYFlip) hotY = height - hotY;
    UpdateTextureCoords();
}

hgeRect* hgeSprite::GetBoundingBox(float x, float y, hgeRect* rect) const
{
    rect->Set(x - hotX, y - hotY, x - hotX + width, y - hotY + height);
    return rect;
}

hgeRect* hgeSprite::GetBoundingBoxEx(float x, float y, float rot, float hscale, float vscale, hgeRect* rect) const
{
    if (vscale == 0.0f) vscale = hscale;
    // Marks the rectangle empty so that its previous contents do not widen the result.
    rect->Clear();
    float x1 = -hotX * hscale, y1 = -hotY * vscale;
    float x2 = (width - hotX) * hscale, y2 = (height - hotY) * vscale;
    float c = std::cos(rot), s = std::sin(rot);
    const float corners[4][2] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    // Each corner is turned about the hot spot as in RenderEx, and the upright box around all four
    // is what remains.
    for (const auto& p : corners) rect->Encapsulate(p[0] * c - p[1] * s + x, p[0] * s + p[1] * c + y);
    return rect;
}
