#pragma once
// The instrument panel's groups: category number to display name, read from the categories document and
// walked in number order.
#include <map>
#include <string>

inline constexpr const char* kInstrumentCategoriesPath = "data/scripts/game/Categories.xml";
inline constexpr const char* kInstrumentCategoriesRoot = "Categories";

// Names in the display code page.
extern std::map<int, std::string> InstrumentCategories;

// Empties the map and fills it from the document (through the file-system module only): every "Category" with
// both a "name" and an "n" text; a later number replaces an earlier one. False when the document or its root
// is missing.
bool LoadInstrumentCategories(const char* path);
