#pragma once
// A tiny ARGB raster for generating the sample game's pictures: fills, gradients, discs, frames.
#include <cstdint>
#include <string>
#include <vector>

class Canvas {
public:
    Canvas(int width, int height, uint32_t fill = 0);

    int Width() const { return w_; }
    int Height() const { return h_; }
    uint32_t& At(int x, int y) { return px_[static_cast<size_t>(y) * w_ + x]; }
    uint32_t At(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }
    const std::vector<uint32_t>& Pixels() const { return px_; }

    // Vertical gradient from top to bottom colour.
    void Gradient(uint32_t top, uint32_t bottom);
    void FillRect(int x, int y, int w, int h, uint32_t color);
    // Alpha-blends color over what is there.
    void Blend(int x, int y, uint32_t color);
    void Disc(float cx, float cy, float r, uint32_t color);
    void Ring(float cx, float cy, float r, float thickness, uint32_t color);
    void Frame(int x, int y, int w, int h, int thickness, uint32_t color);

    bool SavePng(const std::string& path) const;

private:
    int w_, h_;
    std::vector<uint32_t> px_;
};

uint32_t Lerp(uint32_t a, uint32_t b, float t);
// Toward white by t in (0, 1], toward black by -t for a negative t.
uint32_t Shade(uint32_t colour, float t);
// A filled ellipse, lighter toward its top left.
void Blob(Canvas& c, float cx, float cy, float rx, float ry, uint32_t colour);
