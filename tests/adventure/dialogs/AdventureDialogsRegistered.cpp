// The program registers the story's dialogs at start-up; the tests that load layouts naming them do the same.
#include <gtest/gtest.h>

#include "AdventureDialogs.h"

namespace {

class AdventureDialogsRegistered : public ::testing::Environment {
public:
    void SetUp() override { RegisterAdventureDialogs(); }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new AdventureDialogsRegistered);

}  // namespace
