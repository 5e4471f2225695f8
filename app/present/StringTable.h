#pragma once
// A table of named texts read from a "[HGESTRINGTABLE]" file.
#include <string>
#include <string_view>
#include <vector>

class ScriptHost;

class StringTable {
public:
    static constexpr size_t kMaxName = 63;

    // Reads the file through the engine's resource loading; a bad file logs a message and leaves what was
    // read so far.
    explicit StringTable(const char* filename);
    StringTable(const char* filename, ScriptHost& host);

    // The text of the name, null when there is none; the latest entry of a name wins.
    const char* GetString(std::string_view name) const;
    size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        std::string name;
        std::string value;
    };
    void Read(const char* filename, ScriptHost& host);
    void ParseText(std::string_view text, const char* filename, ScriptHost& host);

    std::vector<Entry> entries_;
};
