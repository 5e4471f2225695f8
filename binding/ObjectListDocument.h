#pragma once
// List documents: a root "Objects" whose "Object" children each hold, as text, the path of one document of a
// single record type. They are walked here by hand, not bound.
#include <string>
#include <vector>

inline constexpr const char* kObjectListRoot = "Objects";
inline constexpr const char* kObjectListItem = "Object";

// The listed paths in document order, read through the file-system module only; an "Object" without text is
// skipped. False (and no paths) when the module has no such file or its root is not exactly "Objects".
bool ReadObjectList(const char* path, std::vector<std::string>* paths);
