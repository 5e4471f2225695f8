#pragma once
// The end of a location, as the game flow decides it: whether every sub-location is done, closing the finished
// location in the progress, and the way on (the next location's pause, or the main menu after the last one).
// The location map shows the end and calls these at its stages.
#include "LocationFormat.h"

// Every sub-location of the location is done for the current profile: each result of a sub-location whose mood
// allows it is done (with the map on: its done flag; else: its last game played), and every sub-location has a
// result or is held back by a mood rule.
bool IsLocationDone(const TLocation& location);

// The finished location leaves the progress: no sub-location is current any more; the progress is saved.
void CloseFinishedLocation();

// Goes on from a finished location: to the next-location pause with the location that follows the current player
// block's in the sequence, or, after the last, to the main menu with the story marked finished and saved.
void LeaveFinishedLocation(const TLocation& location);
