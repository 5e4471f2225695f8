#pragma once
// Decoding of images held in memory (PNG, JPEG, BMP, TGA) into 32-bit ARGB pixels, and writing PNG files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ImageArgb {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // rows from the top, alpha in the top byte, then red, green, blue
};

// Pictures of more pixels than this are refused: decoding one costs eight bytes a pixel, and a 16384 x 16384
// picture would take over 2 GB.
inline constexpr uint64_t kMaxImagePixels = 4096ull * 4096ull;

// True when the data's header gives more than kMaxImagePixels pixels; the header's size goes to width and
// height (either may be null). False for data whose header cannot be read.
bool ImageOverPixelCap(const void* bytes, size_t size, int* width, int* height);

// False (and out left empty) for null, truncated or unknown data and for pictures over the pixel cap; never
// reads past size.
bool DecodeImageArgb(const void* bytes, size_t size, ImageArgb& out);

// Writes ARGB rows from the top as a PNG file (through a temporary file renamed over the target).
bool WritePngArgb(const std::string& path, const uint32_t* pixels, int width, int height);
