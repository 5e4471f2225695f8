#pragma once
// Makes the dialogs of the story (comics, dialogues, help, hints, promts, the close-up window, the maps, the
// achievements, the collection and the tutorial) creatable by their class names; start-up calls it before the
// layouts load.
void RegisterAdventureDialogs();
