#pragma once
// Text painted into the sample pictures with the game's own fonts: an "[HGEFONT]" description and its glyph
// picture as tools/fontgen writes them (Windows-1251 glyphs, white with the coverage as alpha).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Canvas.h"

class FontText {
public:
    // Reads the description and the picture it names beside it; false when either is missing or unreadable.
    bool Load(const std::filesystem::path& description);
    int LineHeight() const { return lineHeight_; }
    // The width of a line of UTF-8 text.
    int Width(std::string_view utf8) const;
    // One line with its top-left corner at (x, y), each glyph's coverage blended in the colour.
    void Draw(Canvas& c, std::string_view utf8, int x, int y, uint32_t colour) const;
    void DrawCentred(Canvas& c, std::string_view utf8, int centreX, int y, uint32_t colour) const;
    // The words of the text in lines no wider than width; a "\n" starts a new line.
    std::vector<std::string> Wrap(std::string_view utf8, int width) const;
    // The wrapped text from (x, y) down, lines `pitch` apart (the line height when 0); the height used.
    int DrawWrapped(Canvas& c, std::string_view utf8, int x, int y, int width, uint32_t colour, int pitch = 0) const;

private:
    struct Glyph {
        bool present = false;
        int x = 0, y = 0, width = 0, pre = 0, post = 0;
    };
    Glyph glyphs_[256];
    int lineHeight_ = 0;
    int pictureWidth_ = 0, pictureHeight_ = 0;
    std::vector<uint32_t> picture_;
};

// A font of the sample-data folder by its description's path below it ("Data/Fonts/fnt_main.fnt"); the run
// stops with a message naming the file when it cannot be read, as a picture without its text would be wrong.
const FontText& SampleFont(const std::filesystem::path& root, const std::string& relative);
