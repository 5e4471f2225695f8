#pragma once
// Tutorial pages shown once per profile: a game type's page the first time the current player meets that game
// type, an inventory object's page the first time the player meets that object. The current profile keeps what
// it has seen in its progress (tutorial_pages_shown, tutorial_hints_shown), written with the progress.
#include <string_view>

class CTutorialDialog;

// Selects the page and opens the dialog unless the current profile has seen the page already; the page is then
// remembered as seen. False, with nothing remembered, without a dialog or a current profile, for a page seen
// before, for one the tutorial does not have, while the dialog is open, or when it refuses to open.
bool OpenTutorialPageOnceByType(CTutorialDialog* dialog, int gameType);
bool OpenTutorialPageOnceByName(CTutorialDialog* dialog, std::string_view inventoryObject);
