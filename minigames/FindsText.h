#pragma once
// The "finds" parameter read into its mandatory and optional candidates without building a find list (the
// game base's SetFinds builds one as well). Kept for the callers that read the candidates themselves.
#include <string>
#include <vector>

#include "CBaseGame.h"

// Both lists are emptied first.
void ParseFinds(const std::string& text, std::vector<FindEntry>* mandatory, std::vector<FindEntry>* optional);
