#pragma once
// Helpers of the presentation tests: scripts held in memory, and the real engine run headless.
#include <map>
#include <string>
#include <vector>

#include "ResourceScript.h"

// Scripts by name, and every logged line.
class MemoryHost final : public ScriptHost {
public:
    std::map<std::string, std::string> files;
    std::vector<std::string> log;

    bool Load(const char* name, std::string& text) override
    {
        auto it = files.find(name ? name : "");
        if (it == files.end()) return false;
        text = it->second;
        return true;
    }
    void Log(const char* line) override { log.emplace_back(line); }
};
