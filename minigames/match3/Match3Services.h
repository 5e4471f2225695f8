#pragma once
// What the match-3 game asks of the hidden-object adventure beyond the game base: the HUD circle lights, the
// hint-step system's events and the game flow's level-end wait.
// The circle lights are the running game flow's (adventure/flow/CircleLights.h); InstallMatch3Makers installs
// the flow's level-end countdown (LevelEndingFlag) as the level-end reader. The hint events go to the guided
// hints.
#include "hgeVector.h"
// The screen position of a HUD circle light: the counter place of light `index` of the running flow's open row;
// false for an unknown index or without a running flow.
bool FindCircleLight(int index, hgeVector* position);
// The hint-step system: the event flag of an ended level is cleared, and the first pair or fallen-object goal
// seen is reported (goal code 5 or 4); other codes report nothing.
void ClearEndedGameHintFlag();
void RaiseFirstGoalHintEvent(int goal);
// Whether the game flow waits between the won game and its end dialog (it keeps updating the game then): the
// reader InstallMatch3Makers installs; without one the wait is never reported. Null puts the default back.
using LevelEndReader = bool (*)();
void SetLevelEndReader(LevelEndReader reader);
bool IsLevelEndPending();
