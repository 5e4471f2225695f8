#pragma once
// Makes the dialogs that work on the hidden-object adventure creatable by their class names; start-up calls it.
void RegisterAdventureDialogs();
