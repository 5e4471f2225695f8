#pragma once
// The history comics of the main menu ("Data/Scripts/Game/History.xml", root "History"): the pages' sprite
// names in page order, looked up in the main resource set.
#include <string>
#include <vector>

#include "XmlBinding.h"

inline constexpr const char* kHistoryPath = "Data/Scripts/Game/History.xml";
inline constexpr const char* kHistoryRoot = "History";

struct THistoryCommics {
    std::vector<std::string> pages;  // "vector"

    bool operator==(const THistoryCommics&) const = default;
};

void DeclareSchema(MemberTiXmlBinding<THistoryCommics>& schema);

// The standard loader; false for a null path, a file found nowhere or another root.
bool LoadHistoryCommics(const char* path, THistoryCommics* history);
