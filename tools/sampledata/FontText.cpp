/*
 * Reads a bitmap font and paints UTF-8 text with it. Load fills a table of 256 glyphs indexed by
 * single-byte code and keeps the decoded glyph picture. Width and Draw both turn their text into
 * those codes through Bytes and add up the same advances, so measured and painted lines agree;
 * Wrap and DrawWrapped build on them. Load has to succeed before text is measured or drawn, which
 * SampleFont ensures for the fonts it hands out.
 */
#include "FontText.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>

#include "ImageDecoder.h"

namespace {

// The Windows-1251 byte of a code point: ASCII, the Cyrillic letters and the few signs the sample writes; 0 for
// anything else (drawn as nothing).
int ByteOf(uint32_t cp)
{
    if (cp < 0x80) return static_cast<int>(cp);
    // The range maps in order onto 0xC0..0xFF: 0x0410 becomes 0xC0 and 0x044F becomes 0xFF.
    if (cp >= 0x0410 && cp <= 0x044F) return static_cast<int>(0xC0 + (cp - 0x0410));
    switch (cp) {
    case 0x0401: return 0xA8;
    case 0x0451: return 0xB8;
    case 0x2013: return 0x96;
    case 0x2014: return 0x97;
    case 0x2018: return 0x91;
    case 0x2019: return 0x92;
    case 0x201C: return 0x93;
    case 0x201D: return 0x94;
    case 0x2026: return 0x85;
    case 0x00A0: return 0xA0;
    default: return 0;
    }
}

std::vector<int> Bytes(std::string_view utf8)
{
    std::vector<int> out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        uint32_t cp = b;
        size_t n = 1;
        // The lead byte gives the sequence length and the top bits. For D0 90, cp starts as 0x10,
        // then 0x10 << 6 | 0x10 is 0x0410, which ByteOf turns into 0xC0.
        if (b >= 0xF0) cp = b & 0x07, n = 4;
        else if (b >= 0xE0) cp = b & 0x0F, n = 3;
        else if (b >= 0xC0) cp = b & 0x1F, n = 2;
        // The size check stops a sequence cut off at the end of the text from reading past it.
        for (size_t k = 1; k < n && i + k < utf8.size(); ++k) cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += n;
        out.push_back(ByteOf(cp));
    }
    return out;
}

}  // namespace

bool FontText::Load(const std::filesystem::path& description)
{
    std::ifstream in(description, std::ios::binary);
    if (!in) return false;
    std::string bitmap;
    for (std::string line; std::getline(in, line);) {
        // The stream is binary, so a Windows line end leaves its '\r', which would otherwise
        // become part of the bitmap's file name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("Bitmap=", 0) == 0) bitmap = line.substr(7);
        if (line.rfind("Char=", 0) != 0) continue;
        unsigned code = 0;
        Glyph g;
        int height = 0;
        // The code is hexadecimal, the other six fields decimal. A line lacking a field, or with a
        // code beyond the table, is skipped without failing the load.
        if (std::sscanf(line.c_str() + 5, "%x,%d,%d,%d,%d,%d,%d", &code, &g.x, &g.y, &g.width, &height, &g.pre, &g.post) != 7 ||
            code > 255)
            continue;
        g.present = true;
        glyphs_[code] = g;
        // The tallest glyph sets the line height, and Draw copies that many rows for every glyph,
        // whatever its own height.
        lineHeight_ = std::max(lineHeight_, height);
    }
    if (bitmap.empty()) return false;
    std::ifstream png(description.parent_path() / bitmap, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    ImageArgb image;
    if (bytes.empty() || !DecodeImageArgb(bytes.data(), bytes.size(), image)) return false;
    pictureWidth_ = image.width;
    pictureHeight_ = image.height;
    picture_ = std::move(image.pixels);
    return lineHeight_ > 0;
}

int FontText::Width(std::string_view utf8) const
{
    int w = 0;
    for (int b : Bytes(utf8))
        if (glyphs_[b].present) w += glyphs_[b].pre + glyphs_[b].width + glyphs_[b].post;
    return w;
}

void FontText::Draw(Canvas& c, std::string_view utf8, int x, int y, uint32_t colour) const
{
    const uint32_t alpha = colour >> 24;
    for (int b : Bytes(utf8)) {
        const Glyph& g = glyphs_[b];
        if (!g.present) continue;
        x += g.pre;
        for (int row = 0; row < lineHeight_; ++row)
            for (int col = 0; col < g.width; ++col) {
                const int px = g.x + col, py = g.y + row;
                if (px < 0 || py < 0 || px >= pictureWidth_ || py >= pictureHeight_) continue;
                // Only the picture's alpha is used; the colour comes from the caller. A cover of
                // 128 with a colour alpha of 128 blends at 128 * 128 / 255 = 64.
                const uint32_t cover = picture_[static_cast<size_t>(py) * pictureWidth_ + px] >> 24;
                if (cover == 0) continue;
                c.Blend(x + col, y + row, (colour & 0x00FFFFFF) | ((cover * alpha / 255) << 24));
            }
        x += g.width + g.post;
    }
}

void FontText::DrawCentred(Canvas& c, std::string_view utf8, int centreX, int y, uint32_t colour) const
{
    Draw(c, utf8, centreX - Width(utf8) / 2, y, colour);
}

std::vector<std::string> FontText::Wrap(std::string_view utf8, int width) const
{
    std::vector<std::string> lines;
    std::istringstream paragraphs{std::string(utf8)};
    for (std::string paragraph; std::getline(paragraphs, paragraph, '\n');) {
        std::istringstream words(paragraph);
        std::string line;
        for (std::string word; words >> word;) {
            const std::string longer = line.empty() ? word : line + " " + word;
            // A word wider than the limit still gets a line of its own, because an empty line
            // accepts any word. Runs of spaces shrink to one.
            if (!line.empty() && Width(longer) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
        }
        // Pushed even when empty, so a blank line in the text keeps its height in DrawWrapped.
        lines.push_back(line);
    }
    return lines;
}

int FontText::DrawWrapped(Canvas& c, std::string_view utf8, int x, int y, int width, uint32_t colour, int pitch) const
{
    const int step = pitch > 0 ? pitch : lineHeight_;
    const std::vector<std::string> lines = Wrap(utf8, width);
    for (size_t i = 0; i < lines.size(); ++i) Draw(c, lines[i], x, y + static_cast<int>(i) * step, colour);
    return static_cast<int>(lines.size()) * step;
}

const FontText& SampleFont(const std::filesystem::path& root, const std::string& relative)
{
    static std::map<std::string, std::unique_ptr<FontText>> fonts;
    const std::string key = (root / relative).string();
    // Each font is loaded once per path. Entries are never erased, so the returned reference stays
    // valid for later callers.
    auto& font = fonts[key];
    if (!font) {
        font = std::make_unique<FontText>();
        if (!font->Load(root / relative)) {
            std::fprintf(stderr, "cannot read the font %s (make it with fontgen first)\n", key.c_str());
            std::exit(1);
        }
    }
    return *font;
}
