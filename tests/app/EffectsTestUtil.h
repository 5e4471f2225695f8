#pragma once
// Helpers of the effects tests: pictures as file bytes, and the sample game served by the real file-system
// module.
#include <cstdint>
#include <string>
#include <vector>

#include "SampleDataSuite.h"

// Every test of the effects runs on one back buffer of this size (the headless engine keeps its first size).
inline constexpr int kEffectsWidth = 128;
inline constexpr int kEffectsHeight = 96;

// The bytes of a PNG file holding the pixels (ARGB rows from the top).
std::string PngBytes(const std::vector<uint32_t>& pixels, int width, int height);
// A width x height picture of one colour.
std::string SolidPng(int width, int height, uint32_t colour);
