// The frames of the sample's declared animations lie side by side on their strips, and each frame shows its own
// picture alone: nothing of the next frame's reaches into it. A frame whose picture is one shape (the pointer
// with the sparkle at its tip, the coin) is checked for being one piece: a stray sliver at its edge, drawn for the
// frame beside it, is a piece of its own.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "ImageDecoder.h"

namespace {

std::string SampleRoot() { return std::string(GAME_SOURCE_DIR) + "/sample-data/"; }

std::string ReadFile(const std::string& relative)
{
    std::ifstream in(SampleRoot() + relative, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct Strip {
    std::string file;
    int x = 0, y = 0, width = 0, height = 0, frames = 0;
};

// The strip of an animation of a resource script: its texture's file, its first frame's rectangle and its
// frame count; an empty file when the script does not declare it.
Strip StripOf(const std::string& script, const std::string& animation)
{
    const std::string text = ReadFile(script);
    Strip strip;
    std::smatch m;
    if (!std::regex_search(text, m,
                           std::regex("Animation\\s+" + animation +
                                      "\\s*\\{\\s*texture\\s*=\\s*(\\w+)\\s+rect\\s*=\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),"
                                      "\\s*(\\d+)[^}]*frames\\s*=\\s*(\\d+)")))
        return strip;
    const std::string texture = m[1];
    strip.x = std::stoi(m[2]);
    strip.y = std::stoi(m[3]);
    strip.width = std::stoi(m[4]);
    strip.height = std::stoi(m[5]);
    strip.frames = std::stoi(m[6]);
    if (std::regex_search(text, m, std::regex("Texture\\s+" + texture + "\\s*\\{\\s*filename\\s*=\\s*\"([^\"]+)\"")))
        strip.file = m[1];
    return strip;
}

// The number of separate shapes (8-connected regions of pixels not wholly transparent) in a rectangle.
int ShapesIn(const ImageArgb& image, int left, int top, int width, int height)
{
    std::vector<char> seen(static_cast<size_t>(width) * height, 0);
    auto opaque = [&](int x, int y) {
        return (image.pixels[static_cast<size_t>(top + y) * image.width + left + x] >> 24) != 0;
    };
    int shapes = 0;
    for (int y0 = 0; y0 < height; ++y0)
        for (int x0 = 0; x0 < width; ++x0) {
            if (seen[static_cast<size_t>(y0) * width + x0] || !opaque(x0, y0)) continue;
            ++shapes;
            std::vector<std::pair<int, int>> open = {{x0, y0}};
            seen[static_cast<size_t>(y0) * width + x0] = 1;
            while (!open.empty()) {
                const auto [x, y] = open.back();
                open.pop_back();
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                        char& mark = seen[static_cast<size_t>(ny) * width + nx];
                        if (mark || !opaque(nx, ny)) continue;
                        mark = 1;
                        open.emplace_back(nx, ny);
                    }
            }
        }
    return shapes;
}

}  // namespace

TEST(SampleAnimationStrip, EveryFrameOfAOneShapeAnimationIsOnePiece)
{
    const struct {
        const char* script;
        const char* animation;
    } cases[] = {
        {"Data/Scripts/Animations/Animations.res", "anm_cursor"},
        {"Data/Scripts/Animations/Animations.res", "anm_coin_spin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.animation);
        const Strip strip = StripOf(c.script, c.animation);
        ASSERT_FALSE(strip.file.empty()) << "declared in " << c.script;
        const std::string bytes = ReadFile(strip.file);
        ImageArgb image;
        ASSERT_TRUE(DecodeImageArgb(bytes.data(), bytes.size(), image)) << strip.file;
        ASSERT_LE(strip.x + strip.frames * strip.width, image.width) << strip.file;
        ASSERT_LE(strip.y + strip.height, image.height) << strip.file;
        for (int f = 0; f < strip.frames; ++f)
            EXPECT_EQ(ShapesIn(image, strip.x + f * strip.width, strip.y, strip.width, strip.height), 1)
                << "frame " << f << " of " << strip.file;
    }
}
