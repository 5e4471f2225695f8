/*
 * Cuts rule texts into pieces and a piece into its three fields by plain searching.
 */
#include "RulePieces.h"

std::set<std::string> SplitRulePieces(const std::string& text)
{
    std::set<std::string> pieces;
    size_t start = 0;
    // Start may equal the size after a trailing '|'; that pass finds an empty piece, adds nothing
    // and ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('|', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) pieces.insert(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

bool SplitRulePiece(std::string_view piece, RulePiece* out)
{
    const size_t hash = piece.find('#');
    const size_t percent = piece.find('%');
    if (hash == std::string_view::npos || percent == std::string_view::npos || percent < hash) return false;
    // The fields are views into the caller's text, which must outlive them. "find#10%5" gives
    // "find", "10" and "5".
    out->head = piece.substr(0, hash);
    out->threshold = piece.substr(hash + 1, percent - hash - 1);
    out->value = piece.substr(percent + 1);
    return true;
}
