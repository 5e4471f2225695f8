#pragma once
// Helpers of the strip and inventory tests: the controls registered, a strip's layout with its side buttons
// and caption template as children, and object descriptions that carry inventory icons and composite parts.
#include <string>
#include <vector>

#include "CMultiElement.h"
#include "WorldTestUtil.h"

// The strip's child layout: the left (id 1, at 0, 0) and right (id 2, at 190, 0) buttons, 10 x 10, and the
// caption template "caption" (id 3, hidden); with text, the description text "desc_name" (id 4).
class StripTest : public WorldTest {
protected:
    static constexpr float kStripX = 100, kStripY = 100;
    // Where slot 0 of a strip loaded with the default keys starts: the hot spot (20, 5).
    static constexpr float kSlotX = kStripX + 20, kSlotY = kStripY + 5;
    static constexpr float kPitch = 40;
    static constexpr float kLeftX = kStripX + 5, kRightX = kStripX + 195, kButtonY = kStripY + 5;

    void SetUp() override;
    void TearDown() override;

    // The layout keys of a horizontal strip of slots 40 apart (max_visible left out when empty), the side
    // buttons and the caption.
    static std::string DefaultKeys(bool leftButton = true, bool rightButton = true, const std::string& maxVisible = "3");
    // Loads a strip of that class into layout 3 and returns it; keys are its layout keys.
    CMultiElement* LoadStrip(const std::string& keys, const std::string& className = "",
                             bool descriptionText = false);
    hgeSprite* Sprite(const char* name) const;
    // A description with an inventory icon; parts and general name make composites.
    void AddIconDescription(const std::string& name, const std::string& icon, const std::vector<std::string>& parts = {},
                            const std::string& general = "");
    // Runs frames as the shell does, the GUI updated and drawn.
    void Run(int count, const std::vector<ScriptedInput>& script = {}, const std::function<void(int)>& after = {})
    {
        RunGuiFrames(count, script, after);
    }
    static DWORD ScreenPixel(const std::vector<DWORD>& screen, float x, float y);
};
