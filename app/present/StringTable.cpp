/*
 * Turns the text of a string table file into name and value pairs and looks them up by name. Both
 * constructors go through Read, which takes the whole text from a host, and ParseText, which walks
 * it once with a single index and appends each finished pair to entries_. A format error ends the
 * walk at that point. GetString then searches the pairs from the back.
 */
#include "StringTable.h"

#include "ResourceScript.h"

namespace {

constexpr std::string_view kHeader = "[HGESTRINGTABLE]";

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

void LogFormat(const char* filename, ScriptHost& host)
{
    std::string line = std::string("String table ") + (filename ? filename : "") + " has incorrect format.";
    host.Log(line.c_str());
}

}  // namespace

StringTable::StringTable(const char* filename)
{
    Read(filename, EngineScriptHost());
}

StringTable::StringTable(const char* filename, ScriptHost& host)
{
    Read(filename, host);
}

const char* StringTable::GetString(std::string_view name) const
{
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->name == name) return it->value.c_str();
    return nullptr;
}

void StringTable::Read(const char* filename, ScriptHost& host)
{
    std::string text;
    if (!filename || !host.Load(filename, text)) return;
    ParseText(text, filename, host);
}

void StringTable::ParseText(std::string_view text, const char* filename, ScriptHost& host)
{
    // When there is no zero byte, find returns npos and substr keeps the whole text.
    text = text.substr(0, text.find('\0'));
    if (text.substr(0, kHeader.size()) != kHeader) {
        LogFormat(filename, host);
        return;
    }
    const size_t n = text.size();
    // The header and the one character after it (the line break) are passed over; a file that is only the
    // header ends there.
    size_t i = kHeader.size() + 1 < n ? kHeader.size() + 1 : n;
    for (;;) {
        while (i < n && IsSpace(text[i])) ++i;
        if (i >= n) return;
        if (text[i] == ';') {
            while (i < n && text[i] != '\n') ++i;
            if (i < n) ++i;
            continue;
        }
        std::string name;
        while (i < n && text[i] != '=' && !IsSpace(text[i])) {
            // Characters past kMaxName are consumed but not kept, so a 70-character name is
            // stored, and found, as its first 63.
            if (name.size() < kMaxName) name += text[i];
            ++i;
        }
        if (i >= n) return;
        while (i < n && IsSpace(text[i])) ++i;
        if (i >= n || text[i] != '=') {
            LogFormat(filename, host);
            return;
        }
        ++i;
        while (i < n && IsSpace(text[i])) ++i;
        if (i >= n || text[i] != '"') {
            LogFormat(filename, host);
            return;
        }
        ++i;
        std::string value;
        while (i < n && text[i] != '"') {
            char c = text[i];
            // With "one", two blanks, a line break, three blanks and "two", the blanks on both
            // sides go and "one two" is stored.
            if (c == '\r' || c == '\n') {
                // A line break inside a value joins the lines with one blank.
                while (!value.empty() && IsSpace(value.back())) value.pop_back();
                while (i < n && IsSpace(text[i])) ++i;
                value += ' ';
                continue;
            }
            // The character after a backslash is taken literally, so an escaped quote does not
            // close the value; only n is translated, to a line break. A backslash that ends the
            // text is dropped.
            if (c == '\\') {
                if (i + 1 >= n) {
                    ++i;
                    break;
                }
                value += text[i + 1] == 'n' ? '\n' : text[i + 1];
                i += 2;
                continue;
            }
            value += c;
            ++i;
        }
        // A value cut off by the end of the text is stored as well.
        entries_.push_back({std::move(name), std::move(value)});
        if (i >= n) return;
        ++i;
    }
}
