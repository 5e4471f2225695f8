#include "PlaceDescription.h"

#include "CBaseGame.h"
#include "CBaseListBox.h"
#include "CText.h"
#include "TextHelpers.h"

namespace {

constexpr const char* kPlaceDescName = "place_desc";

}  // namespace

void PlaceDescription::Init(CBaseGame& game)
{
    if (game.findListBox) game.findListBox->SetVisible(false);
    text = game.hudPanel ? dynamic_cast<CText*>(game.hudPanel->GetChild(kPlaceDescName)) : nullptr;
    if (!text) return;
    std::string shown;
    Utf8ToAnsi(game.descriptionText, &shown);
    text->SetText(shown.c_str());
}

void PlaceDescription::Show(CBaseGame& game)
{
    if (game.findListBox) game.findListBox->SetVisible(false);
    if (text) text->SetVisible(true);
}
