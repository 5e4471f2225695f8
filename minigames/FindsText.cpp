/*
 * Empties both lists, then has the game base's parser fill them.
 */
#include "FindsText.h"

void ParseFinds(const std::string& text, std::vector<FindEntry>* mandatory, std::vector<FindEntry>* optional)
{
    mandatory->clear();
    optional->clear();
    CBaseGame::ParseFindsText(text, mandatory, optional);
}
