// The program registers the dialogs that work on the profiles at start-up; these tests load the same layouts.
#include <gtest/gtest.h>

#include "ProfileDialogs.h"

namespace {

class ProfileDialogsRegistered : public ::testing::Environment {
public:
    void SetUp() override { RegisterProfileDialogs(); }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new ProfileDialogsRegistered);

}  // namespace
