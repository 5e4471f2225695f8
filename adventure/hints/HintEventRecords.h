#pragma once
// What happened in this frame, as the guided hints test it: the buttons clicked and dialogs shown or closed
// (by their unique names), the type of the composite part picked up and of the object found, and the two
// records nothing fills (a composite made, an object rotated). The driver empties them after every pass it
// makes; a frame it skips keeps them for the next. The match-3 game's first plays of its pair and fallen-objects
// kinds are kept across frames until a step uses them.
#include <set>
#include <string>

struct HintEventRecords {
    std::set<std::string> clickedButtons;
    std::set<std::string> closedDialogs;
    std::set<std::string> shownDialogs;
    std::string pickedComposite;
    std::string foundObject;
    std::string createdComposite;  // no event source sets it
    bool objectRotated = false;    // no event source sets it

    bool firstPairGamePlay = false;
    bool firstFallenGamePlay = false;

    // The records of one frame, not the first plays.
    void ClearFrame();
};

// The one set of records of the program.
HintEventRecords& HintEvents();

// The receivers of the reports of the toolkit and the games (gui/HintReports.h), installed at start-up.
void InstallHintEventReceivers();
