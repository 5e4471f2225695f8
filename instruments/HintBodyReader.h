#pragma once
// Start-up: the guided hints read the live world's bodies through the shell's physics body query.
void InstallHintBodyReader();
