#pragma once
// What every sample-data generator does around its drawing: read the folder it writes into from the command
// line, write files below it and say how the run went.
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

// The sample-data folder, the one argument; none, after the usage is printed, when it is missing.
std::optional<std::filesystem::path> SampleDataFolder(int argc, char** argv);

// The bytes as the whole file; false when it cannot be written.
bool WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);
bool WriteFileBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes);

// Makes the folders of path, then the file with write(path); names the file on stderr when that fails.
bool WriteOutput(const std::filesystem::path& path, const std::function<bool(const std::filesystem::path&)>& write);

// Prints "done" or "failed" and returns the exit code for it.
int FinishRun(bool ok);
