#pragma once
// Data paths as the data and the code write them: either separator, any letter case ("Data" and "data" are one
// folder). A path never leaves the data root.
#include <string>
#include <string_view>

// Splits on '/' and '\', drops empty and "." parts and joins with '/'. False for an absolute path, a drive
// letter or a ".." part: such a path would leave the data root.
bool NormalizeDataPath(std::string_view path, std::string& out);

// The file or folder on disk that the data path names under root (empty root: the working directory), found
// without regard to ASCII letter case; an exact spelling wins. Empty when nothing matches or the path is refused.
std::string ResolveDataPath(std::string_view path, const std::string& root = std::string());

// Makes the folders of the data path under root that do not exist yet, each found first without regard to
// letter case (so "data/Maps" goes into an existing "Data/Maps"); the folder on disk, or empty when the path is
// refused, a part is a file, or a folder cannot be made.
std::string CreateDataFolder(std::string_view path, const std::string& root = std::string());

// ASCII-only case folding, the way file names and XML child names compare; the process locale is never used.
char AsciiLower(char c);
bool EqualsNoCase(std::string_view a, std::string_view b);
std::string ToLowerAscii(std::string_view s);
