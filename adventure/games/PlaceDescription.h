#pragma once
// The HUD text that takes the find list's place in the find variants that tell what to find in words (coinciding
// objects, differences, pairs): "place_desc" of the panel "right_menu" shows the game's description text while
// the list "list_game" stays hidden.
class CBaseGame;
class CText;

class PlaceDescription {
public:
    // Hides the list, finds the text and gives it the game's description.
    void Init(CBaseGame& game);
    // Every frame: the list hidden again, the text shown.
    void Show(CBaseGame& game);

    CText* text = nullptr;  // the layout's; null without one
};
