#pragma once
// The small rule languages of a game's parameters ("promts", "achievements", "finds"): pieces joined by '|'.
#include <cstddef>
#include <set>
#include <string>
#include <string_view>

// The pieces of the text, split at every '|': each distinct piece once, in ascending text order (the order in
// which the rules apply, whatever order they were written in). Empty pieces are left out.
std::set<std::string> SplitRulePieces(const std::string& text);

// A piece head '#' threshold '%' value, split at the first '#' and the first '%'.
struct RulePiece {
    std::string_view head;
    std::string_view threshold;
    std::string_view value;
};
// False for a piece without both marks or with the '%' before the '#'.
bool SplitRulePiece(std::string_view piece, RulePiece* out);

// The position of the name in a table of kind names (names compare exactly), -1 for none.
template <size_t N>
int RuleKindOf(const char* const (&names)[N], std::string_view name)
{
    for (size_t kind = 0; kind < N; ++kind)
        if (name == names[kind]) return static_cast<int>(kind);
    return -1;
}
