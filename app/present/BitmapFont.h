#pragma once
// A font of glyph sprites cut from one texture, read from a "[HGEFONT]" description. Besides drawing a
// whole text it can reveal a text one character at a time: the character being revealed is drawn white at
// a given alpha and the pen position after it is reported.
#include <array>
#include <memory>
#include <vector>

#include "Engine.h"
#include "hgeSprite.h"

constexpr int HGETEXT_LEFT = 0;
constexpr int HGETEXT_RIGHT = 1;
constexpr int HGETEXT_CENTER = 2;
constexpr int HGETEXT_HORZMASK = 0x03;

class BitmapFont {
public:
    BitmapFont(const char* filename, bool mipmap = false);
    ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    // revealIndex and revealAlpha -1 for none; the pen outputs are written only when both are given.
    void Render(float x, float y, int align, const char* text, int revealIndex = -1, int revealAlpha = -1,
                float* penX = nullptr, float* penY = nullptr);
    // The first line's width, or with multiline the widest line's, in screen units.
    float GetStringWidth(const char* text, bool multiline = true) const;

    void SetColor(DWORD col);
    void SetZ(float z);
    void SetBlendMode(int blend);
    void SetScale(float s) { scale_ = s; }
    void SetProportion(float p) { proportion_ = p; }
    void SetRotation(float rot) { rotation_ = rot; }
    void SetTracking(float tracking) { tracking_ = tracking; }
    void SetSpacing(float spacing) { spacing_ = spacing; }

    DWORD GetColor() const { return color_; }
    float GetZ() const { return z_; }
    int GetBlendMode() const { return blend_; }
    float GetScale() const { return scale_; }
    float GetProportion() const { return proportion_; }
    float GetRotation() const { return rotation_; }
    float GetTracking() const { return tracking_; }
    float GetSpacing() const { return spacing_; }
    float GetHeight() const { return height_; }
    HTEXTURE GetTexture() const { return texture_; }

    // The glyph of a byte, null when it has none.
    hgeSprite* GetSprite(unsigned char chr) const { return letters_[chr].get(); }
    float GetPreWidth(unsigned char chr) const { return pre_[chr]; }
    float GetPostWidth(unsigned char chr) const { return post_[chr]; }

private:
    void ReadDescription(const char* filename, bool mipmap);
    // The glyph a byte draws with: its own, else that of '?', else -1.
    int GlyphOf(unsigned char chr) const;
    // Unscaled width of the line starting at text.
    float LineWidth(const char* text) const;
    float AlignedStart(float x, int align, const char* line) const;

    hgeEngine* hge_;
    HTEXTURE texture_ = 0;
    std::vector<HTEXTURE> earlierTextures_;
    std::array<std::unique_ptr<hgeSprite>, 256> letters_;
    std::array<float, 256> pre_{};
    std::array<float, 256> post_{};
    float height_ = 0;
    float scale_ = 1.0f;
    float proportion_ = 1.0f;
    float rotation_ = 0.0f;
    float tracking_ = 0.0f;
    float spacing_ = 1.0f;
    DWORD color_ = 0xFFFFFFFF;
    float z_ = 0.5f;
    int blend_ = BLEND_DEFAULT;
};
