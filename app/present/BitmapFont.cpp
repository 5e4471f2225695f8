/*
 * Reads a text description of a bitmap font and draws strings with one sprite per character code.
 * The constructor parses the lines in order: a Bitmap line sets the texture, and the Char lines
 * after it cut their glyphs from that texture. Measuring and drawing look glyphs up the same way
 * and add up the same advances, so an aligned line starts where its drawn width needs it. A
 * description that cannot be read is logged and leaves a font that draws nothing.
 */
#include "BitmapFont.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "MemoryCounts.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

void SkipSpace(std::string_view s, size_t& i)
{
    while (i < s.size() && IsSpace(s[i])) ++i;
}

// "%d" as the description's pattern reads it: optional white space, sign and digits; false without digits.
bool ScanInt(std::string_view s, size_t& i, int& out)
{
    SkipSpace(s, i);
    size_t j = i;
    bool negative = false;
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) negative = s[j++] == '-';
    if (j >= s.size() || s[j] < '0' || s[j] > '9') return false;
    long long v = 0;
    // Digits beyond the cap are read but dropped: v never passes 999999999, which fits an int, and
    // i still lands behind the whole number.
    for (; j < s.size() && s[j] >= '0' && s[j] <= '9'; ++j)
        if (v < 100000000) v = v * 10 + (s[j] - '0');
    out = static_cast<int>(negative ? -v : v);
    i = j;
    return true;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Either line-end character splits and empty pieces are dropped, so a CR LF pair counts as one
// break. The views point into the text, which must outlive them.
std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = i;
        while (j < text.size() && text[j] != '\r' && text[j] != '\n') ++j;
        if (j > i) lines.push_back(text.substr(i, j - i));
        i = j + 1;
    }
    return lines;
}

}  // namespace

BitmapFont::BitmapFont(const char* filename, bool mipmap) : hge_(hgeCreate(HGE_VERSION))
{
    CountMemory(MemoryOwner::Fonts, sizeof(BitmapFont), 1);
    ReadDescription(filename, mipmap);
}

BitmapFont::~BitmapFont()
{
    CountMemory(MemoryOwner::Fonts, -static_cast<int64_t>(sizeof(BitmapFont)), -1);
    // Sprites go before the textures they draw from, and the engine reference goes last because
    // freeing the textures still uses it.
    for (auto& letter : letters_) letter.reset();
    if (texture_) hge_->Texture_Free(texture_);
    for (HTEXTURE t : earlierTextures_) hge_->Texture_Free(t);
    hge_->Release();
}

void BitmapFont::ReadDescription(const char* filename, bool mipmap)
{
    if (!filename) return;
    DWORD size = 0;
    void* data = hge_->Resource_Load(filename, &size);
    if (!data) {
        hge_->System_Log("Font %s cannot be read; its texts are not drawn", filename);
        return;
    }
    std::string text(static_cast<const char*>(data), size);
    hge_->Resource_Free(data);
    if (size_t zero = text.find('\0'); zero != std::string::npos) text.resize(zero);

    // The first line as it stands, an empty one included.
    std::string_view all(text);
    size_t firstEnd = all.find_first_of("\r\n");
    if (all.substr(0, firstEnd) != "[HGEFONT]") {
        hge_->System_Log("Font %s has incorrect format.", filename);
        return;
    }
    std::string_view rest = firstEnd == std::string_view::npos ? std::string_view() : all.substr(firstEnd);

    std::string folder(filename);
    // The picture's name is taken relative to the description's folder: fonts/main.fnt gives the
    // prefix fonts/. A slash counts only when there is no backslash.
    size_t sep = folder.rfind('\\');
    if (sep == std::string::npos) sep = folder.rfind('/');
    folder = sep == std::string::npos ? std::string() : folder.substr(0, sep + 1);

    int glyphs = 0;
    for (std::string_view line : Lines(rest)) {
        if (line.substr(0, 6) == "Bitmap") {
            // "Bitmap = %s": the name is the first word after the equals sign.
            size_t i = 6;
            SkipSpace(line, i);
            if (i >= line.size() || line[i] != '=') continue;
            ++i;
            SkipSpace(line, i);
            size_t j = i;
            while (j < line.size() && !IsSpace(line[j])) ++j;
            if (j == i) continue;
            std::string path = folder + std::string(line.substr(i, j - i));
            // Glyphs made on an earlier texture keep it until the font goes.
            if (texture_) earlierTextures_.push_back(texture_);
            texture_ = hge_->Texture_Load(path.c_str(), 0, mipmap);
            // Glyph lines after a picture that failed would have nothing to draw from, so reading
            // ends here and the failure is logged below.
            if (!texture_) break;
        } else if (line.substr(0, 4) == "Char") {
            size_t i = line.find('=');
            if (i == std::string_view::npos) continue;
            ++i;
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
            int code = 0;
            if (i < line.size() && line[i] == '"') {
                if (i + 1 >= line.size()) continue;
                // The byte after the quote is taken whatever it is, so three quotes in a row stand
                // for the quote itself. Unsigned, because bytes above 127 could otherwise give a
                // negative index.
                code = static_cast<unsigned char>(line[i + 1]);
                i += 2;
                if (i < line.size() && line[i] == '"') ++i;
            } else {
                size_t start = i;
                while (i < line.size() && HexDigit(line[i]) >= 0) {
                    // The value stops growing once it is past 0xFFFF, so a long run of digits
                    // cannot overflow, and it is refused below. The digits 41 give 4 * 16 + 1 =
                    // 65.
                    if (code <= 0xFFFF) code = code * 16 + HexDigit(line[i]);
                    ++i;
                }
                if (i == start || code > 255) continue;
            }
            // " , %d , %d , %d , %d , %d , %d": values that are missing stay 0.
            int v[6] = {0, 0, 0, 0, 0, 0};
            for (int& value : v) {
                SkipSpace(line, i);
                if (i >= line.size() || line[i] != ',') break;
                ++i;
                if (!ScanInt(line, i, value)) break;
            }
            // The six values are x, y, width and height in the texture, then the space before and
            // after the glyph.
            auto glyph = std::make_unique<hgeSprite>(texture_, static_cast<float>(v[0]), static_cast<float>(v[1]),
                                                     static_cast<float>(v[2]), static_cast<float>(v[3]));
            // The setters reach only glyphs that already exist, so a new one takes over the font's
            // current look here.
            glyph->SetColor(color_);
            glyph->SetZ(z_);
            glyph->SetBlendMode(blend_);
            letters_[code] = std::move(glyph);
            pre_[code] = static_cast<float>(v[4]);
            post_[code] = static_cast<float>(v[5]);
            if (v[3] > height_) height_ = static_cast<float>(v[3]);
            ++glyphs;
        }
    }
    // A font without its glyph lines draws every text as nothing.
    if (!texture_)
        hge_->System_Log("Font %s names no picture that can be read (\"Bitmap=\"); its texts are not drawn", filename);
    else if (glyphs == 0)
        hge_->System_Log("Font %s holds no glyph lines (\"Char=\"); its texts are not drawn", filename);
}

// Characters without a glyph borrow the question mark's; when that is missing too, -1 makes them
// take no width and draw nothing.
int BitmapFont::GlyphOf(unsigned char chr) const
{
    if (letters_[chr]) return chr;
    if (letters_['?']) return '?';
    return -1;
}

float BitmapFont::LineWidth(const char* text) const
{
    float w = 0;
    for (const char* p = text; *p && *p != '\n'; ++p) {
        int g = GlyphOf(static_cast<unsigned char>(*p));
        if (g >= 0) w += pre_[g] + letters_[g]->GetWidth() + post_[g] + tracking_;
    }
    return w;
}

// Without multiline only the first line is measured. A run of line breaks is skipped whole, since
// an empty line cannot be the widest, and the scale is applied once at the end because all lines
// share it.
float BitmapFont::GetStringWidth(const char* text, bool multiline) const
{
    if (!text || !*text) return 0;
    float widest = 0;
    const char* p = text;
    for (;;) {
        float w = LineWidth(p);
        if (w > widest) widest = w;
        if (!multiline) break;
        while (*p && *p != '\n') ++p;
        while (*p == '\n' || *p == '\r') ++p;
        if (!*p) break;
    }
    return widest * scale_ * proportion_;
}

float BitmapFont::AlignedStart(float x, int align, const char* line) const
{
    switch (align & HGETEXT_HORZMASK) {
    case HGETEXT_RIGHT: return x - GetStringWidth(line, false);
    // Half the width is rounded to a whole number, ties to the even one: a width of 41 moves the
    // start 20 to the left, not 20.5.
    case HGETEXT_CENTER: return x - std::nearbyint(GetStringWidth(line, false) / 2);
    default: return x;
    }
}

// The reveal index counts bytes of the text, line breaks included. A negative one draws the whole
// text and reports no pen position; otherwise a glyph drawn at that index is the last, and the pen
// is reported behind it.
void BitmapFont::Render(float x, float y, int align, const char* text, int revealIndex, int revealAlpha, float* penX,
                        float* penY)
{
    if (!text) return;
    auto report = [&](float px, float py) {
        if (penX && penY) {
            *penX = px;
            *penY = py;
        }
    };
    float fx = AlignedStart(x, align, text);
    float fy = y;
    const float hscale = scale_ * proportion_;
    for (int i = 0; text[i]; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            // Halves go to the even neighbour, as the line step always did.
            fy += std::nearbyint(height_ * scale_ * spacing_);
            fx = AlignedStart(x, align, text + i + 1);
            if (i == revealIndex) report(fx, fy);
            continue;
        }
        int g = GlyphOf(c);
        if (g < 0) {
            if (i == revealIndex) report(fx, fy);
            continue;
        }
        hgeSprite* glyph = letters_[g].get();
        fx += pre_[g] * hscale;
        bool revealing = revealIndex >= 0 && i == revealIndex && revealAlpha >= 0;
        // The sprite serves every occurrence of its character, so the reveal colour, white with
        // the given alpha, is undone right after this one draw.
        DWORD saved = glyph->GetColor();
        if (revealing) glyph->SetColor((static_cast<DWORD>(revealAlpha & 0xFF) << 24) | 0x00FFFFFF);
        glyph->RenderEx(fx, fy, rotation_, hscale, scale_);
        if (revealing) glyph->SetColor(saved);
        fx += (glyph->GetWidth() + post_[g] + tracking_) * hscale;
        if (revealIndex >= 0 && i == revealIndex) {
            report(fx, fy);
            return;
        }
    }
}

// Each glyph sprite keeps its own colour, so a change has to visit all of them; the depth and
// blend setters work the same way.
void BitmapFont::SetColor(DWORD col)
{
    color_ = col;
    for (auto& letter : letters_)
        if (letter) letter->SetColor(col);
}

void BitmapFont::SetZ(float z)
{
    z_ = z;
    for (auto& letter : letters_)
        if (letter) letter->SetZ(z);
}

void BitmapFont::SetBlendMode(int blend)
{
    blend_ = blend;
    for (auto& letter : letters_)
        if (letter) letter->SetBlendMode(blend);
}
