/*
 * Decodes images into ARGB pixels and uses them to fill textures, test sprite hits and cut a
 * picture into pieces. For the cutting, a mask of coloured areas separated by border lines is
 * scanned pixel by pixel; each new area is flood filled into a Region, copied from the picture
 * into its own texture, optionally shaded, and stored as a sprite under its top-left corner. Mask,
 * picture and shading share one pixel index, which is why their sizes must agree. Pixel access to
 * a texture happens between a lock and an unlock.
 */
#include "ImageTools.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "EngineGlobal.h"

namespace {

constexpr int kMinPieceSize = 5;  // textures of this size or smaller are no piece

DWORD Red(DWORD c) { return (c >> 16) & 0xFF; }
DWORD Green(DWORD c) { return (c >> 8) & 0xFF; }
DWORD Blue(DWORD c) { return c & 0xFF; }
// One zero channel is enough to make a border pixel, so pure red counts as border just as black
// does. Alpha plays no part.
bool Coloured(DWORD c) { return Red(c) > 0 && Green(c) > 0 && Blue(c) > 0; }

DWORD ClampByte(float v)
{
    return static_cast<DWORD>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// A negative amount darkens. Alpha is kept and fully transparent pixels stay as they are. Adding
// 0.2 to a channel of 100 gives 151, and results outside the byte range are clamped.
void BrightenPixel(DWORD& pixel, float amount)
{
    if (GETA(pixel) == 0) return;
    DWORD r = ClampByte(Red(pixel) / 255.0f + amount);
    DWORD g = ClampByte(Green(pixel) / 255.0f + amount);
    DWORD b = ClampByte(Blue(pixel) / 255.0f + amount);
    pixel = (pixel & 0xFF000000u) | (r << 16) | (g << 8) | b;
}

// The bounds are inclusive, so a region spanning x 10 to 14 is 5 pixels wide although maxX - minX
// is 4.
struct Region {
    std::vector<int> pixels;  // indices into the mask
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// Breadth first from start; pixels with a zero channel (the mask's border lines) join but do not spread, so
// a border between two pieces belongs to both.
void FloodFillRegion(const ImageArgb& mask, int start, std::vector<int>& queuedIn, int regionId,
                     std::vector<char>& visited, Region& region)
{
    const int w = mask.width, h = mask.height;
    std::vector<int> queue{start};
    // Pixels are marked when queued, not when taken out, so none enters the queue twice. The mark
    // is the region's id rather than a flag, which lets a later region take the same border pixel
    // again.
    queuedIn[static_cast<size_t>(start)] = regionId;
    region.minX = region.maxX = start % w;
    region.minY = region.maxY = start / w;
    for (size_t head = 0; head < queue.size(); ++head) {
        int idx = queue[head];
        int x = idx % w, y = idx / w;
        region.minX = std::min(region.minX, x);
        region.maxX = std::max(region.maxX, x);
        region.minY = std::min(region.minY, y);
        region.maxY = std::max(region.maxY, y);
        // Outlasts this region: it stops the scan in CutPiecesByMask from starting a second fill
        // inside the same area.
        visited[static_cast<size_t>(idx)] = 1;
        region.pixels.push_back(idx);
        if (!Coloured(mask.pixels[static_cast<size_t>(idx)])) continue;
        const int nx[4] = {x + 1, x - 1, x, x};
        const int ny[4] = {y, y, y + 1, y - 1};
        for (int k = 0; k < 4; ++k) {
            // Checking x and y separately keeps a neighbour from wrapping round to the adjacent
            // row.
            if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
            int n = ny[k] * w + nx[k];
            if (queuedIn[static_cast<size_t>(n)] == regionId) continue;
            queuedIn[static_cast<size_t>(n)] = regionId;
            queue.push_back(n);
        }
    }
}

// Bevel-like shading of a piece of tw x th pixels whose top-left lies at (ox, oy) in the shading image.
void ShadePiece(DWORD* piece, int tw, int th, const ImageArgb& shading, int ox, int oy)
{
    auto shadeAt = [&](int x, int y) -> const DWORD* {
        int sx = ox + x, sy = oy + y;
        if (sx < 0 || sy < 0 || sx >= shading.width || sy >= shading.height) return nullptr;
        return &shading.pixels[static_cast<size_t>(sy) * shading.width + sx];
    };
    auto at = [&](DWORD* px, int x, int y) -> DWORD* {
        if (x < 0 || y < 0 || x >= tw || y >= th) return nullptr;
        return &px[static_cast<size_t>(y) * tw + x];
    };
    // Lightens the upper half, more where the shading's red is lower: red 204 adds 0.2, and red 0
    // or a point outside the shading image turns the pixel white.
    for (int y = 0; y <= th / 2 && y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            DWORD& p = piece[static_cast<size_t>(y) * tw + x];
            const DWORD* s = shadeAt(x, y);
            if (GETA(p) != 0) BrightenPixel(p, 1.0f - (s ? Red(*s) : 0) / 255.0f);
        }

    // Changes go to a copy while the edge tests keep reading the alpha in piece. Writing in place
    // would replace that alpha during the loop and shift the edges found for later pixels.
    std::vector<DWORD> copy(piece, piece + static_cast<size_t>(tw) * th);
    auto a = [&](int x, int y) {
        const DWORD* p = at(piece, x, y);
        return p ? GETA(*p) / 255.0f : 0.0f;
    };
    auto sa = [&](int x, int y) {
        const DWORD* s = shadeAt(x, y);
        return s ? GETA(*s) / 255.0f : 0.0f;
    };
    auto brighten = [&](int x, int y, float amount) {
        if (DWORD* p = at(copy.data(), x, y)) BrightenPixel(*p, amount);
    };
    for (int x = 0; x < tw; ++x)
        for (int y = 0; y < th; ++y) {
            DWORD& self = copy[static_cast<size_t>(y) * tw + x];
            if (GETA(piece[static_cast<size_t>(y) * tw + x]) != 0) {
                const DWORD* s = shadeAt(x, y);
                // The shading's red becomes the final alpha of a visible pixel.
                self = SETA(self, s ? Red(*s) : 0);
            }
            // Light falls from the top left: pixels just inside a left or top edge are lightened,
            // those inside a right or bottom edge darkened. The amount is 0.2 where the shading is
            // opaque and grows to 1.2 where its alpha is 0. Points outside the piece count as
            // transparent, so its outer border also forms edges.
            if (a(x - 1, y) < 0.01f && a(x + 1, y) > 0.01f) brighten(x + 1, y, 1.0f - sa(x + 1, y) + 0.2f);
            if (a(x, y - 1) < 0.01f && a(x, y + 1) > 0.01f) brighten(x, y + 1, 1.0f - sa(x, y + 1) + 0.2f);
            if (a(x + 1, y) < 0.01f && a(x - 1, y) > 0.01f) brighten(x - 1, y, -(1.0f - sa(x - 1, y) + 0.2f));
            if (a(x, y + 1) < 0.01f && a(x, y - 1) > 0.01f) brighten(x, y - 1, -(1.0f - sa(x, y - 1) + 0.2f));
        }
    std::copy(copy.begin(), copy.end(), piece);
}

hgeSprite* BuildPieceSprite(const Region& region, const ImageArgb& mask, const ImageArgb& picture,
                            const ImageArgb* shading)
{
    const int w = region.maxX - region.minX, h = region.maxY - region.minY;
    HTEXTURE tex = g_Hge->Texture_Create(w + 1, h + 1);
    if (!tex) return nullptr;
    DWORD* px = g_Hge->Texture_Lock(tex, false);
    if (!px) {
        g_Hge->Texture_Free(tex);
        return nullptr;
    }
    // Rows are addressed with the width the texture reports, not the one asked for, since an
    // engine may round texture sizes up.
    const int tw = g_Hge->Texture_GetWidth(tex), th = g_Hge->Texture_GetHeight(tex);
    for (int idx : region.pixels) {
        int x = idx % mask.width, y = idx / mask.width;
        DWORD c = picture.pixels[static_cast<size_t>(idx)];
        // A pixel the shading leaves at red 0 becomes transparent here, which ShadePiece then
        // treats as outside the piece.
        if (shading) c = SETA(c, Red(shading->pixels[static_cast<size_t>(idx)]));
        px[static_cast<size_t>(y - region.minY) * tw + (x - region.minX)] = c;
    }
    // Must run before the unlock because it writes through the locked pointer.
    if (shading) ShadePiece(px, tw, th, *shading, region.minX, region.minY);
    g_Hge->Texture_Unlock(tex);
    if (tw <= kMinPieceSize || th <= kMinPieceSize) {
        g_Hge->Texture_Free(tex);
        return nullptr;
    }
    // Leaves out one pixel on each side, so a 34 pixel wide texture gives a 32 pixel wide sprite.
    // The caller has to release both the sprite and its texture.
    auto* spr = new hgeSprite(tex, 1, 1, static_cast<float>(tw - 2), static_cast<float>(th - 2));
    spr->SetBlendMode(BLEND_DEFAULT);
    spr->SetHotSpot(0, 0);
    return spr;
}

}  // namespace

std::unique_ptr<ImageArgb> DecodeImageTexture(const void* bytes, int size, ImageInfo* info)
{
    if (!bytes || size <= 0) return nullptr;
    auto image = std::make_unique<ImageArgb>();
    if (!DecodeImageArgb(bytes, static_cast<size_t>(size), *image)) return nullptr;
    // Written only after a successful decode; on failure the caller's values stay.
    if (info) {
        info->Width = image->width;
        info->Height = image->height;
    }
    return image;
}

HTEXTURE CreateTextureFromMemory(const void* bytes, int size, ImageInfo* info)
{
    if (!g_Hge) return 0;
    std::unique_ptr<ImageArgb> image = DecodeImageTexture(bytes, size, info);
    if (!image) return 0;
    HTEXTURE tex = g_Hge->Texture_Create(image->width, image->height);
    if (!tex) return 0;
    DWORD* px = g_Hge->Texture_Lock(tex, false);
    if (!px) return tex;
    const int tw = g_Hge->Texture_GetWidth(tex), th = g_Hge->Texture_GetHeight(tex);
    // Source and target have different row lengths when the texture is larger than the image, so
    // each side uses its own width and only the shared area is copied.
    for (int y = 0; y < image->height && y < th; ++y)
        for (int x = 0; x < image->width && x < tw; ++x)
            px[static_cast<size_t>(y) * tw + x] = image->pixels[static_cast<size_t>(y) * image->width + x];
    g_Hge->Texture_Unlock(tex);
    return tex;
}

void ClearColorKey(HTEXTURE tex, float red, float green, float blue)
{
    if (!tex || !g_Hge) return;
    DWORD* px = g_Hge->Texture_Lock(tex, false);
    if (!px) return;
    const size_t n = static_cast<size_t>(g_Hge->Texture_GetWidth(tex)) * g_Hge->Texture_GetHeight(tex);
    for (size_t i = 0; i < n; ++i) {
        DWORD c = px[i];
        // The comparison is exact, so a key channel must be a byte value divided by 255: 0.5
        // matches nothing because it falls between 127 and 128. Alpha is ignored, and a match
        // becomes fully transparent black.
        if (Red(c) / 255.0f == red && Green(c) / 255.0f == green && Blue(c) / 255.0f == blue) px[i] = 0;
    }
    g_Hge->Texture_Unlock(tex);
}

bool SpriteHitTest(hgeSprite* sprite, const hgeVector* p, float angle, float alphaThreshold, bool rectangleOnly)
{
    if (!sprite || !p || !g_Hge) return false;
    HTEXTURE tex = sprite->GetTexture();
    if (!tex) return false;
    float x = p->x, y = p->y;
    if (angle != 0.0f) {
        float hx = 0, hy = 0;
        sprite->GetHotSpot(&hx, &hy);
        // Turns the point back by the sprite's angle around the hot spot, so the unrotated
        // rectangle can be tested. The point is measured from the sprite's top-left corner.
        float c = std::cos(-angle), s = std::sin(-angle);
        float dx = x - hx, dy = y - hy;
        x = c * dx - s * dy + hx;
        y = s * dx + c * dy + hy;
    }
    // The right and bottom limits are exclusive, and the negated form also rejects a point that is
    // not a number.
    if (!(x >= 0 && x < sprite->GetWidth() && y >= 0 && y < sprite->GetHeight())) return false;
    if (rectangleOnly) return true;
    // The sprite's pixels lie at its texture rectangle, which need not start at the texture's corner (sprites
    // cut from one sheet), and run backwards along a flipped axis.
    float rectX = 0, rectY = 0, rectW = 0, rectH = 0;
    sprite->GetTextureRect(&rectX, &rectY, &rectW, &rectH);
    bool flipX = false, flipY = false;
    sprite->GetFlip(&flipX, &flipY);
    const int fx = static_cast<int>(x), fy = static_cast<int>(y);
    // For a rectangle starting at 64 and 32 wide, local x 0 reads column 64, or column 95 when
    // flipped.
    const int ix = static_cast<int>(rectX) + (flipX ? static_cast<int>(rectW) - 1 - fx : fx);
    const int iy = static_cast<int>(rectY) + (flipY ? static_cast<int>(rectH) - 1 - fy : fy);
    const int tw = g_Hge->Texture_GetWidth(tex), th = g_Hge->Texture_GetHeight(tex);
    // A sprite larger than its texture has no pixels to test beyond the texture's edge.
    if (ix < 0 || iy < 0 || ix >= tw || iy >= th) return false;
    const int alpha = g_Hge->Texture_GetAlpha(tex, ix, iy);
    if (alpha < 0) return false;
    // The threshold runs from 0 to 1: 0.5 needs an alpha of at least 128, and 0 accepts
    // transparent pixels too.
    return alpha / 255.0f >= alphaThreshold;
}

bool CutPiecesByMask(const void* mask, int maskSize, const void* picture, int pictureSize, const void* shading,
                     int shadingSize, PieceMap* out)
{
    if (!mask || !picture || !out || !g_Hge) return false;
    std::unique_ptr<ImageArgb> maskImg = DecodeImageTexture(mask, maskSize, nullptr);
    std::unique_ptr<ImageArgb> pictureImg = DecodeImageTexture(picture, pictureSize, nullptr);
    if (!maskImg || !pictureImg) return false;
    // The images are read with the mask's layout: a picture of another size would be read out of bounds.
    if (pictureImg->width != maskImg->width || pictureImg->height != maskImg->height) return false;
    std::unique_ptr<ImageArgb> shadingImg = shading ? DecodeImageTexture(shading, shadingSize, nullptr) : nullptr;
    // A shading image of another size is dropped and the pieces are cut without it, whereas a
    // picture of another size fails the whole call.
    if (shadingImg && (shadingImg->width != maskImg->width || shadingImg->height != maskImg->height))
        shadingImg.reset();

    const size_t count = static_cast<size_t>(maskImg->width) * maskImg->height;
    std::vector<char> visited(count, 0);
    std::vector<int> queuedIn(count, -1);
    int regionId = 0;
    for (size_t i = 0; i < count; ++i) {
        // Border pixels never start a region; they join through a coloured neighbour.
        if (visited[i] || !Coloured(maskImg->pixels[i])) continue;
        Region region;
        FloodFillRegion(*maskImg, static_cast<int>(i), queuedIn, regionId++, visited, region);
        hgeSprite* spr = BuildPieceSprite(region, *maskImg, *pictureImg, shadingImg.get());
        // A piece that is too small or gets no texture is skipped, so success does not promise a
        // piece for each area.
        if (!spr) continue;
        // Two regions with one corner: the first keeps its place and the second is not leaked.
        if (!out->emplace(PiecePoint{region.minX, region.minY}, spr).second) {
            // The texture is freed first because its handle is read from the sprite.
            g_Hge->Texture_Free(spr->GetTexture());
            delete spr;
        }
    }
    return true;
}
