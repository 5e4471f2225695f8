#pragma once
// Makes the dialogs that work on the profiles creatable by their class names; start-up calls it.
void RegisterProfileDialogs();
