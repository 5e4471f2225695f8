#pragma once
// Hands the GUI toolkit to the shell's table at start-up.

void InstallGuiShellServices();
