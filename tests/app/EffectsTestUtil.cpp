/*
 * Makes PNG bytes by writing the picture to a temporary file and reading that back, since the
 * encoder used here writes to a path.
 */
#include "EffectsTestUtil.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "ImageDecoder.h"

std::string PngBytes(const std::vector<uint32_t>& pixels, int width, int height)
{
    char name[] = "/tmp/effects_png_XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return {};
    // Just the unique name is needed from here on.
    close(fd);
    std::string bytes;
    if (WritePngArgb(name, pixels.data(), width, height)) {
        std::ifstream in(name, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::remove(name);
    // Empty if the picture could not be written.
    return bytes;
}

std::string SolidPng(int width, int height, uint32_t colour)
{
    return PngBytes(std::vector<uint32_t>(static_cast<size_t>(width) * height, colour), width, height);
}
