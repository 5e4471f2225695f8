// Labels, edit fields and rich text: alignment, the letter reveal, the editing keys, the wrap and the scroll.
#include "BitmapFont.h"
#include "CEditField.h"
#include "CRichText.h"
#include "CText.h"
#include "GuiEventRegistry.h"
#include "GuiManager.h"
#include "GuiTestUtil.h"
#include "MainResources.h"
#include "ParticleSystem.h"
#include "PresentTestUtil.h"
#include "hgeResourceManager.h"

namespace {

using Params = std::map<std::string, std::string>;

// Checks the text controls both by their state and by the pixels of the last drawn frame. SetUp
// loads an empty layout, to which the tests add controls from parameter maps, and keeps the font
// those controls use so that expected widths and heights come from the same measurements. The
// fixtures for edit fields and rich text build on this one. Time passes by running frames, 60 to a
// second, and the callbacks sample a control's state between them.
class Texts : public GuiMemoryTest {
protected:
    void SetUp() override
    {
        GuiMemoryTest::SetUp();
        UseSampleServices();
        // The layout is empty because it serves just as a place for AddControl to put the controls
        // under test.
        vfs_.Add(GuiLayoutFile(kLayoutSplash), LayoutFile(""));
        ASSERT_TRUE(LoadGuiLayout(kLayoutSplash));
        font_ = MainResources->GetFont("fnt_main");
        ASSERT_NE(font_, nullptr);
    }
    static Params Font(Params extra = {})
    {
        // The font name is set last, so it replaces one that the caller passed in.
        extra["font_name"] = "fnt_main";
        return extra;
    }
    // The first and last lit column of the screen between two rows; (-1, -1) when all is black.
    static std::pair<int, int> LitColumns(const std::vector<DWORD>& screen, int top, int bottom)
    {
        // The bottom row is excluded. The mask drops the alpha byte, so an opaque black pixel
        // counts as unlit. Starting from -1 tells an empty strip from one lit at column 0.
        int first = -1, last = -1;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < kGuiScreenWidth; ++x)
                if (screen[static_cast<size_t>(y) * kGuiScreenWidth + x] & 0x00FFFFFF) {
                    if (first < 0 || x < first) first = x;
                    last = std::max(last, x);
                }
        return {first, last};
    }
    static int FirstLitRow(const std::vector<DWORD>& screen, int left, int right)
    {
        // The rows are searched from the top, so the first hit is the highest lit pixel between
        // left and right, right excluded.
        for (int y = 0; y < kGuiScreenHeight; ++y)
            for (int x = left; x < right; ++x)
                if (screen[static_cast<size_t>(y) * kGuiScreenWidth + x] & 0x00FFFFFF) return y;
        return -1;
    }
    BitmapFont* font_ = nullptr;
};

}  // namespace

TEST_F(Texts, ALabelWithoutItsFontReadsNoOtherKey)
{
    auto* missing = AddControl<CText>({{"font_name", "fnt_none"}, {"align", "2"}, {"default_text", "x"}}, 0, 0, 10, 10);
    EXPECT_EQ(missing, nullptr);
    // AddControl gives null for the label whose font is missing, yet the control stays in the
    // layout as its last one and can be examined there.
    auto* label = dynamic_cast<CText*>(GuiManager::GetLayout(kLayoutSplash)->controls.back().get());
    // The element said 2, centred; left shows that reading stopped at the font and the later keys
    // were not applied.
    EXPECT_EQ(label->GetAlign(), CText::kAlignLeft);
    EXPECT_EQ(label->GetText(), "");
    RunGuiFrames(1, {});
    EXPECT_EQ(LitColumns(LastScreen(), 0, 20).first, -1) << "draws nothing";
}

TEST_F(Texts, TheTextIsConvertedFromUtf8AndOnlyLabelsOfTypeTextRestartTheirReveal)
{
    auto* label = AddControl<CText>(Font({{"default_text", "Жук"}, {"effect_on", "1"}}), 0, 0, 100, 20, kGuiTypeText);
    ASSERT_NE(label, nullptr);
    // The three Cyrillic letters take six bytes in UTF-8 and one each in the Windows-1251 code
    // page.
    EXPECT_EQ(label->GetText(), "\xC6\xF3\xEA");
    // A null text is allowed and empties the label.
    label->SetText(nullptr);
    EXPECT_EQ(label->GetText(), "");
    label->SetText("abc");
    ASSERT_EQ(label->GetRevealLines().size(), 1u);
    EXPECT_EQ(label->GetRevealLines()[0].text, "abc");
    EXPECT_TRUE(label->IsEffectRunning());

    // The sole difference that matters is the missing type argument; effect_on is set as before.
    auto* untyped = AddControl<CText>(Font({{"effect_on", "1"}}), 0, 0, 100, 20);
    untyped->SetText("abc");
    EXPECT_TRUE(untyped->GetRevealLines().empty()) << "a label made by class name without a type";
    EXPECT_FALSE(untyped->IsEffectRunning());
}

TEST_F(Texts, AlignmentPlacesTheTextInItsRectangle)
{
    const float width = font_->GetStringWidth("MMMM");
    struct Case {
        // A null align leaves the element out and an empty string puts in an empty one; both must
        // end up aligned left.
        const char* what;
        const char* align;  // null: no element
        float left;         // where the text should start
    };
    const Case cases[] = {
        {"no align element", nullptr, 100},
        {"an empty align element", "", 100},
        {"left", "0", 100},
        {"right ends at the right edge", "1", 500 - width},
        {"centre", "2", 300 - width / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case's label has to go, or its pixels would be measured together with the
        // new one. The reset drops the layout too, so it is loaded again.
        GuiManager::ResetForTesting();
        ASSERT_TRUE(LoadGuiLayout(kLayoutSplash));
        Params params = Font({{"default_text", "MMMM"}});
        if (c.align) params["align"] = c.align;
        ASSERT_NE(AddControl<CText>(params, 100, 100, 400, 30, kGuiTypeText), nullptr);
        RunGuiFrames(1, {});
        const auto [first, last] = LitColumns(LastScreen(), 100, 130);
        // The ink of a letter need not fill its whole advance width, hence three pixels of
        // tolerance at both ends.
        EXPECT_NEAR(first, c.left, 3.0);
        EXPECT_NEAR(last, c.left + width, 3.0);
    }
}

TEST_F(Texts, RowsAreSpacedByTheFontHeightAndDeltaH)
{
    auto* label = AddControl<CText>(Font({{"delta_h", "12"}}), 100, 100, 400, 30);
    // The test draws the row itself through RenderLine, so a capture is not mixed with the label's
    // own drawing.
    label->SetManualRender(true);
    std::vector<DWORD> rows[2];
    for (int row = 0; row < 2; ++row) {
        rows[row] = [&] {
            RunGuiFrames(1, {});
            // Capture reports the size through these two, which this test has no use for.
            int w = 0, h = 0;
            return Capture([&] { label->RenderLine("MM", row); }, &w, &h);
        }();
    }
    const int top0 = FirstLitRow(rows[0], 100, 200), top1 = FirstLitRow(rows[1], 100, 200);
    ASSERT_GE(top0, 0);
    // The same text is drawn in row 0 and row 1, so the glyph's own offset cancels out and the
    // difference is the row spacing: font height plus 12.
    EXPECT_NEAR(top1 - top0, font_->GetHeight() + 12, 1.0);
}

TEST_F(Texts, TheRevealWaitsForItsDelayThenShowsLetterByLetterWithTheParticleAtThePen)
{
    auto* label = AddControl<CText>(Font({{"default_text", "Hello"}, {"effect_on", "1"}, {"start_fx_time", "2"},
                                          {"coeff_fx", "300"}, {"fx_particle", "par_trail"}, {"particle_dy", "5"}}),
                                    100, 100, 400, 30, kGuiTypeText);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->GetParticleEffect(), nullptr);
    // Hiding and showing again restarts the reveal, so the two seconds count from here.
    label->SetVisible(false);
    label->SetVisible(true);
    ASSERT_TRUE(label->IsEffectRunning());
    std::vector<int> revealed;
    bool litBeforeDelay = false;
    // 119 frames are one short of the two seconds of start_fx_time, so the first letter must still
    // be waiting.
    RunGuiFrames(119, {}, [&](int) { revealed.push_back(label->GetRevealLines()[0].revealed); });
    // The strip is ten pixels taller than the label on both sides, so a particle drawn around the
    // pen would be noticed as well.
    litBeforeDelay = LitColumns(LastScreen(), 90, 140).first >= 0;
    EXPECT_FALSE(litBeforeDelay) << "nothing is drawn, not even the particle, before two seconds";
    EXPECT_EQ(revealed.back(), 0);

    revealed.clear();
    float midX = 0, midY = 0;
    // Another 60 frames are one second, enough for all five letters. Frames after the end are left
    // out, so the list holds just the running reveal.
    RunGuiFrames(60, {}, [&](int) {
        if (!label->IsEffectRunning()) return;
        revealed.push_back(label->GetRevealLines()[0].revealed);
        // The place is taken while three letters are out, so the pen must be past "He" and not
        // beyond "Hell". Later frames with the same count overwrite it.
        if (revealed.back() == 3) label->GetParticleEffect()->GetPosition(&midX, &midY);
    });
    EXPECT_GT(midX, 100 + font_->GetStringWidth("He")) << "the particle follows the pen";
    EXPECT_LT(midX, 100 + font_->GetStringWidth("Hell") + 1);
    // The label's y of 100 plus particle_dy of 5.
    EXPECT_NEAR(midY, 105, 1.0);
    ASSERT_FALSE(revealed.empty());
    // A sorted list means that the count never went back during the reveal.
    EXPECT_TRUE(std::is_sorted(revealed.begin(), revealed.end()));
    // The count of 1 was seen on more than one frame, so the letters did not all come out at once.
    EXPECT_GT(std::count(revealed.begin(), revealed.end(), 1), 1) << "one letter at a time";
    EXPECT_FALSE(label->IsEffectRunning()) << "done after the last letter";
    float px = 0, py = 0;
    label->GetParticleEffect()->GetPosition(&px, &py);
    EXPECT_FLOAT_EQ(px, -1000.0f) << "parked once the text is out";
    EXPECT_LT(label->GetParticleEffect()->GetAge(), -1.0f) << "and stopped";
    EXPECT_NEAR(LitColumns(LastScreen(), 100, 130).first, 100, 3.0) << "then drawn whole";
}

TEST_F(Texts, HidingStopsTheRevealAndShowingStartsItAgainFromTheFirstLetter)
{
    auto* label = AddControl<CText>(Font({{"default_text", "Hello"}, {"effect_on", "1"}, {"coeff_fx", "200"}}), 100,
                                    100, 400, 30, kGuiTypeText);
    label->SetVisible(false);
    label->SetVisible(true);
    RunGuiFrames(10, {});
    // Some letters must be out first, otherwise the zero after the restart would prove nothing.
    ASSERT_GT(label->GetRevealLines()[0].revealed, 0);
    label->SetVisible(false);
    // Hiding stops the reveal but keeps its records.
    EXPECT_FALSE(label->GetRevealLines().empty());
    label->SetVisible(true);
    EXPECT_TRUE(label->IsEffectRunning());
    EXPECT_EQ(label->GetRevealLines()[0].revealed, 0);
}

TEST_F(Texts, RowsWithoutARevealRecordAreNeverReadPast)
{
    // Three rows, of which the middle one is empty: two reveal records for three rows.
    auto* rich = AddControl<CRichText>(Font({{"effect_on", "1"}, {"coeff_fx", "100"}}), 100, 100, 600, 200,
                                       kGuiTypeRichText);
    ASSERT_NE(rich, nullptr);
    // The two marks give the rows "first", an empty one and "last". The empty row has no record,
    // so row 2 has no record of the same number, and using the row as an index would read past the
    // end.
    rich->SetText("first@@last");
    ASSERT_EQ(rich->GetLines().size(), 3u);
    EXPECT_EQ(rich->GetRevealLines().size(), 2u);
    RunGuiFrames(5, {});
    // Row 7 has neither a line nor a record; drawing it must be harmless.
    rich->RenderLine("extra", 7);
    auto* empty = AddControl<CText>(Font({{"effect_on", "1"}, {"fx_particle", "par_trail"}}), 0, 0, 100, 20, kGuiTypeText);
    // With no letters there is nothing whose end could stop the particle, so it must not be left
    // running from the start.
    empty->SetText("");
    EXPECT_FALSE(empty->IsEffectRunning()) << "nothing to reveal";
    EXPECT_LT(empty->GetParticleEffect()->GetAge(), -1.0f) << "and no particle left emitting";
    RunGuiFrames(2, {});
}

namespace {

// Adds edit fields and counts how often they accept or cancel.
class EditFields : public Texts {
protected:
    CEditField* Field(const std::string& text, int charCount = CEditField::kNoLimit)
    {
        Params params = Font({{"default_text", text}});
        // Without a limit the element is left out of the layout, so the field's own default
        // applies.
        if (charCount != CEditField::kNoLimit) params["char_count"] = std::to_string(charCount);
        auto* field = AddControl<CEditField>(params, 100, 100, 300, 30, kGuiTypeEdit);
        // The counter is shared by the fields of one test, so its numbers are totals.
        events_.Watch(field, {kGuiEditAccepted, kGuiEditCancelled});
        return field;
    }
    EventCounter events_;
};

// Keys and characters as the shell passes them: a number of 0x100 and up is a key, anything else a character.
constexpr int Key(int code)
{
    // A character fits in a byte and stays below 0x100, so the offset lets keys and characters
    // share one list of strokes without clashing.
    return 0x100 + code;
}

}  // namespace

TEST_F(EditFields, KeystrokesEditTheTextAroundTheCaret)
{
    // While a field is edited its text contains the caret as a bar, so the expected text shows it
    // too, and the caret number is its index there: "ab|c" has it at 2.
    struct Case {
        const char* what;
        const char* text;
        int charCount;
        std::vector<int> strokes;
        const char* expected;
        int caret;
    };
    // For the cap of 4, "abc" with the caret at the front takes x as its fourth letter and drops
    // y. The bar itself does not count toward the cap, as "abc|" with a cap of 3 shows.
    const Case cases[] = {
        {"typing into an empty field", "", -1, {'a', 'b'}, "ab|", 2},
        {"the character cap", "", 3, {'a', 'b', 'c', 'd'}, "abc|", 3},
        {"backspace at the front does nothing", "ab", -1, {Key(HGEK_HOME), 8}, "|ab", 0},
        {"backspace on the caret alone does nothing", "", -1, {8}, "|", 0},
        {"backspace removes the letter before the caret", "abc", -1, {Key(HGEK_LEFT), 8}, "a|c", 1},
        {"left and right move the caret", "abc", -1, {Key(HGEK_LEFT), Key(HGEK_LEFT), Key(HGEK_RIGHT)}, "ab|c", 2},
        {"right at the end and left at the front stop", "ab", -1,
         {Key(HGEK_RIGHT), Key(HGEK_HOME), Key(HGEK_LEFT)}, "|ab", 0},
        {"home and end", "abc", -1, {Key(HGEK_HOME), 'x', Key(HGEK_END), 'y'}, "xabcy|", 5},
        {"delete removes the letter after the caret", "abc", -1, {Key(HGEK_HOME), Key(HGEK_DELETE)}, "|bc", 0},
        {"delete at the end does nothing", "abc", -1, {Key(HGEK_DELETE)}, "abc|", 3},
        {"typing inserts before the caret", "ac", -1, {Key(HGEK_LEFT), 'b'}, "ab|c", 2},
        {"the cap counts the text before the caret too", "abc", 4, {Key(HGEK_HOME), 'x', 'y'}, "x|abc", 1},
        {"other keys do nothing", "ab", -1, {Key(HGEK_UP), Key(HGEK_F1)}, "ab|", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fields of earlier cases stay in the layout at the same place, which is why they are
        // disabled at the end of a case.
        CEditField* field = Field(c.text, c.charCount);
        field->StartEdit();
        EXPECT_TRUE(IsFocusedControl(field));
        for (int stroke : c.strokes) {
            if (stroke >= 0x100)
                GuiManager::OnKey(stroke - 0x100);
            else
                GuiManager::OnChar(static_cast<char>(stroke));
        }
        EXPECT_EQ(field->GetText(), c.expected);
        EXPECT_EQ(field->GetCaret(), c.caret);
        EXPECT_TRUE(field->IsEditing());
        field->SetEnabled(false);  // the next case's field gets the strokes alone
    }
}

TEST_F(EditFields, EnterAcceptsEscapeCancelsKeepingTheTextAndIdleFieldsIgnoreTyping)
{
    CEditField* field = Field("name");
    GuiManager::OnChar('x');
    EXPECT_EQ(field->GetText(), "name") << "not editing";
    field->StartEdit();
    field->StartEdit();
    EXPECT_EQ(field->GetText(), "name|") << "one caret only";
    GuiManager::OnChar('s');
    // Character 13 is Enter and 27 further down is Escape; both arrive as characters and not as
    // keys.
    GuiManager::OnChar(13);
    // Accepting takes the caret out of the text, so the owner reads the plain name.
    EXPECT_EQ(field->GetText(), "names");
    EXPECT_FALSE(field->IsEditing());
    EXPECT_EQ(events_[kGuiEditAccepted], 1);
    // Ending the edit also gives up the focus.
    EXPECT_EQ(GetFocusedControl(), nullptr);

    field->StartEdit();
    GuiManager::OnChar('!');
    GuiManager::OnChar(27);
    EXPECT_EQ(field->GetText(), "names!") << "the owner decides whether to restore the old text";
    EXPECT_EQ(events_[kGuiEditCancelled], 1);

    // A cancelled field can be edited again, and the new text replaces the old one together with
    // its caret.
    field->StartEdit();
    field->SetText("other");
    EXPECT_EQ(field->GetText(), "other|");
    EXPECT_EQ(field->GetCaret(), 5) << "a text set while editing keeps one caret, at its end";
}

TEST_F(EditFields, TypedTextArrivesFromThePlatformAndAClickOutsideAccepts)
{
    CEditField* field = AddControl<CEditField>(Font({{"auto_edit", "1"}}), 100, 100, 300, 30, kGuiTypeEdit);
    events_.Watch(field, {kGuiEditAccepted});
    // The press comes in the same frame as the move, so the field must see the new pointer place
    // before it judges the click.
    RunGuiFrames(3, {MoveAt(1, 150, 110), PressAt(1), ReleaseAt(2)});
    ASSERT_TRUE(field->IsEditing()) << "a click on an auto-edit field starts editing";
    // Four characters are typed on frame 1 and six frames leave room for one per frame.
    // Windows-1251 has the first three as 0xA8, 0xE6 and 0x88 and has no emoji.
    RunGuiFrames(6, {TypeAt(1, "Ёж€\xF0\x9F\x98\x80")});
    EXPECT_EQ(field->GetText(), "\xA8\xE6\x88|") << "one character a frame, in the code page; what it lacks is dropped";
    int acceptedAt = -1;
    RunGuiFrames(3, {MoveAt(1, 600, 600), PressAt(1)}, [&](int frame) {
        // The first frame on which the event is seen is kept, which shows that accepting does not
        // wait for the button to be released.
        if (acceptedAt < 0 && events_[kGuiEditAccepted] == 1) acceptedAt = frame;
    });
    EXPECT_EQ(acceptedAt, 1) << "on the first frame of the press";
    EXPECT_EQ(field->GetText(), "\xA8\xE6\x88");
}

namespace {

// Makes rich texts at a given size, whose rows are wrapped as soon as they are created.
class RichTexts : public Texts {
protected:
    CRichText* Rich(float width, float height, const std::string& text = "")
    {
        // The size goes into the layout as whole numbers, so the fraction of a measured width is
        // cut off.
        auto* rich = AddControl<CRichText>(Font({{"default_text", text}}), 100, 100, static_cast<int>(width),
                                           static_cast<int>(height), kGuiTypeRichText);
        EXPECT_NE(rich, nullptr);
        return rich;
    }
};

}  // namespace

TEST_F(RichTexts, WrappingBreaksAtSpacesWidthAndAt)
{
    // One pixel narrower than the word, so "abcdef" cannot fit a row even when it stands alone.
    const float narrow = font_->GetStringWidth("abcdef") - 1;
    struct Case {
        const char* what;
        const char* text;
        float width;
        std::vector<std::string> rows;
    };
    // Words keep one trailing space in their row, and that space does not count against the width:
    // "ab cd " is accepted where just "ab cd" fits. A word too wide for any row is put behind "ab"
    // instead of being moved, as a new row would not help it, and "cd" then starts the next row.
    const Case cases[] = {
        {"forced breaks", "One two@@three", 1000, {"One two ", "", "three "}},
        {"a text ending in @ has an empty last row", "One@", 1000, {"One ", ""}},
        {"spaces only", "   ", 1000, {}},
        {"nothing", "", 1000, {}},
        {"runs of spaces make no empty words", "a   b", 1000, {"a b "}},
        {"a word that does not fit goes to the next row", "ab cd ef", font_->GetStringWidth("ab cd"), {"ab cd ", "ef "}},
        {"a word wider than the row stays where it comes", "ab abcdef cd", narrow, {"ab abcdef ", "cd "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRichText* rich = Rich(c.width, 200, c.text);
        EXPECT_EQ(rich->GetLines(), c.rows);
        // Wrapping again into a separate list must give the same rows as the control holds, so the
        // call does not depend on what was wrapped before.
        std::vector<std::string> again;
        rich->WrapLines(&again);
        EXPECT_EQ(again, c.rows);
        // A text without rows has height 0, and an empty row counts as a full one.
        EXPECT_FLOAT_EQ(rich->GetTextHeight(), font_->GetHeight() * static_cast<float>(c.rows.size()));
        rich->SetEnabled(false);
    }
}

TEST_F(RichTexts, TheWheelScrollsByWholeRowsWithinTheLines)
{
    // A height of two and a half rows shows two whole ones, so with five rows the view can start
    // at row 3 at the latest.
    CRichText* rich = Rich(1000, font_->GetHeight() * 2.5f, "1@2@3@4@5");
    ASSERT_EQ(rich->GetLines().size(), 5u);
    std::vector<int> firsts;
    // The first turn up finds the view at the beginning already. Three turns down lead to 1, 2 and
    // 3, the fourth is stopped at 3, and the last turn up gives 2, which stays without further
    // input.
    RunGuiFrames(7, {WheelAt(1, 1), WheelAt(2, -1), WheelAt(3, -1), WheelAt(4, -1), WheelAt(5, -1), WheelAt(6, 1)},
                 [&](int) { firsts.push_back(rich->GetFirstLine()); });
    EXPECT_EQ(firsts, (std::vector<int>{0, 1, 2, 3, 3, 2, 2})) << "up toward the beginning, stopping at either end";
    // Scrolling by nothing leaves the view in place and returns the number of whole rows that fit.
    EXPECT_EQ(rich->Scroll(0), 2) << "two whole rows fit";

    rich->SetText("only@two");
    // The view still started at row 2 of the old text. Two rows fit completely, so the frame has
    // to bring the start back to 0.
    RunGuiFrames(1, {});
    EXPECT_EQ(rich->GetFirstLine(), 0) << "a shorter text brings the view back within its rows";
}
