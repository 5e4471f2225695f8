#pragma once
// Opening a web address with the desktop's opener, safely: only http and https addresses, passed as one
// argument to the opener program, never through a shell.
#include <string>
#include <vector>

// True for an address the game may hand to the browser.
bool IsWebAddress(const std::string& address);

// The command that would be run: the opener (GAME_OPENER when set, else "xdg-open") and the address.
std::vector<std::string> WebLaunchCommand(const std::string& address);

// Starts the opener for the address, detached: the caller does not wait for it. False for a refused address or
// a failed start.
bool LaunchWebAddress(const std::string& address);
