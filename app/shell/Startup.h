#pragma once
// The program's start-up and shut-down around the engine loop.
#include <string>
#include <vector>

// Runs the game: 0 after a normal run or a start-up that ended quietly, -1 when another copy already runs.
// The command line is searched for "novfs" and "fast_accept" anywhere, even inside longer words.
int GameMain(const std::string& commandLine);

// Loads the file-system module (and calls its Init once) and the video module; a missing module leaves its
// interface null, and a second call keeps the interfaces already taken.
void LoadPluginModules();

// The address of the exit-time shortcut file: the text after "URL=" on the first line holding it, without
// the line's end; empty when the file or the line is missing.
std::string ReadShortcutAddress(const std::string& path);

// A second copy of the game asked this one to show its window: bring it to the front (once per frame).
void BringToFrontWhenAsked();
