#pragma once
// The real file-system module for tests that read through it, opened as start-up does and installed as g_Vfs.
#include <gtest/gtest.h>

// Loads the module, makes it g_Vfs and initialises it in the current folder. Opened here rather than through
// the module loader so that it can be closed again: the module's exit-time release runs after its own statics
// are gone when the library stays loaded until exit.
::testing::AssertionResult OpenVfsModule(void*& module);

// Clears g_Vfs and unloads the module, if it was loaded.
void CloseVfsModule(void*& module);
