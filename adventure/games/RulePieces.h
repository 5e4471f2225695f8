#pragma once
// The small rule languages of a game's parameters ("promts", "achievements", "finds"): pieces joined by '|'.
#include <set>
#include <string>

// The pieces of the text, split at every '|': each distinct piece once, in ascending text order (the order in
// which the rules apply, whatever order they were written in). Empty pieces are left out.
std::set<std::string> SplitRulePieces(const std::string& text);
