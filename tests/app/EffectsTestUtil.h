#pragma once
// Helpers of the effects tests: pictures as file bytes, and the sample game served by the real file-system
// module.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Every test of the effects runs on one back buffer of this size (the headless engine keeps its first size).
inline constexpr int kEffectsWidth = 128;
inline constexpr int kEffectsHeight = 96;

// The bytes of a PNG file holding the pixels (ARGB rows from the top).
std::string PngBytes(const std::vector<uint32_t>& pixels, int width, int height);
// A width x height picture of one colour.
std::string SolidPng(int width, int height, uint32_t colour);

// Works in sample-data/ with the real file-system module in place of g_Vfs for the whole suite.
class SampleDataSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override { ASSERT_TRUE(s_ready) << "sample data fixture set-up failed"; }

private:
    static std::string s_previousFolder;
    static void* s_module;
    static bool s_ready;
};
