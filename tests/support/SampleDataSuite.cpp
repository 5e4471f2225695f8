/*
 * Runs a suite with the process's working folder moved to sample-data and the file-system module
 * open, then undoes both.
 */
#include "SampleDataSuite.h"

#include <unistd.h>

#include <cstdlib>

#include "VfsModule.h"

std::string SampleDataSuite::s_previousFolder;
void* SampleDataSuite::s_module = nullptr;
bool SampleDataSuite::s_ready = false;

void SampleDataSuite::SetUpTestSuite()
{
    char* cwd = getcwd(nullptr, 0);
    s_previousFolder = cwd ? cwd : "/";
    std::free(cwd);
    ASSERT_EQ(chdir(GAME_SOURCE_DIR "/sample-data"), 0);
    ASSERT_TRUE(OpenVfsModule(s_module));
    // A failed ASSERT above returns early, leaving this false so that SetUp fails the tests.
    s_ready = true;
}

void SampleDataSuite::TearDownTestSuite()
{
    CloseVfsModule(s_module);
    s_ready = false;
    if (chdir(s_previousFolder.c_str()) != 0) std::abort();
}
