#pragma once
// Image work beyond the engine's texture loader: textures from images in memory, a colour key, the
// pixel-exact hit test of sprites and cutting a picture into pieces along the regions of a mask.
#include <map>
#include <memory>

#include "Engine.h"
#include "ImageDecoder.h"
#include "hgeSprite.h"
#include "hgeVector.h"

struct ImageInfo {
    int Width = 0;
    int Height = 0;
};

// The decoded image (32-bit ARGB), null when the bytes are no image; fills info when given.
std::unique_ptr<ImageArgb> DecodeImageTexture(const void* bytes, int size, ImageInfo* info);

// An engine texture of the image's size holding its pixels; 0 for no bytes or an image that does not decode.
HTEXTURE CreateTextureFromMemory(const void* bytes, int size, ImageInfo* info);

// Every pixel of exactly this colour (fractions 0 to 1) becomes transparent black.
void ClearColorKey(HTEXTURE tex, float red, float green, float blue);

// p is in the sprite's own frame: (0, 0) is the top-left of its texture rectangle, the hot spot added. With
// an angle the point is turned back about the hot spot first, as the sprite was drawn turned about it. The
// pixel tested is the sprite's own: of its texture rectangle, flipped as the sprite is.
bool SpriteHitTest(hgeSprite* sprite, const hgeVector* p, float angle, float alphaThreshold, bool rectangleOnly);

struct PiecePoint {
    int x = 0;
    int y = 0;
    auto operator<=>(const PiecePoint&) const = default;
};
// Pieces by their top-left corner in mask pixels (one-pixel border included); the caller owns each sprite
// and its texture.
using PieceMap = std::map<PiecePoint, hgeSprite*>;

// Pieces of 5 pixels or less in either direction are dropped. False for a missing mask or picture, or
// images that do not decode or differ in size.
bool CutPiecesByMask(const void* mask, int maskSize, const void* picture, int pictureSize, const void* shading,
                     int shadingSize, PieceMap* out);
