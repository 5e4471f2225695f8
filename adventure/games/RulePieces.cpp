#include "RulePieces.h"

std::set<std::string> SplitRulePieces(const std::string& text)
{
    std::set<std::string> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('|', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) pieces.insert(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}
