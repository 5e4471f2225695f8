/*
 * Init hides the find list and fetches the text, which Show, run every frame, keeps visible in the
 * list's place.
 */
#include "PlaceDescription.h"

#include "CBaseGame.h"
#include "CBaseListBox.h"
#include "CText.h"

void PlaceDescription::Init(CBaseGame& game)
{
    if (game.findListBox) game.findListBox->SetVisible(false);
    text = game.ShowPlaceDescription();
}

void PlaceDescription::Show(CBaseGame& game)
{
    if (game.findListBox) game.findListBox->SetVisible(false);
    if (text) text->SetVisible(true);
}
