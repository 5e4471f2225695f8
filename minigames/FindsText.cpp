#include "FindsText.h"

#include <cstdlib>
#include <set>

void ParseFinds(const std::string& text, std::vector<FindEntry>* mandatory, std::vector<FindEntry>* optional)
{
    mandatory->clear();
    optional->clear();
    std::set<std::string> pieces;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('|', start), text.size());
        if (end > start) pieces.insert(text.substr(start, end - start));
        start = end + 1;
    }
    for (const std::string& piece : pieces) {
        const size_t hash = piece.find('#');
        if (hash == std::string::npos) continue;
        const FindEntry entry{piece.substr(0, hash), std::atoi(piece.c_str() + hash + 1)};
        (piece.back() == '*' ? mandatory : optional)->push_back(entry);
    }
}
