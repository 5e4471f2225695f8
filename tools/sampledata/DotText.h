#pragma once
// Capital letters and digits of five by seven dots, for the words and numbers painted into sample pictures.
#include <cstdint>
#include <string>

#include "Canvas.h"

// Draws the text with dots of scale x scale pixels, centred on (cx, cy); characters without a glyph leave a gap.
void DrawDotText(Canvas& c, const std::string& text, float cx, float cy, int scale, uint32_t colour);
