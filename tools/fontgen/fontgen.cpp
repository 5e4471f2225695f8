// fontgen <font.ttf> <pixel height> <out.fnt>: renders the glyphs of the Windows-1251 code page with FreeType
// into a texture beside the description (<out>.png) and writes the "[HGEFONT]" description naming it.
// Glyphs are white with the coverage as alpha, each in a cell one line high so that all share the baseline.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ImageDecoder.h"

namespace {

// Unicode code points of the bytes 0x80 to 0xBF of Windows-1251 (0 where the code page has none); below 0x80
// the code page is ASCII, and 0xC0 to 0xFF are U+0410 to U+044F.
constexpr uint32_t kHigh1251[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C,
    0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122, 0x0459, 0x203A,
    0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9,
    0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

uint32_t CodePoint1251(int byte)
{
    if (byte < 0x20 || byte == 0x7F) return 0;  // control characters draw nothing
    if (byte < 0x80) return static_cast<uint32_t>(byte);
    if (byte < 0xC0) return kHigh1251[byte - 0x80];
    return 0x0410 + static_cast<uint32_t>(byte - 0xC0);
}

struct Glyph {
    int code = 0;
    int width = 0, rows = 0, left = 0, top = 0, advance = 0;
    std::vector<uint8_t> coverage;
    int x = 0, y = 0;  // cell position in the texture
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <font.ttf> <pixel height> <out.fnt>\n", argv[0]);
        return 2;
    }
    const int pixelHeight = std::atoi(argv[2]);
    namespace fs = std::filesystem;
    fs::path fnt(argv[3]);
    fs::path png = fs::path(fnt).replace_extension(".png");

    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, argv[1], 0, &face) || FT_Set_Pixel_Sizes(face, 0, pixelHeight)) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    const int lineHeight = static_cast<int>((face->size->metrics.ascender - face->size->metrics.descender) >> 6);

    std::vector<Glyph> glyphs;
    for (int byte = 0; byte < 256; ++byte) {
        uint32_t cp = CodePoint1251(byte);
        if (!cp) continue;
        FT_UInt index = FT_Get_Char_Index(face, cp);
        if (!index || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL)) continue;
        const FT_GlyphSlot slot = face->glyph;
        Glyph g;
        g.code = byte;
        g.width = static_cast<int>(slot->bitmap.width);
        g.rows = static_cast<int>(slot->bitmap.rows);
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.advance = static_cast<int>(slot->advance.x >> 6);
        g.coverage.resize(static_cast<size_t>(g.width) * g.rows);
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < g.width; ++c)
                g.coverage[static_cast<size_t>(r) * g.width + c] =
                    slot->bitmap.buffer[static_cast<size_t>(r) * slot->bitmap.pitch + c];
        glyphs.push_back(std::move(g));
    }

    // Cells in rows, one pixel apart so that filtering never mixes neighbours.
    const int texWidth = 512;
    int x = 1, y = 1;
    for (Glyph& g : glyphs) {
        int w = std::max(g.width, 1);
        if (x + w + 1 > texWidth) {
            x = 1;
            y += lineHeight + 1;
        }
        g.x = x;
        g.y = y;
        x += w + 1;
    }
    int texHeight = 1;
    while (texHeight < y + lineHeight + 1) texHeight *= 2;

    std::vector<uint32_t> pixels(static_cast<size_t>(texWidth) * texHeight, 0x00FFFFFFu);
    for (const Glyph& g : glyphs)
        for (int r = 0; r < g.rows; ++r) {
            int py = g.y + ascender - g.top + r;
            if (py < g.y || py >= g.y + lineHeight) continue;
            for (int c = 0; c < g.width; ++c) {
                uint32_t a = g.coverage[static_cast<size_t>(r) * g.width + c];
                pixels[static_cast<size_t>(py) * texWidth + g.x + c] = (a << 24) | 0x00FFFFFFu;
            }
        }
    if (!WritePngArgb(png.string(), pixels.data(), texWidth, texHeight)) {
        std::fprintf(stderr, "cannot write %s\n", png.c_str());
        return 1;
    }

    FILE* out = std::fopen(fnt.string().c_str(), "wb");
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", fnt.c_str());
        return 1;
    }
    std::fprintf(out, "[HGEFONT]\r\n\r\nBitmap=%s\r\n\r\n", png.filename().string().c_str());
    for (const Glyph& g : glyphs) {
        int pre = g.left;
        int post = g.advance - g.left - g.width;
        std::fprintf(out, "Char=%02X,%d,%d,%d,%d,%d,%d\r\n", g.code, g.x, g.y, g.width, lineHeight, pre, post);
    }
    std::fclose(out);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    std::printf("%zu glyphs, %dx%d texture, line height %d\n", glyphs.size(), texWidth, texHeight, lineHeight);
    return 0;
}
