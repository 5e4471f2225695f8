#pragma once
// List documents: a root "Objects" whose "Object" children each hold, as text, the path of one document of a
// single record type. They are walked here by hand, not bound.
#include <string>
#include <vector>

inline constexpr const char* kObjectListRoot = "Objects";
inline constexpr const char* kObjectListItem = "Object";

// What reading a list document found.
enum class ObjectListStatus {
    Unreadable,  // no such file, or it does not parse
    OtherRoot,   // a document, but of another kind: its root is not exactly "Objects"
    Listed,
};

// The listed paths in document order, read through the file-system module only; an "Object" without text is
// skipped. No paths unless the status is Listed.
ObjectListStatus ReadObjectListStatus(const char* path, std::vector<std::string>* paths);
// Whether the status is Listed.
bool ReadObjectList(const char* path, std::vector<std::string>* paths);
