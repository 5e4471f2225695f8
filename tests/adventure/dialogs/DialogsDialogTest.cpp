// The character dialogue dialog, driven through the engine: phrases in turn with their texts, places and
// times, the pictures of the running dialogue, clicks that end a phrase, the fade through black and the close
// with OK, also for scripts that cannot be played.
#include <fstream>
#include <iterator>

#include "CDialogsDialog.h"
#include "CText.h"
#include "GuiEventRegistry.h"
#include "GuiManager.h"
#include "GuiTestUtil.h"
#include "ModalDialogStack.h"

namespace {

constexpr const char* kScript = "Data/Test/dialogue.xml";

// One phrase of a test script. Type 0 is shown in the speech text, type 1 in the narration text
// and type 2 in neither. The time is in seconds, and the alignment is given to both texts.
struct Phrase {
    int type;
    int time;
    const char* speech;
    const char* sprite;
    float x = 0, y = 0;  // the picture's place
    int align = 0;
};

// The place of the text is the same for every phrase, 300 by 600, and is what the tests expect of
// whichever text is shown. Only the picture's place comes from the phrase.
std::string Conversation(const Phrase& p)
{
    return "<Conversation><image><sprite>" + std::string(p.sprite) + "</sprite><pos><x>" + std::to_string(p.x) +
           "</x><y>" + std::to_string(p.y) + "</y></pos></image><speech>" + p.speech + "</speech><align>" +
           std::to_string(p.align) + "</align><type>" + std::to_string(p.type) +
           "</type><talk_pos><x>300</x><y>600</y></talk_pos><time>" + std::to_string(p.time) + "</time></Conversation>";
}

// An empty list gives a dialogue without phrases, which the tests use to see how such a dialogue
// is treated.
std::string Dialog(std::initializer_list<Phrase> phrases)
{
    std::string out = "<Dialog><Conversations>";
    for (const Phrase& p : phrases) out += Conversation(p);
    return out + "</Conversations></Dialog>";
}

class DialogsDialog : public GuiMemoryTest {
protected:
    // The sprites go into the test's own resource set, the one that Script names in its Resources
    // element. The black picture serves the fader.
    void SetUp() override
    {
        GuiMemoryTest::SetUp();
        std::ifstream black(std::string(GAME_SOURCE_DIR) + "/sample-data/Data/Textures/black.png", std::ios::binary);
        vfs_.Add("Data/Textures/black.png",
                 std::string((std::istreambuf_iterator<char>(black)), std::istreambuf_iterator<char>()));
        UseSampleServices();
        AddSprite("spt_hero", 200, 300, 0xFF3070C0);
        AddSprite("spt_owl", 160, 160, 0xFFC09030);
        AddSprite("spt_room", 120, 80, 0xFF40A040);
    }
    void TearDown() override
    {
        GuiManager::UnloadCurrentLayout();
        GuiMemoryTest::TearDown();
    }
    // The dialog of a fresh hidden-object layout, with both texts unless told otherwise.
    CDialogsDialog* Load(bool bothTexts = true)
    {
        // As a scene switch does: the counters' subscriptions must not outlive the dialog they watch, whose
        // place the next one may take.
        GuiManager::UnloadCurrentLayout();
        GuiEventRegistry::Clear();
        std::string texts = Ctrl("<type>Text</type><name>pers_text</name><width>400</width><height>30</height>"
                                 "<font_name>fnt_main</font_name>");
        if (bothTexts)
            texts += Ctrl("<type>Text</type><name>all_text</name><width>400</width><height>30</height>"
                          "<font_name>fnt_main</font_name>");
        vfs_.Add("Data/Test/dialogs.xml", LayoutFile(texts));
        vfs_.Add(GuiLayoutFile(kLayoutHiding),
                 LayoutFile(Ctrl("<class_name>CDialogsDialog</class_name><type>Dialog</type><name>dialog_dialogs</name>"
                                 "<width>1024</width><height>768</height><visible>0</visible><enable>0</enable>"
                                 "<ext_path>Data/Test/dialogs.xml</ext_path>")));
        // A failure is only recorded here, since ASSERT cannot be used in a function that returns
        // a value. The tests check the returned dialog for null.
        EXPECT_TRUE(LoadGuiLayout(kLayoutHiding));
        auto* dialog = dynamic_cast<CDialogsDialog*>(FindGuiControl(kLayoutHiding, "dialog_dialogs"));
        if (dialog) {
            events_.Reset();
            events_.Watch(dialog, {kGuiDialogOk, kGuiDialogCancel});
            dialog->SetScriptPath(kScript);
        }
        return dialog;
    }
    // The root's name is a parameter because the dialog accepts any. One test passes another name
    // to show it.
    void Script(const std::string& dialogs, const char* root = "Dialogue")
    {
        vfs_.Add(kScript, std::string("<") + root + "><Resources>Data/Test/gui.res</Resources><Dialogs>" + dialogs +
                              "</Dialogs></" + root + ">");
    }
    static CText* TextOf(CDialogsDialog* d, const char* name) { return dynamic_cast<CText*>(d->GetChild(name)); }
    // The phrase now shown, as "dialogue.conversation".
    static std::string At(CDialogsDialog* d)
    {
        return std::to_string(d->GetDialogIndex()) + "." + std::to_string(d->GetConversationIndex());
    }
    // Frame numbers at which the shown phrase changed, with the phrase it changed to.
    static std::vector<std::pair<int, std::string>> Run(CDialogsDialog* d, int frames,
                                                        const std::vector<ScriptedInput>& input = {})
    {
        // Starts from the phrase shown before the first frame, so only real changes are listed. A
        // release in frame 3 that ends phrase 0.3 gives the entry {3, "0.4"}.
        std::vector<std::pair<int, std::string>> changes;
        std::string last = At(d);
        RunGuiFrames(frames, input, [&](int frame) {
            // Frames outside the showing state are passed over, so the start of the closing fade
            // is not recorded as a change of phrase.
            if (d->GetDialogsState() != CDialogsDialog::kShowing || At(d) == last) return;
            last = At(d);
            changes.emplace_back(frame, last);
        });
        return changes;
    }

    EventCounter events_;
};

}  // namespace

TEST_F(DialogsDialog, PhrasesShowInTurnInTheirTextsWithTheirDialoguesPictures)
{
    // The first dialogue has one phrase of each type, the last with a sprite that does not exist.
    // The second dialogue is empty and the third has one phrase, so the indexes run 0.0, 0.1, 0.2
    // and then 2.0.
    Script(Dialog({{0, 3, "Hello, owl.", "spt_hero", 50, 100, 2}, {1, 2, "The owl blinks.", "spt_owl", 600, 80},
                   {2, 2, "unseen", "not_a_sprite"}}) +
           Dialog({}) + Dialog({{1, 2, "Later that night.", "spt_room", 10, 10}}));
    CDialogsDialog* d = Load();
    ASSERT_NE(d, nullptr) << "made by its class name";
    d->Open();
    CText* speech = TextOf(d, kSpeechTextName);
    CText* narration = TextOf(d, kNarrationTextName);
    EXPECT_EQ(events_[kGuiDialogOk], 0);
    EXPECT_EQ(GetTopModalDialog(), d);
    // The pictures are those of the whole dialogue, not of the current phrase: the owl is already
    // listed at 0.0, though its own phrase is 0.1. They change only when the next dialogue begins.
    const struct {
        const char* at;
        bool speechShown, narrationShown;
        const char* speechText;
        const char* narrationText;
        int align;
        std::vector<std::string> pictures;
    } phrases[] = {
        {"0.0", true, false, "Hello, owl.", "", 2, {"spt_hero", "spt_owl"}},
        {"0.1", false, true, "", "The owl blinks.", 0, {"spt_hero", "spt_owl"}},
        {"0.2", false, false, "", "", 0, {"spt_hero", "spt_owl"}},  // type 2: no text at all
        {"2.0", false, true, "", "Later that night.", 0, {"spt_room"}},  // the empty dialogue is skipped
    };
    for (size_t i = 0; i < std::size(phrases); ++i) {
        SCOPED_TRACE(i);
        const auto& p = phrases[i];
        // Each call numbers its frames from 1 again, so the press and the release fall in two
        // frames, one after the other. The release moves on to the next phrase.
        if (i > 0) RunGuiFrames(1, {PressAt(1)}), RunGuiFrames(1, {ReleaseAt(1)});
        RunGuiFrames(2, {});
        ASSERT_EQ(d->GetDialogsState(), CDialogsDialog::kShowing);
        EXPECT_EQ(At(d), p.at);
        EXPECT_EQ(speech->IsVisible(), p.speechShown);
        EXPECT_EQ(narration->IsVisible(), p.narrationShown);
        // The text not in use has to be empty as well as hidden, so no words of an earlier phrase
        // remain in it.
        EXPECT_EQ(speech->GetText(), p.speechText);
        EXPECT_EQ(narration->GetText(), p.narrationText);
        EXPECT_EQ(speech->GetAlign(), p.align);
        EXPECT_EQ(narration->GetAlign(), p.align);
        CText* shown = p.speechShown ? speech : p.narrationShown ? narration : nullptr;
        if (shown) {
            EXPECT_FLOAT_EQ(shown->GetX(), 300);
            EXPECT_FLOAT_EQ(shown->GetY(), 600);
        }
        std::vector<std::string> pictures;
        for (const TImage& image : d->GetPictures()) pictures.push_back(image.sprite);
        EXPECT_EQ(pictures, p.pictures) << "a picture the resources lack is left out";
    }
}

TEST_F(DialogsDialog, APhraseLastsItsTimeOnTheTimerOrUntilAClickAndAHeldButtonSkipsOnlyOne)
{
    // The timer runs toward 0 and ends within one second of it: a phrase of 0 or 1 second lasts one update.
    Script(Dialog({{0, 3, "a", "spt_hero"}, {0, 0, "b", "spt_hero"}, {0, 1, "c", "spt_hero"}, {0, 5, "d", "spt_hero"},
                   {0, 5, "e", "spt_hero"}, {0, 5, "f", "spt_hero"}}));
    CDialogsDialog* d = Load();
    ASSERT_NE(d, nullptr);
    d->Open();
    EXPECT_FLOAT_EQ(d->GetTimer(), 3);
    // The first phrase starts at 3 and ends when less than about one second is left, after 2
    // seconds or 120 frames. The next two last one update each, so near frame 122 the fourth
    // begins, and 130 frames stop shortly after that.
    const auto timed = Run(d, 130);
    ASSERT_EQ(timed.size(), 3u);
    EXPECT_NEAR(timed[0].first, 120, 2) << "three seconds, ended within one second of 0";
    EXPECT_EQ(timed[0].second, "0.1");
    EXPECT_EQ(timed[1], std::make_pair(timed[0].first + 1, std::string("0.2"))) << "time 0: one update";
    EXPECT_EQ(timed[2], std::make_pair(timed[0].first + 2, std::string("0.3"))) << "time 1: one update";

    // A release ends the phrase in its own update; holding the button for a second skips nothing more.
    const auto clicked = Run(d, 70, {PressAt(1), ReleaseAt(3), PressAt(5), ReleaseAt(65)});
    EXPECT_EQ(clicked, (std::vector<std::pair<int, std::string>>{{3, "0.4"}, {65, "0.5"}}));
    EXPECT_EQ(events_[kGuiDialogOk], 0);
}

TEST_F(DialogsDialog, TheScriptsEndFadesToBlackAndClosesWithOkOnceThereWhateverTheClose)
{
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        Script(Dialog({{0, 3, "Only this.", "spt_hero"}}), "AnyRootName");
        CDialogsDialog* d = Load();
        ASSERT_NE(d, nullptr);
        d->Open();
        RunGuiFrames(10, {});
        // The two passes reach the end differently: one clicks away the last phrase, the other
        // calls Close with false while the phrase is still showing. Both have to lead to the same
        // fade and the same OK.
        if (ok) RunGuiFrames(3, {PressAt(1), ReleaseAt(2)});
        else d->Close(false);
        RunGuiFrames(1, {});
        EXPECT_EQ(d->GetDialogsState(), CDialogsDialog::kClosing);
        EXPECT_TRUE(d->IsVisible()) << "not before the screen is black";
        d->Close(true);  // closing again starts no second fade
        int closedAt = -1;
        RunGuiFrames(80, {}, [&](int frame) {
            if (closedAt < 0 && events_[kGuiDialogOk] > 0) closedAt = frame;
        });
        // The fade has already begun when this count starts, and the tolerance of 3 frames allows
        // for that.
        EXPECT_NEAR(closedAt, 255.0f / CBlackBlender::kFadeSpeed * 60.0f, 3.0f);
        EXPECT_EQ(events_[kGuiDialogOk], 1);
        EXPECT_EQ(events_[kGuiDialogCancel], 0);
        EXPECT_FALSE(d->IsVisible());
        EXPECT_TRUE(IsModalDialogStackEmpty());
        // The finished dialog is back in its starting state and holds no pictures, so nothing of
        // this script is left for another opening.
        EXPECT_EQ(d->GetDialogsState(), CDialogsDialog::kIdle);
        EXPECT_TRUE(d->GetPictures().empty());
        GuiManager::UnloadCurrentLayout();
    }
}

TEST_F(DialogsDialog, AScriptThatCannotPlayClosesAtOnceWithOk)
{
    // The last case differs from an empty dialogue further on, which is skipped: when the first
    // dialogue is empty the script ends at once, and the later phrase is not played.
    const struct {
        const char* name;
        std::string file;  // empty: no file
    } cases[] = {
        {"no file", ""},
        {"broken XML", "<Dialogue><Dialogs><Dialog>"},
        {"no dialogues", "<Dialogue><Resources>Data/Test/gui.res</Resources></Dialogue>"},
        {"empty first dialogue", "<Dialogue><Dialogs>" + Dialog({}) + Dialog({{0, 3, "late", "spt_hero"}}) +
                                     "</Dialogs></Dialogue>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.file.empty()) vfs_.Remove(kScript);
        else vfs_.Add(kScript, c.file);
        CDialogsDialog* d = Load();
        ASSERT_NE(d, nullptr);
        d->Open();
        // The OK has to come from within Open, as no frame is run. Whoever waits for the dialog's
        // end gets the same event as after a full script.
        EXPECT_EQ(events_[kGuiDialogOk], 1);
        EXPECT_EQ(events_[kGuiDialogCancel], 0);
        EXPECT_FALSE(d->IsVisible());
        EXPECT_TRUE(IsModalDialogStackEmpty());
        EXPECT_EQ(d->GetDialogsState(), CDialogsDialog::kIdle);
        GuiManager::UnloadCurrentLayout();
    }
}

TEST_F(DialogsDialog, WithoutBothTextsEveryPhraseEndsAtTheNextUpdate)
{
    Script(Dialog({{0, 5, "a", "spt_hero"}, {0, 5, "b", "spt_hero"}}));
    // This layout has the speech text but no narration text. The lookup of the speech text below
    // therefore still finds a control, and it must be left empty.
    CDialogsDialog* d = Load(false);
    ASSERT_NE(d, nullptr);
    d->Open();
    EXPECT_EQ(TextOf(d, kSpeechTextName)->GetText(), "") << "no text shown";
    // Both phrases ask for 5 seconds, yet each lasts a single update: the first frame moves on to
    // 0.1 and the second starts the close.
    RunGuiFrames(1, {});
    EXPECT_EQ(At(d), "0.1");
    RunGuiFrames(1, {});
    EXPECT_EQ(d->GetDialogsState(), CDialogsDialog::kClosing);
}

TEST_F(DialogsDialog, ReferenceCaptureOfAPhraseWithItsPictures)
{
    Script(Dialog({{0, 9, "Hello, owl.", "spt_hero", 100, 200}, {1, 9, "The owl blinks.", "spt_owl", 600, 150}}));
    CDialogsDialog* d = Load();
    ASSERT_NE(d, nullptr);
    d->Open();
    // One second lets the cover clear, while the 9-second phrase is far from its end. The pointer
    // waits near the top right corner, away from the two pictures and the text.
    RunGuiFrames(60, {MoveAt(1, 1000, 10)});
    ASSERT_EQ(d->GetDialogsState(), CDialogsDialog::kShowing);
    // The qualified name asks for the state of the fader that the dialog is built on. A cover
    // still fading would darken the whole screen and spoil the comparison below.
    EXPECT_EQ(d->CBlackBlender::GetState(), CBlackBlender::kIdle) << "uncovered by now";
    ExpectRegionMatchesReference(LastScreen(), 0, 0, kGuiScreenWidth, kGuiScreenHeight, "dialogs_dialog.png");
}
