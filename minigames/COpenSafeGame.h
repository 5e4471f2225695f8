#pragma once
// The open-safe game: dials, each a picture that steps through its states when clicked. The player sets every
// dial and presses the HUD's "template_btn"; the safe opens (the game is won) when every dial shows its
// required state at that moment. It scores nothing and runs no clock.
#include <string>

#include "CFindWords.h"

class CBaseGui;

class COpenSafeGame : public CFindWords {
public:
    static constexpr const char* kTemplateButtonName = "template_btn";
    static constexpr float kDialAlphaThreshold = 0.1f;

    COpenSafeGame();

    // The dials' clicks alone: the game base's clocks and promts do not run.
    bool Update(float dt) override;
    void Render() override;
    void OnTemplateButton() override;
    // The word-game description; then the dials' pictures and the button, given the three pictures and placed
    // at the field's position.
    bool LoadDesc(const char* path) override;
    bool Restore(const GameResult& result, bool flag) override;
    bool Serialize(std::string* text) override;
    bool Deserialize(const char* text) override;
    // A safe that can be opened: the button exists, every dial's states have pictures and its required state
    // is one of them. No dial at all opens at the first press.
    bool HasContent(std::string* reason) const override;

    CBaseGui* templateButton = nullptr;  // of the hidden-object layout
};
