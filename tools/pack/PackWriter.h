#pragma once
// Writes the game's pack: a zip archive of stored (uncompressed) entries.
#include <string>
#include <utility>
#include <vector>

struct PackEntry {
    std::string name;  // path inside the pack, '/' separated
    std::string bytes;
};

// Writes the entries to file (through a temporary file renamed over it). False on any write error.
bool WritePack(const std::string& file, const std::vector<PackEntry>& entries);

// Collects every file below folder as entries named by their path relative to it, in sorted order.
std::vector<PackEntry> CollectFolder(const std::string& folder);
