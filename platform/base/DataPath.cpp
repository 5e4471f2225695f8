/*
 * Turns a data path into a real path on disk. ResolveDataPath and CreateDataFolder both clean the
 * path with NormalizeDataPath first, then walk it one part at a time, taking over the spelling
 * found on disk before going on to the next part. At a part without a match, ResolveDataPath gives
 * up with an empty string, while CreateDataFolder makes the folder. Nothing is remembered between
 * calls, so each one asks the disk again.
 */
#include "DataPath.h"

#include <dirent.h>
#include <sys/stat.h>


char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

std::string ToLowerAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = AsciiLower(c);
    return out;
}

bool NormalizeDataPath(std::string_view path, std::string& out)
{
    out.clear();
    if (path.empty()) return false;
    if (path[0] == '/' || path[0] == '\\') return false;
    if (path.size() >= 2 && path[1] == ':') return false;
    size_t start = 0;
    // The <= lets a path that ends in a separator run one last round with an empty part, which is
    // dropped: "Data\./Maps/" becomes "Data/Maps".
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        // Refused even where the path would stay inside the root, as in "a/../b". The parts before
        // it are already in out by then, so out means something only when the result is true.
        if (part == "..") return false;
        if (!part.empty() && part != ".") {
            if (!out.empty()) out += '/';
            out.append(part);
        }
        start = end + 1;
    }
    // A path such as "." or "./" has no parts left and is refused too.
    return !out.empty();
}

static bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The entry of dir whose name equals part without regard to case; the first in sorted order when several do.
static bool FindNoCase(const std::string& dir, const std::string& part, std::string& found)
{
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return false;
    bool any = false;
    while (dirent* e = readdir(d)) {
        if (!EqualsNoCase(e->d_name, part)) continue;
        // readdir returns entries in no fixed order, so the smallest name by byte value is kept:
        // "DATA" wins over "Data" on every run.
        if (!any || found.compare(e->d_name) > 0) found = e->d_name;
        any = true;
    }
    closedir(d);
    return any;
}

std::string ResolveDataPath(std::string_view path, const std::string& root)
{
    std::string norm;
    if (!NormalizeDataPath(path, norm)) return std::string();
    std::string base = root;
    if (!base.empty() && base.back() != '/') base += '/';
    // When the whole path is spelled as on disk, one stat settles it and no folder has to be read.
    if (Exists(base + norm)) return base + norm;

    std::string current = base;
    size_t start = 0;
    while (start < norm.size()) {
        size_t end = norm.find('/', start);
        if (end == std::string::npos) end = norm.size();
        std::string part = norm.substr(start, end - start);
        std::string candidate = current + part;
        if (!Exists(candidate)) {
            std::string found;
            // A non-empty current ends in '/' here, which is cut off for opendir; an empty one
            // means the working directory.
            if (!FindNoCase(current.empty() ? std::string() : current.substr(0, current.size() - 1), part, found))
                return std::string();
            candidate = current + found;
        }
        current = candidate;
        if (end < norm.size()) current += '/';
        start = end + 1;
    }
    return current;
}

std::string CreateDataFolder(std::string_view path, const std::string& root)
{
    std::string norm;
    if (!NormalizeDataPath(path, norm)) return std::string();
    std::string current = root;
    if (!current.empty() && current.back() != '/') current += '/';
    size_t start = 0;
    while (start < norm.size()) {
        size_t end = norm.find('/', start);
        if (end == std::string::npos) end = norm.size();
        const std::string part = norm.substr(start, end - start);
        std::string candidate = current + part;
        if (!Exists(candidate)) {
            // An existing folder in another spelling is used before a new one is made. When mkdir
            // fails, the second Exists accepts a folder that someone else made in the meantime.
            std::string found;
            if (FindNoCase(current.empty() ? std::string() : current.substr(0, current.size() - 1), part, found))
                candidate = current + found;
            else if (mkdir(candidate.c_str(), 0755) != 0 && !Exists(candidate))
                return std::string();
        }
        struct stat st;
        // The part found may be a file, which cannot hold the next part. Folders made earlier in
        // the walk stay on disk.
        if (stat(candidate.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::string();
        current = candidate;
        if (end < norm.size()) current += '/';
        start = end + 1;
    }
    return current;
}
