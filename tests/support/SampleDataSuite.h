#pragma once
// A test suite that works in sample-data/ with the real file-system module as g_Vfs.
#include <string>

#include <gtest/gtest.h>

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
