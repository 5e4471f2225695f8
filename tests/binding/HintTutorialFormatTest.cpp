// The hint-behaviour and tutorial documents: steps and their window layout, the event-kind names, the pages.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "FormatTestUtil.h"
#include "HintFormat.h"
#include "MemoryVfs.h"
#include "TutorialFormat.h"
#include "XmlTestUtil.h"

namespace {

// Writes a document for a loader to open by path. The stream is a temporary destroyed at the end
// of its statement, so the file is flushed and closed before the caller goes on to load it. Binary
// mode keeps the bytes as given, with no newline translation.
void WriteText(const std::string& path, const std::string& text)
{
    const std::filesystem::path p(path);
    // A bare name such as "hints.xml" has an empty parent path, so there is no directory to
    // create. A path with folders, as kTutorialPath may be, gets them made first.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Builds one step with its two kind names first, in the order the reader expects them. The rest is
// pasted in unchanged after them, so a caller decides the order of the later members and can put
// one out of place on purpose.
std::string Step(const char* show, const char* close, const std::string& rest = std::string())
{
    // Starting from a std::string makes each + a string concatenation; two character pointers
    // could not be added.
    return std::string("<step><type_action>") + show + "</type_action><close_type>" + close + "</close_type>" + rest +
           "</step>";
}

// Two blocks: a timed step with a full window, and a choice step whose kind names are in other letter cases.
const std::string kHintText =
    "<hint_behavior><Blocks size=\"2\">"
    "<Block><steps size=\"2\">" +
    Step("ET_TIME", "ET_BUTTON_CLICK",
         "<param1>2.5</param1><param2>button_map</param2><param3>p3</param3><param4>p4</param4>"
         "<param13>key</param13><radius>40</radius><radius_in_pos><x>5</x><y>6</y></radius_in_pos>"
         "<hint_desc><back_spt>hint_back</back_spt><back_positions><x>100</x><y>200</y></back_positions>"
         "<image_spt>hint_img</image_spt><image_local_pos><x>1</x><y>2</y></image_local_pos>"
         "<text>Click the map</text><text_local_pos><x>3</x><y>4</y></text_local_pos>"
         "<text_width>250</text_width><text_height>80</text_height><font>font_hint</font>"
         "<ok_button>1</ok_button><ok_button_pos><x>7</x><y>8</y></ok_button_pos>"
         "<yes_button>1</yes_button><yes_button_pos><x>9</x><y>10</y></yes_button_pos>"
         "<no_button>1</no_button><no_button_pos><x>11</x><y>12</y></no_button_pos>"
         "<array_spt>arrow</array_spt><array_pos><x>13</x><y>14</y></array_pos><array_rotate>1.5</array_rotate>"
         "<range_arrow_modulations>20</range_arrow_modulations>"
         "<coeff_speed_arrow_modulations>0.5</coeff_speed_arrow_modulations><upper_gui>1</upper_gui>"
         "</hint_desc>") +
    Step("FIND_OBJ", "ET_OK") +
    "</steps></Block>"
    "<Block><STEPS><Step><TYPE_ACTION>et_time</TYPE_ACTION><Close_Type>ET_CHOICE_BTNS</Close_Type></Step>"
    "</STEPS></Block>"
    "</Blocks></hint_behavior>";

}  // namespace

// Reads through ReadRecordText, which parses the record without the work the document loader adds.
// The positions in the text hold different numbers, so a pair stored in the wrong member, or with
// x and y exchanged, fails a comparison.
TEST(HintFormat, BlocksStepsAndTheWindowLayout)
{
    THintBehavior hints;
    ASSERT_TRUE(ReadRecordText(kHintText, &hints));
    // The sizes are asserted rather than expected because the lines below index into the vectors,
    // and going on with a short list would read past its end.
    ASSERT_EQ(hints.Blocks.size(), 2u);
    ASSERT_EQ(hints.Blocks[0].steps.size(), 2u);
    const TStepHint& timed = hints.Blocks[0].steps[0];
    EXPECT_EQ(timed.type_action, "ET_TIME");
    EXPECT_EQ(timed.close_type, "ET_BUTTON_CLICK");
    EXPECT_EQ(timed.param1, "2.5");
    EXPECT_EQ(timed.param2, "button_map");
    EXPECT_EQ(timed.param3, "p3");
    EXPECT_EQ(timed.param4, "p4");
    EXPECT_EQ(timed.param13, "key");
    EXPECT_FLOAT_EQ(timed.radius, 40.0f);
    EXPECT_EQ(timed.radius_in_pos, hgeVector(5, 6));
    const THintDesc& d = timed.hint_desc;
    EXPECT_EQ(d.back_spt, "hint_back");
    EXPECT_EQ(d.back_positions, hgeVector(100, 200));
    EXPECT_EQ(d.image_spt, "hint_img");
    EXPECT_EQ(d.image_local_pos, hgeVector(1, 2));
    EXPECT_EQ(d.text, "Click the map");
    EXPECT_EQ(d.text_local_pos, hgeVector(3, 4));
    EXPECT_FLOAT_EQ(d.text_width, 250.0f);
    EXPECT_FLOAT_EQ(d.text_height, 80.0f);
    EXPECT_EQ(d.font, "font_hint");
    // The three button flags share one check, so a failure here means that at least one of them
    // did not read as set.
    EXPECT_TRUE(d.ok_button && d.yes_button && d.no_button);
    EXPECT_EQ(d.ok_button_pos, hgeVector(7, 8));
    EXPECT_EQ(d.yes_button_pos, hgeVector(9, 10));
    EXPECT_EQ(d.no_button_pos, hgeVector(11, 12));
    EXPECT_EQ(d.array_spt, "arrow");
    EXPECT_EQ(d.array_pos, hgeVector(13, 14));
    EXPECT_FLOAT_EQ(d.array_rotate, 1.5f);
    EXPECT_FLOAT_EQ(d.range_arrow_modulations, 20.0f);
    EXPECT_FLOAT_EQ(d.coeff_speed_arrow_modulations, 0.5f);
    EXPECT_TRUE(d.upper_gui);
    // A step that ends after its kinds keeps a fresh window.
    EXPECT_TRUE(hints.Blocks[0].steps[1].hint_desc == THintDesc());
    // Element names in any letter case; the kinds are resolved only by the document loader.
    ASSERT_EQ(hints.Blocks[1].steps.size(), 1u);
    // The element was written TYPE_ACTION, yet its value lands in type_action with the letters of
    // the value untouched. Matching without regard to case applies to element names and not to the
    // text inside them.
    EXPECT_EQ(hints.Blocks[1].steps[0].type_action, "et_time");
    EXPECT_EQ(hints.Blocks[1].steps[0].showing_kind, HintEvent::None);
}

// Covers the name lookup by itself, then the loader that uses it to turn the text of type_action
// and close_type into showing_kind and closing_kind.
TEST(HintFormat, KindNamesResolveExactlyByTheirPlaceInTheTable)
{
    // A kind of -1 stands for a name that is not in the table.
    struct Case {
        const char* name;
        int kind;
    };
    // The number is the name's zero-based place, so ET_ACTIVE_DLG gives 0 and ET_TIME gives 2.
    // Inserting or moving a table entry shifts the numbers after it and breaks these rows. The
    // last three rows show that the whole string must match: lower case, a trailing space and an
    // empty name each give -1.
    const Case cases[] = {
        {"ET_ACTIVE_DLG", 0}, {"ET_TIME", 2},   {"ET_CHOICE_BTNS", 3}, {"ET_ACCEPT_LEVEL", 7},
        {"ET_OK", 9},         {"ET_TIME_MOD", 10}, {"DRAG_COMBI_OBJ", 11}, {"FIND_OBJ", 13},
        {"ET_FIRST_PLAY_FALLEN_GAME", 15}, {"et_time", -1}, {"ET_TIME ", -1}, {"", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindHintEventKind(c.name), c.kind);
    }

    InFolder in;
    WriteText("hints.xml", kHintText);
    THintBehavior hints;
    // This is the same text that left showing_kind at None when read as a plain record. Here the
    // loader resolves the names after reading, which is what the checks below depend on.
    ASSERT_TRUE(LoadHintBehaviorDocument("hints.xml", &hints));
    ASSERT_EQ(hints.Blocks.size(), 2u);
    EXPECT_EQ(hints.Blocks[0].steps[0].showing_kind, HintEvent::ET_TIME);
    EXPECT_EQ(hints.Blocks[0].steps[0].closing_kind, HintEvent::ET_BUTTON_CLICK);
    EXPECT_EQ(hints.Blocks[0].steps[1].showing_kind, HintEvent::FIND_OBJ);
    EXPECT_EQ(hints.Blocks[0].steps[1].closing_kind, HintEvent::ET_OK);
    EXPECT_EQ(hints.Blocks[1].steps[0].showing_kind, HintEvent::None);  // lower-case "et_time" waits for ever
    EXPECT_EQ(hints.Blocks[1].steps[0].closing_kind, HintEvent::ET_CHOICE_BTNS);
}

// Shows that a missing member gets a different value depending on what stands in its place: the
// end of the window leaves 10 and 0.1, while another element there makes it 0.
TEST(HintFormat, ArrowModulationDefaultsHoldOnlyAtTheEnd)
{
    struct Case {
        const char* what;
        const char* xml;
        float range;
        float coeff;
    };
    // In the first row the window ends after array_rotate, so both members have their defaults. In
    // the second, the reader meets glow where range_arrow_modulations should be, and both become
    // 0. In the third, upper_gui is a known later member, but it also stands where they were
    // expected, with the same result.
    const Case cases[] = {
        {"ending before them", "<hint_desc><array_rotate>1</array_rotate></hint_desc>", 10.0f, 0.1f},
        {"an unknown element before them", "<hint_desc><array_rotate>1</array_rotate><glow>1</glow></hint_desc>",
         0.0f, 0.0f},
        {"upper_gui after them", "<hint_desc><upper_gui>1</upper_gui></hint_desc>", 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh window already holds a range of 10, as the last check of this test shows, so a 0
        // in the result was written by the reader and was not simply left there.
        THintDesc desc;
        // An unknown element does not fail the record; it only changes the values of the members
        // it displaces.
        EXPECT_TRUE(ReadRecordText(c.xml, &desc));
        EXPECT_FLOAT_EQ(desc.range_arrow_modulations, c.range);
        EXPECT_FLOAT_EQ(desc.coeff_speed_arrow_modulations, c.coeff);
    }

    // A step without "hint_desc" whose position another element takes gets a fresh window's values.
    TStepHint step;
    // The value 3 is neither the default 10 nor the displaced value 0, so the final check can tell
    // a reset window from one left alone. With extra standing in the place of hint_desc the whole
    // window is reset, so the range becomes 10, unlike a range displaced inside a window, which
    // becomes 0.
    step.hint_desc.range_arrow_modulations = 3;
    ASSERT_TRUE(ReadRecordText(Step("ET_OK", "ET_OK", "<extra/>"), &step));
    EXPECT_FLOAT_EQ(step.hint_desc.range_arrow_modulations, 10.0f);
}

// Both kinds are required in a step, and the failure of one step spreads to the whole block list.
// The good step in the first block is lost along with the broken one in the second.
TEST(HintFormat, AStepWithoutItsKindsEmptiesEveryBlock)
{
    // The first string lacks close_type, the second lacks both kinds. The braces form an
    // initializer list that lives as long as the loop, so each string can be held by reference.
    for (const std::string& broken :
         {std::string("<step><type_action>ET_OK</type_action></step>"), std::string("<step><param1>1</param1></step>")}) {
        SCOPED_TRACE(broken);
        const std::string text = "<hint_behavior><Blocks><Block><steps>" + Step("ET_OK", "ET_OK") +
                                 "</steps></Block><Block><steps>" + broken + "</steps></Block></Blocks></hint_behavior>";
        InFolder in;
        WriteText("hints.xml", text);
        THintBehavior hints;
        // Three blocks are prepared while the document has two, so a size of 3 afterwards shows
        // that the list did not take the document's length. The empty steps of the first block
        // show that the good step was not kept.
        hints.Blocks.resize(3);
        // The root matched, so the loader reports success; the game simply has no hint blocks.
        EXPECT_TRUE(LoadHintBehaviorDocument("hints.xml", &hints));
        EXPECT_TRUE(hints.Blocks.size() == 3u && hints.Blocks[0].steps.empty());
    }
}

// A refused load returns false and leaves the caller's record alone. The second half loads a
// document that exists only in the MemoryVfs and not on disk.
TEST(HintFormat, LoaderRefusesEmptyPathsMissingFilesAndOtherRoots)
{
    InFolder in;
    MemoryVfs vfs;
    // The root name must match in letter case too, unlike the element names below it, so this
    // well-formed document is refused.
    WriteText("upper.xml", "<Hint_Behavior><Blocks size=\"0\"/></Hint_Behavior>");
    vfs.Add("packed.xml", "<hint_behavior><Blocks><Block><steps>" + Step("ET_TIME", "ET_OK") +
                              "</steps></Block></Blocks></hint_behavior>");
    // The cast gives the list a single element type. A plain nullptr beside string literals would
    // leave the compiler unable to deduce one.
    for (const char* path : {static_cast<const char*>(nullptr), "", "upper.xml", "missing.xml"}) {
        SCOPED_TRACE(path ? path : "null");
        THintBehavior hints;
        // One block is put in beforehand, so the size check after the refusal would notice a
        // record that had been cleared.
        hints.Blocks.resize(1);
        EXPECT_FALSE(LoadHintBehaviorDocument(path, &hints));
        EXPECT_EQ(hints.Blocks.size(), 1u);
    }
    THintBehavior packed;
    ASSERT_TRUE(LoadHintBehaviorDocument("packed.xml", &packed));
    ASSERT_EQ(packed.Blocks.size(), 1u);
    EXPECT_EQ(packed.Blocks[0].steps[0].showing_kind, HintEvent::ET_TIME);
    // The count must be back at zero after the load: a buffer obtained from the vfs has to be
    // released before the loader returns.
    EXPECT_EQ(vfs.OutstandingBuffers(), 0);
}

// Writing and reading again must give an equal record, even though the source text mixed letter
// cases and left out the size attribute on its second step list. The written text therefore
// differs from the source while the data does not.
TEST(HintFormat, WrittenBehaviourReadsBackEqual)
{
    THintBehavior written;
    ASSERT_TRUE(ReadRecordText(kHintText, &written));
    THintBehavior read;
    ASSERT_TRUE(ReadRecordText(WriteRecordText(written, kHintBehaviorRoot), &read));
    EXPECT_TRUE(read == written);
    const std::string text = WriteRecordText(written, kHintBehaviorRoot);
    // Tags as registered, whatever case the source used; a fresh window is not written.
    EXPECT_NE(text.find("<steps size=\"1\">"), std::string::npos) << text;
    EXPECT_EQ(text.find("STEPS"), std::string::npos) << text;
    // The first and the last occurrence are at the same place, so no second window was written. Of
    // the three steps only the first has a window that differs from a fresh one.
    EXPECT_EQ(text.find("<hint_desc>"), text.rfind("<hint_desc>")) << text;
}

namespace {

// Pages 0 and 2 share game type 2 so that the lookup has a duplicate to choose from. Page 1 gives
// -1 explicitly and page 3 leaves the type out, which are two different cases for the reader.
const char* const kTutorialText =
    "<Tutorial_Desc><Array size=\"4\">"
    "<tutorial><game_type>2</game_type><text_caption>Pairs</text_caption><text_description>Match two</text_description>"
    "<sprite_back>tut_pairs</sprite_back><anim_name>hand</anim_name></tutorial>"
    "<tutorial><game_type>-1</game_type><inventory_obj>bomb</inventory_obj><text_caption>Bomb</text_caption>"
    "</tutorial>"
    "<tutorial><game_type>2</game_type><text_caption>Pairs again</text_caption></tutorial>"
    "<tutorial><inventory_obj>axe</inventory_obj></tutorial>"
    "</Array></Tutorial_Desc>";

}  // namespace

// Reads the pages as a plain record, then searches them by type and by name.
TEST(TutorialFormat, PagesAndTheirFirstMatch)
{
    TTutorialDesc tutorial;
    ASSERT_TRUE(ReadRecordText(kTutorialText, &tutorial));
    ASSERT_EQ(tutorial.Array.size(), 4u);
    const TTutorial& pairs = tutorial.Array[0];
    EXPECT_EQ(pairs.game_type, 2);
    // The first page goes from game_type straight to text_caption, so the skipped inventory_obj
    // reads as an empty string.
    EXPECT_EQ(pairs.inventory_obj, "");
    EXPECT_EQ(pairs.text_caption, "Pairs");
    EXPECT_EQ(pairs.text_description, "Match two");
    EXPECT_EQ(pairs.sprite_back, "tut_pairs");
    EXPECT_EQ(pairs.anim_name, "hand");
    // The text has no element for this handle; a page that has just been read holds -1.
    EXPECT_EQ(pairs.anim_handle, -1);
    EXPECT_EQ(tutorial.Array[1].game_type, -1);
    // A page that leaves out "game_type" before "inventory_obj" reads type 0, not -1.
    EXPECT_EQ(tutorial.Array[3].game_type, 0);

    // Pages 0 and 2 both match, and the earlier one wins. The result points into the Array itself,
    // so it stays valid only while that vector is neither resized nor destroyed.
    EXPECT_EQ(FindTutorialPageByType(tutorial, 2), &tutorial.Array[0]);
    // Follows from the omitted type above: a page meant for an inventory object is also found by a
    // search for type 0. Writing -1, as page 1 does, keeps a page out of that search.
    EXPECT_EQ(FindTutorialPageByType(tutorial, 0), &tutorial.Array[3]);
    EXPECT_EQ(FindTutorialPageByType(tutorial, 5), nullptr);
    EXPECT_EQ(FindTutorialPageByName(tutorial, "bomb"), &tutorial.Array[1]);
    // "Bomb" is the caption of the page whose inventory_obj is "bomb", so this shows both that
    // letter case counts and that captions are not searched.
    EXPECT_EQ(FindTutorialPageByName(tutorial, "Bomb"), nullptr);
}

// Separates a refused document, which returns false, from one whose root matches but whose list is
// missing, which returns true. In both cases the pages loaded earlier must survive.
TEST(TutorialFormat, DocumentLoadsUnderItsRootAndReadsBackEqual)
{
    InFolder in;
    WriteText(kTutorialPath, kTutorialText);
    WriteText("lower.xml", "<tutorial_desc><Array size=\"0\"/></tutorial_desc>");
    WriteText("no_array.xml", "<Tutorial_Desc><tutorial/></Tutorial_Desc>");
    TTutorialDesc tutorial;
    ASSERT_TRUE(LoadTutorialDesc(kTutorialPath, &tutorial));
    EXPECT_EQ(tutorial.Array.size(), 4u);

    for (const char* path : {"lower.xml", "missing.xml"}) {
        SCOPED_TRACE(path);
        // Each pass starts from a full copy of the loaded pages, so comparing whole records would
        // show even a partial change.
        TTutorialDesc kept = tutorial;
        EXPECT_FALSE(LoadTutorialDesc(path, &kept));
        EXPECT_TRUE(kept == tutorial);
    }
    // The required list missing: the root matched, the pages stay as they were.
    TTutorialDesc kept = tutorial;
    EXPECT_TRUE(LoadTutorialDesc("no_array.xml", &kept));
    EXPECT_TRUE(kept == tutorial);

    TTutorialDesc read;
    ASSERT_TRUE(ReadRecordText(WriteRecordText(tutorial, kTutorialRoot), &read));
    EXPECT_TRUE(read == tutorial);
}

// The reader takes members in the order the format declares them: one out of place is skipped with all that
// follow it, and the loader names it (with the step, and the window when it is the window's member).
TEST(HintFormat, MembersOutOfOrderAreNamedWithTheirStep)
{
    // The expected names carry zero-based block and step numbers. The element that stopped the
    // reader is reported and those after it are not: in the fourth row param1 comes after param2
    // and is named, while the hint_desc behind it, with its own members out of order, is skipped
    // unread and adds no entry. An unknown element stops the reader in the same way as a misplaced
    // one.
    const struct {
        std::string second;  // the second block's only step
        std::vector<std::string> unread;
    } cases[] = {
        {Step("ET_OK", "ET_OK", "<param1>1</param1><hint_desc><text>a</text><upper_gui>1</upper_gui></hint_desc>"), {}},
        {Step("ET_OK", "ET_OK", "<hint_desc><text>a</text></hint_desc><param1>1</param1>"), {"block 1 step 0: param1"}},
        {Step("ET_OK", "ET_OK", "<hint_desc><upper_gui>1</upper_gui><text>a</text></hint_desc>"),
         {"block 1 step 0 hint_desc: text"}},
        {Step("ET_OK", "ET_OK", "<param2>1</param2><param1>1</param1><hint_desc><font>f</font><back_spt>b</back_spt></hint_desc>"),
         {"block 1 step 0: param1"}},
        {Step("ET_OK", "ET_OK", "<unknown/>"), {"block 1 step 0: unknown"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        InFolder in;
        // The first block has two good steps, so the step under test is number 0 of block 1 but
        // the third in the document. A running count, or block and step exchanged, would give a
        // different label.
        WriteText("hints.xml", "<hint_behavior><Blocks><Block><steps>" + Step("ET_OK", "ET_OK") + Step("ET_OK", "ET_OK") +
                                   "</steps></Block><Block><steps>" + c.second + "</steps></Block></Blocks></hint_behavior>");
        THintBehavior hints;
        // The loader must clear the list before filling it, or this old entry would remain, even
        // in the first row, where no names are expected.
        std::vector<std::string> unread = {"left from before"};
        // Unread members are reported through the optional third argument and do not make the load
        // fail.
        ASSERT_TRUE(LoadHintBehaviorDocument("hints.xml", &hints, &unread));
        EXPECT_EQ(unread, c.unread);
    }
}
