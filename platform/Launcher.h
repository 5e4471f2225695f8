#pragma once
// Opening a web address with the desktop's opener, safely: only http and https addresses, passed as one
// argument to the opener program, never through a shell.
#include <string>
#include <vector>

// True for an address the game may hand to the browser.
bool IsWebAddress(const std::string& address);

// The command that would be run: the opener (GAME_OPENER when set, else "xdg-open") and the address.
std::vector<std::string> WebLaunchCommand(const std::string& address);

// Runs the opener for the address and waits for it to hand the address on; false for a refused address, a
// failed start or an opener that reports failure.
bool LaunchWebAddress(const std::string& address);
