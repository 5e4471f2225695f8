#pragma once
// The open-safe game: dials, each a picture that steps through its states when clicked. The player sets every
// dial and presses the HUD's "template_btn"; the safe opens (the game is won) when every dial shows its
// required state at that moment; a wrong try is answered at once. It scores nothing; its clock runs as every
// game's does.
#include <string>

#include "CFindWords.h"

class CBaseGui;

class COpenSafeGame : public CFindWords {
public:
    static constexpr const char* kTemplateButtonName = "template_btn";
    static constexpr float kDialAlphaThreshold = 0.1f;
    // A wrong try: this sound, and the dials shown in red for a moment.
    static constexpr const char* kWrongTrySound = "safe_wrong";
    static constexpr float kWrongTryShowTime = 0.6f;
    static constexpr DWORD kWrongTryColour = 0xFFFF5050;

    COpenSafeGame();

    // The game base's clocks and promts, so that the HUD clock and the level end's time run as in every game,
    // then the dials' clicks.
    bool Update(float dt) override;
    void Render() override;
    // Opens the safe when every dial shows its state (its goal achievements are checked then); a wrong try is
    // answered by a sound and the dials shown in red.
    void OnTemplateButton() override;
    // The word-game description; then the dials' pictures and the button, given the three pictures and placed
    // at the field's position.
    bool LoadDesc(const char* path) override;
    bool Serialize(std::string* text) override;
    bool Deserialize(const char* text) override;
    // A safe that can be opened: the button exists and every dial can be turned from its first state to its
    // required one. States without pictures are not drawn and stop their dial; no dial at all opens at once.
    bool HasContent(std::string* reason) const override;
    // The description as Load takes it, then the saved dials, refused when a dial can no longer reach its state.
    bool Restore(const GameResult& result, bool flag) override;
    // Whether clicks can bring the dial from the state to its required one.
    static bool CanTurnTo(const TSpriteStates& dial, int from);

    CBaseGui* templateButton = nullptr;  // of the hidden-object layout
    float wrongTryTimer = 0.0f;          // seconds the dials still show the last wrong try
};
