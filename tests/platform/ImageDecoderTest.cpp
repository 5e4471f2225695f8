/*
 * Checks the image decoder with pictures made on the spot, stored fixtures, and damaged or
 * oversized input. The helpers turn a list of ARGB pixels into PNG or TGA bytes, which the tests
 * decode and compare with the list they started from. Failure has a fixed shape throughout:
 * DecodeImageArgb returns false, and where the picture is looked at afterwards it is empty.
 */
#include "ImageDecoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <unistd.h>

namespace {

// A file that can't be opened gives an empty string and no error, which is why the fixture test
// asserts that the bytes are not empty.
std::string ReadAll(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// WritePngArgb writes to a path, so the bytes take a detour through a temporary file. EXPECT is
// used because ASSERT can't be used in a function that returns a value.
std::string MakePng(const std::vector<uint32_t>& pixels, int w, int h)
{
    std::string path = "/tmp/imgtest_" + std::to_string(::getpid()) + ".png";
    EXPECT_TRUE(WritePngArgb(path, pixels.data(), w, h));
    std::string bytes = ReadAll(path);
    std::remove(path.c_str());
    return bytes;
}

// An uncompressed 32-bit TGA, rows from the top.
std::string MakeTga(const std::vector<uint32_t>& pixels, int w, int h)
{
    std::string t(18, '\0');
    t[2] = 2;
    // Width and height are stored low byte first: 4096 is 0x1000 and becomes 0x00, 0x10.
    t[12] = static_cast<char>(w & 0xFF);
    t[13] = static_cast<char>(w >> 8);
    t[14] = static_cast<char>(h & 0xFF);
    t[15] = static_cast<char>(h >> 8);
    t[16] = 32;
    t[17] = 0x28;  // 8 alpha bits, origin at the top left
    // A TGA pixel is stored blue, green, red, alpha, so 0xFF123456 becomes the bytes 56 34 12 FF.
    for (uint32_t c : pixels) {
        t += static_cast<char>(c & 0xFF);
        t += static_cast<char>((c >> 8) & 0xFF);
        t += static_cast<char>((c >> 16) & 0xFF);
        t += static_cast<char>(c >> 24);
    }
    return t;
}

}  // namespace

TEST(ImageDecoder, DecodesPngAndTgaIntoArgbRowsFromTheTop)
{
    // One pixel has alpha 0 and still carries blue, so a decoder that multiplied colour by alpha
    // or cleared hidden pixels would fail the comparison.
    const std::vector<uint32_t> pixels = {0xFFFF0000, 0x8000FF00, 0x000000FF, 0xFF123456, 0x7F000000, 0xFFFFFFFF};
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {{"png", MakePng(pixels, 3, 2)}, {"tga", MakeTga(pixels, 3, 2)}};
    for (const Case& c : cases) {
        ImageArgb img;
        ASSERT_TRUE(DecodeImageArgb(c.bytes.data(), c.bytes.size(), img)) << c.name;
        EXPECT_EQ(img.width, 3) << c.name;
        EXPECT_EQ(img.height, 2) << c.name;
        EXPECT_EQ(img.pixels, pixels) << c.name;
    }
}

TEST(ImageDecoder, OnePixelImageDecodesToOnePixel)
{
    std::string png = MakePng({0xFFABCDEF}, 1, 1);
    ImageArgb img;
    ASSERT_TRUE(DecodeImageArgb(png.data(), png.size(), img));
    EXPECT_EQ(img.width, 1);
    EXPECT_EQ(img.height, 1);
    EXPECT_EQ(img.pixels[0], 0xFFABCDEFu);
}

TEST(ImageDecoder, TruncatedOrGarbageDataDecodesToNothing)
{
    std::vector<uint32_t> pixels(16 * 16);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u);
    std::string png = MakePng(pixels, 16, 16);
    std::string tga = MakeTga(pixels, 16, 16);
    for (const std::string* full : {&png, &tga}) {
        // Cuts the file at every seventh length from 0 on, and always below the full size, so both
        // headers and pixel data get cut.
        for (size_t len = 0; len < full->size(); len += 7) {
            ImageArgb img;
            // The decoder may only see len bytes: copy them so that reading past the end is caught.
            std::vector<char> part(full->begin(), full->begin() + static_cast<long>(len));
            EXPECT_FALSE(DecodeImageArgb(part.data(), part.size(), img)) << len;
            EXPECT_TRUE(img.pixels.empty());
        }
    }
    // The fixed seed gives the same junk on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int i = 0; i < 200; ++i) {
        std::vector<char> junk(static_cast<size_t>(rng() % 600));
        for (char& b : junk) b = static_cast<char>(rng());
        ImageArgb img;
        EXPECT_FALSE(DecodeImageArgb(junk.data(), junk.size(), img));
    }
    ImageArgb img;
    EXPECT_FALSE(DecodeImageArgb(nullptr, 10, img));
}

TEST(ImageDecoder, CompleteBmpAndRunLengthTgaDecode)
{
    struct Case {
        const char* file;
        int w, h;
        uint32_t first;
    } cases[] = {{"tiny.bmp", 2, 2, 0xFFFF0000}, {"rle.tga", 4, 4, 0xFF030201}, {"tiny.png", 4, 4, 0x6F00254A}};
    for (const Case& c : cases) {
        std::string bytes = ReadAll(std::string(GAME_SOURCE_DIR "/tests/fixtures/fuzz/fuzz_image_decoder/") + c.file);
        ASSERT_FALSE(bytes.empty()) << c.file;
        ImageArgb img;
        ASSERT_TRUE(DecodeImageArgb(bytes.data(), bytes.size(), img)) << c.file;
        EXPECT_EQ(img.width, c.w) << c.file;
        EXPECT_EQ(img.height, c.h) << c.file;
        EXPECT_EQ(img.pixels[0], c.first) << c.file << std::hex << " " << img.pixels[0];
        // One byte short is a truncated file.
        EXPECT_FALSE(DecodeImageArgb(bytes.data(), bytes.size() - 1, img)) << c.file;
    }
}

namespace {

// A run-length TGA of one colour: a huge picture in a small file.
std::string MakeFlatRleTga(int w, int h)
{
    std::string t(18, '\0');
    t[2] = 10;
    t[12] = static_cast<char>(w & 0xFF);
    t[13] = static_cast<char>(w >> 8);
    t[14] = static_cast<char>(h & 0xFF);
    t[15] = static_cast<char>(h >> 8);
    t[16] = 32;
    t[17] = 0x28;
    uint64_t left = static_cast<uint64_t>(w) * static_cast<uint64_t>(h);
    while (left > 0) {
        const uint64_t run = left < 128 ? left : 128;
        // A packet's first byte has the top bit set for a run and holds the length less one, so
        // 128 pixels, the longest run, give 0xFF. A 4097 by 4096 picture thus takes 131104 packets
        // of 5 bytes, about 640 KB.
        t += static_cast<char>(0x80 | (run - 1));
        t += std::string("\x10\x20\x30\xFF", 4);
        left -= run;
    }
    return t;
}

}  // namespace

TEST(ImageDecoder, PicturesOverThePixelCapAreRefusedFromTheirHeader)
{
    struct Case {
        int w, h;
        bool over;
    };
    // The cap counts pixels and not side lengths: 4096 * 4096 is just allowed, one more column is
    // over, and 65535 by 1 passes despite its width.
    const Case cases[] = {{4096, 4096, false}, {4097, 4096, true}, {16384, 16384, true}, {65535, 1, false}};
    for (const Case& c : cases) {
        // The header alone tells: an uncompressed TGA header with no pixels behind it.
        std::string header(18, '\0');
        header[2] = 2;
        header[12] = static_cast<char>(c.w & 0xFF);
        header[13] = static_cast<char>(c.w >> 8);
        header[14] = static_cast<char>(c.h & 0xFF);
        header[15] = static_cast<char>(c.h >> 8);
        header[16] = 32;
        int w = 0, h = 0;
        EXPECT_EQ(ImageOverPixelCap(header.data(), header.size(), &w, &h), c.over) << c.w << "x" << c.h;
        // The size is reported for refused pictures too.
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
    // A complete picture just over the cap decodes to nothing; one just under decodes.
    ImageArgb image;
    const std::string over = MakeFlatRleTga(4097, 4096);
    EXPECT_FALSE(DecodeImageArgb(over.data(), over.size(), image));
    EXPECT_EQ(image.width, 0);
    EXPECT_TRUE(image.pixels.empty());
    const std::string under = MakeFlatRleTga(4096, 64);
    ASSERT_TRUE(DecodeImageArgb(under.data(), under.size(), image));
    EXPECT_EQ(image.width, 4096);
    EXPECT_EQ(image.pixels[0], 0xFF302010u);
}
