#pragma once
// Hands the profile services to the shell's table at start-up.

void InstallProfileServices();
