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

// False (and out left empty) for null, truncated or unknown data; never reads past size.
bool DecodeImageArgb(const void* bytes, size_t size, ImageArgb& out);

// Writes ARGB rows from the top as a PNG file (through a temporary file renamed over the target).
bool WritePngArgb(const std::string& path, const uint32_t* pixels, int width, int height);
