// The word, memory, open-safe and match-3 description: members in order, the item records, the match-3 cell
// texts and the "TWordsDesc" loader.
#include <functional>
#include <string>

#include "MiniGameTestUtil.h"
#include "WordsFormat.h"

namespace {

// The one required member of TWordsDesc, shared by the documents below. It is a complete element,
// so it also serves as a file with the wrong root.
const std::string kPuzzle = "<Puzzle><field_data><width>400</width><height>400</height><segments>16</segments>"
                            "<position><x>300</x><y>200</y></position></field_data>"
                            "<inactive_image>off</inactive_image><active_image>on</active_image>"
                            "<over_image>over</over_image></Puzzle>";

// Builds the child-element form of a vector: "position", "50", "60" gives a position element
// holding x 50 and y 60.
std::string Vec(const char* name, const char* x, const char* y)
{
    return std::string("<") + name + "><x>" + x + "</x><y>" + y + "</y></" + name + ">";
}

// Every member, each list with items; the texts of the per-cell members laid out alike.
const std::string kFullWords =
    "<TWordsDesc>" + kPuzzle + "<border_spt>frame</border_spt>" + Vec("border_local_position", "-10", "-12") +
    "<Memory_Desc size=\"2\"><object_pair><name>apple</name><cnt>2</cnt></object_pair>"
    "<object_pair><name>pear</name><cnt>1</cnt></object_pair></Memory_Desc>"
    "<Sprites_Desc_States size=\"1\"><Sprite><States size=\"3\"><action>d0</action><action>d1</action>"
    "<action>d2</action></States>" + Vec("position", "50", "60") + "<need_state>2</need_state></Sprite>"
    "</Sprites_Desc_States>"
    "<words>1 4 0</words><iterations_matrix>0 3 0</iterations_matrix><alpha_matrix>0 1 0</alpha_matrix>"
    "<special_counters_pos size=\"1\"><special_counter><type_name>gem</type_name><x>2</x><y>3</y>"
    "<random>1</random></special_counter></special_counters_pos>"
    "<find_counters_interface_pos size=\"1\"><counter>" + Vec("position", "10", "700") +
    "<counter_type>gem</counter_type><index>2</index></counter></find_counters_interface_pos>"
    "<bonuses_desc_array size=\"2\"><promt><index>1</index><type>0</type><animation>coins</animation>"
    "<param1>25</param1></promt><promt><index>2</index><type>1</type><animation>bag</animation>"
    "<object_name>key</object_name></promt></bonuses_desc_array>"
    "<bonus_matrix>1 0 2</bonus_matrix><spec_obj_matrix>0 5 0</spec_obj_matrix>"
    "<special_objects_up size=\"1\"><object><name>bomb</name><index>5</index></object></special_objects_up>"
    "<hint_anim>hint</hint_anim><divide_anim_arroy>arrow</divide_anim_arroy><gun_anim>gun</gun_anim>"
    "<trap_anim>trap</trap_anim>" + Vec("arroy_pos", "1", "2") + Vec("gun_delta_pos", "3", "4") +
    Vec("gun_delta_pos_kernel", "5", "6") +
    "<gun_default_strings>3</gun_default_strings><time_spawn_period>7.5</time_spawn_period>"
    "<time_gun_spawn>1.25</time_gun_spawn><arroy_rotation>0.5</arroy_rotation><divide_min_lim>2</divide_min_lim>"
    "<divide_max_lim>4</divide_max_lim><divide_life_Time>1.5</divide_life_Time>"
    "<accept_particle>sparkle</accept_particle><width>3</width><height>1</height><step>9</step>"
    "<width_segment>64</width_segment><height_segment>48</height_segment>"
    "<random_objects size=\"2\"><action>gem</action><action>coin</action></random_objects>"
    "<min_time_limit>1</min_time_limit><max_time_limit>2</max_time_limit>"
    "<prompt_time_min_limit>5</prompt_time_min_limit><prompt_time_max_limit>8</prompt_time_max_limit>"
    "<prompt_life_time>4</prompt_life_time><back_counter_spt>cell</back_counter_spt><wall_spt>wall</wall_spt>"
    "<back_counter_check_spt1>c1</back_counter_check_spt1><back_counter_check_spt2>c2</back_counter_check_spt2>"
    "<back_counter_check_spt3>c3</back_counter_check_spt3><back_counter_check_spt4>c4</back_counter_check_spt4>"
    "<back_counter_check_spt5>c5</back_counter_check_spt5><back_translate_1>t1</back_translate_1>"
    "<back_translate_2>t2</back_translate_2><back_translate_3>t3</back_translate_3>"
    "<back_translate_4>t4</back_translate_4><back_translate_5>t5</back_translate_5></TWordsDesc>";

}  // namespace

// The document has its elements in schema order, which the reader depends on: it walks members and
// elements together and empties an optional member once a later element turns up. A schema entry
// in the wrong place would show here as a lost value.
TEST(WordsDescFormat, EveryMemberInOrder)
{
    TWordsDesc d;
    ASSERT_TRUE(ReadRecordText(kFullWords, &d));
    EXPECT_EQ(d.Puzzle.field_data.segments, 16);
    EXPECT_EQ(d.Puzzle.field_data.position, hgeVector(300, 200));
    EXPECT_EQ(d.Puzzle.over_image, "over");
    EXPECT_EQ(d.border_spt, "frame");
    EXPECT_EQ(d.border_local_position, hgeVector(-10, -12));
    ASSERT_EQ(d.Memory_Desc.size(), 2u);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_TRUE((d.Memory_Desc[1] == TMemoryDesc{"pear", 1}));
    ASSERT_EQ(d.Sprites_Desc_States.size(), 1u);
    EXPECT_EQ(d.Sprites_Desc_States[0].States, (std::vector<std::string>{"d0", "d1", "d2"}));
    EXPECT_EQ(d.Sprites_Desc_States[0].position, hgeVector(50, 60));
    EXPECT_EQ(d.Sprites_Desc_States[0].need_state, 2);
    // The cell texts stay raw strings in the record; BuildMatch3Cells and ReadMatch3Board turn
    // them into numbers.
    EXPECT_EQ(d.words, "1 4 0");
    EXPECT_EQ(d.iterations_matrix, "0 3 0");
    EXPECT_EQ(d.alpha_matrix, "0 1 0");
    ASSERT_EQ(d.special_counters_pos.size(), 1u);
    EXPECT_TRUE((d.special_counters_pos[0] == TSpecialCounter{"gem", 2, 3, true}));
    ASSERT_EQ(d.find_counters_interface_pos.size(), 1u);
    EXPECT_EQ(d.find_counters_interface_pos[0].position, hgeVector(10, 700));
    EXPECT_EQ(d.find_counters_interface_pos[0].counter_type, "gem");
    EXPECT_EQ(d.find_counters_interface_pos[0].index, 2);
    ASSERT_EQ(d.bonuses_desc_array.size(), 2u);
    // The type numbers 0 and 1 arrive as Points and Inventory. The first item has no object_name
    // and the second no param1, and both read as empty. param1 is text, so 25 is compared as a
    // string.
    EXPECT_TRUE((d.bonuses_desc_array[0] == TBonusDesc{1, Match3BonusType::Points, "coins", "", "25"}));
    EXPECT_TRUE((d.bonuses_desc_array[1] == TBonusDesc{2, Match3BonusType::Inventory, "bag", "key", ""}));
    EXPECT_EQ(d.bonus_matrix, "1 0 2");
    EXPECT_EQ(d.spec_obj_matrix, "0 5 0");
    ASSERT_EQ(d.special_objects_up.size(), 1u);
    EXPECT_TRUE((d.special_objects_up[0] == TSpecialObjectUp{"bomb", 5}));
    EXPECT_EQ(d.hint_anim, "hint");
    EXPECT_EQ(d.divide_anim_arroy, "arrow");
    EXPECT_EQ(d.gun_anim, "gun");
    EXPECT_EQ(d.trap_anim, "trap");
    EXPECT_EQ(d.arroy_pos, hgeVector(1, 2));
    EXPECT_EQ(d.gun_delta_pos, hgeVector(3, 4));
    EXPECT_EQ(d.gun_delta_pos_kernel, hgeVector(5, 6));
    EXPECT_EQ(d.gun_default_strings, 3);
    EXPECT_FLOAT_EQ(d.time_spawn_period, 7.5f);
    EXPECT_FLOAT_EQ(d.time_gun_spawn, 1.25f);
    EXPECT_FLOAT_EQ(d.arroy_rotation, 0.5f);
    EXPECT_FLOAT_EQ(d.divide_min_lim, 2.0f);
    EXPECT_FLOAT_EQ(d.divide_max_lim, 4.0f);
    EXPECT_FLOAT_EQ(d.divide_life_Time, 1.5f);
    EXPECT_EQ(d.accept_particle, "sparkle");
    EXPECT_EQ(d.width, 3);
    EXPECT_EQ(d.height, 1);
    EXPECT_FLOAT_EQ(d.step, 9.0f);
    EXPECT_EQ(d.width_segment, 64);
    EXPECT_EQ(d.height_segment, 48);
    EXPECT_EQ(d.random_objects, (std::vector<std::string>{"gem", "coin"}));
    EXPECT_FLOAT_EQ(d.min_time_limit, 1.0f);
    EXPECT_FLOAT_EQ(d.max_time_limit, 2.0f);
    EXPECT_FLOAT_EQ(d.prompt_time_min_limit, 5.0f);
    EXPECT_FLOAT_EQ(d.prompt_time_max_limit, 8.0f);
    EXPECT_FLOAT_EQ(d.prompt_life_time, 4.0f);
    EXPECT_EQ(d.back_counter_spt, "cell");
    EXPECT_EQ(d.wall_spt, "wall");
    EXPECT_EQ(d.back_counter_check_spt1, "c1");
    EXPECT_EQ(d.back_counter_check_spt5, "c5");
    EXPECT_EQ(d.back_translate_1, "t1");
    EXPECT_EQ(d.back_translate_3, "t3");
    EXPECT_EQ(d.back_translate_5, "t5");
}

// What a missing optional member becomes depends on where the document stops: members passed on
// the way to a later element are emptied, those after the last element keep what they held.
TEST(WordsDescFormat, OnlyPuzzleIsRequired)
{
    struct Case {
        const char* what;
        std::string xml;
        bool loads;
        float promptLife;
        const char* words;
    };
    // The schema order is words, width, prompt_life_time, back_counter_spt. So back_counter_spt
    // empties both checked members, width empties only words, and Puzzle alone touches neither. In
    // the last case the required Puzzle meets the words element, and the read stops before words
    // is changed.
    const Case cases[] = {
        {"only Puzzle keeps the constructor's prompt time", "<TWordsDesc>" + kPuzzle + "</TWordsDesc>", true, 3.0f,
         "keep"},
        {"a later element empties what it passes",
         "<TWordsDesc>" + kPuzzle + "<back_counter_spt>cell</back_counter_spt></TWordsDesc>", true, 0.0f, ""},
        {"members ending before prompt_life_time keep it",
         "<TWordsDesc>" + kPuzzle + "<width>5</width></TWordsDesc>", true, 3.0f, ""},
        {"no Puzzle fails at once", "<TWordsDesc><words>abc</words></TWordsDesc>", false, 3.0f, "keep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TWordsDesc d;
        // A preset text tells a member that was left alone from one that was emptied.
        d.words = "keep";
        EXPECT_EQ(ReadRecordText(c.xml, &d), c.loads);
        EXPECT_FLOAT_EQ(d.prompt_life_time, c.promptLife);
        EXPECT_EQ(d.words, c.words);
    }
}

// The lists here are optional, so an item that cannot be read fails its list but not the record.
// That is why loads is true in every case and the difference lies in the check.
TEST(WordsDescFormat, ItemRecordsAndTheListsTheyFail)
{
    const std::string head = "<TWordsDesc>" + kPuzzle;
    struct Case {
        const char* what;
        std::string list;  // one list member after "Puzzle"
        bool loads;
        // Returns void because a failed ASSERT_EQ does a plain return. It ends only this check,
        // and the loop goes on with the next case.
        std::function<void(const TWordsDesc&)> check;
    };
    const Case cases[] = {
        {"a special counter without random keeps false",
         "<special_counters_pos><special_counter><type_name>g</type_name><x>1</x><y>2</y></special_counter>"
         "</special_counters_pos>",
         true,
         [](const TWordsDesc& d) {
             ASSERT_EQ(d.special_counters_pos.size(), 1u);
             EXPECT_TRUE((d.special_counters_pos[0] == TSpecialCounter{"g", 1, 2, false}));
         }},
        {"a gauge without position or index keeps -1",
         "<find_counters_interface_pos><counter><counter_type>g</counter_type></counter>"
         "</find_counters_interface_pos>",
         true,
         [](const TWordsDesc& d) {
             ASSERT_EQ(d.find_counters_interface_pos.size(), 1u);
             // index comes after counter_type, the last element, and so keeps its default.
             // position comes before it and is passed over, which empties it to 0, 0.
             EXPECT_EQ(d.find_counters_interface_pos[0].index, -1);
             EXPECT_EQ(d.find_counters_interface_pos[0].position, hgeVector(0, 0));
         }},
        {"a special object with index only",
         "<special_objects_up><object><index>4</index></object></special_objects_up>", true,
         [](const TWordsDesc& d) {
             ASSERT_EQ(d.special_objects_up.size(), 1u);
             EXPECT_TRUE((d.special_objects_up[0] == TSpecialObjectUp{"", 4}));
         }},
        {"a memory pair without cnt fails its list; the read goes on",
         "<Memory_Desc><object_pair><name>a</name><cnt>1</cnt></object_pair><object_pair><name>b</name>"
         "</object_pair></Memory_Desc><width>4</width>",
         true,
         [](const TWordsDesc& d) {
             // The second pair lacks cnt. A half-read list would hold two items, since a failing
             // item is appended before its vector stops, so a size of 1 means the old entry is
             // still there.
             EXPECT_EQ(d.Memory_Desc.size(), 1u);  // the previous content
             EXPECT_EQ(d.width, 0);  // the failed list stays current and empties what follows
         }},
        {"a bonus without animation fails its list",
         "<bonuses_desc_array><promt><index>1</index><type>0</type><param1>5</param1></promt>"
         "</bonuses_desc_array>",
         true, [](const TWordsDesc& d) { EXPECT_TRUE(d.bonuses_desc_array.empty()); }},
        {"a dial without need_state fails its list",
         "<Sprites_Desc_States><Sprite><States size=\"0\"/><position><x>1</x><y>1</y></position></Sprite>"
         "</Sprites_Desc_States>",
         true, [](const TWordsDesc& d) { EXPECT_TRUE(d.Sprites_Desc_States.empty()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TWordsDesc d;
        // Old content for the failing memory list and for width, chosen so that the outcomes
        // differ: width is 9 if kept, 0 if emptied and 4 if read.
        d.Memory_Desc = {{"old", 3}};
        d.width = 9;
        EXPECT_EQ(ReadRecordText(head + c.list + "</TWordsDesc>", &d), c.loads);
        c.check(d);
    }
}

// Starting from the full document matters: a value dropped by the writer would come back as the
// fresh record's default and no longer match, while two default records would be equal even with
// that value lost.
TEST(WordsDescFormat, WrittenRecordReadsBackEqual)
{
    TWordsDesc written;
    ASSERT_TRUE(ReadRecordText(kFullWords, &written));
    TWordsDesc read;
    ASSERT_TRUE(ReadRecordText(WriteRecordText(written, kWordsDescRoot), &read));
    EXPECT_TRUE(read == written);

    // Only the required "Puzzle" of an empty record is written; the constructor's 3.0 is not empty.
    const std::string text = ElementText(TWordsDesc(), kWordsDescRoot);
    EXPECT_EQ(text.find("<words"), std::string::npos) << text;
    EXPECT_NE(text.find("<prompt_life_time>3</prompt_life_time>"), std::string::npos) << text;
    // Puzzle and its field_data are required, so they are written even with nothing in them.
    EXPECT_NE(text.find("<field_data />"), std::string::npos) << text;
}

// The texts are matched by character offset, not by cell number. A cell's code is the number read
// from its starting character in words, and the other texts are read as numbers from the same
// offset. In the first case the cells start at offsets 0, 2 and 4, and offset 2 of the iterations
// text gives 3.
TEST(Match3CellTexts, EveryNonBlankCharacterStartsACell)
{
    struct Case {
        const char* what;
        const char* words;
        const char* iterations;
        const char* bonus;
        std::vector<std::vector<int>> cells;  // code, iterations, bonus, alpha, special
    };
    // In the signs case, 12 gives a cell 12 at offset 0 and a cell 2 at offset 1, and -3 gives -3
    // at offset 3 and 3 at offset 4. The iterations text gives 4 at offsets 0 and 1, then 0 at the
    // x, which is no number, and 0 past its end.
    const Case cases[] = {
        {"blanks separate", "1 2 0", "0 3 0", "", {{1, 0, 0, 0, 0}, {2, 3, 0, 0, 0}, {0, 0, 0, 0, 0}}},
        // A board may be written one row a line: any white space separates.
        {"line breaks and tabs separate like blanks", "1\n1\t2\r3", "0\n5\t6\r7", "",
         {{1, 0, 0, 0, 0}, {1, 5, 0, 0, 0}, {2, 6, 0, 0, 0}, {3, 7, 0, 0, 0}}},
        {"a shorter text gives 0 past its end", "4 4 4", "2", "7 ", {{4, 2, 7, 0, 0}, {4, 0, 0, 0, 0}, {4, 0, 0, 0, 0}}},
        {"signs and digit runs", "12 -3", "+4 x", "", {{12, 4, 0, 0, 0}, {2, 4, 0, 0, 0}, {-3, 0, 0, 0, 0}, {3, 0, 0, 0, 0}}},
        {"no text no cells", "", "1 1", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TWordsDesc d;
        d.words = c.words;
        d.iterations_matrix = c.iterations;
        d.bonus_matrix = c.bonus;
        d.alpha_matrix = "1";
        // The 9 stands at offset 7, and the last cell of any case starts at offset 6. A words text
        // with a cell starting beyond offset 7 would need more blanks here.
        d.spec_obj_matrix = "       9";
        std::vector<std::vector<int>> got;
        for (const TMatch3CellCodes& cell : BuildMatch3Cells(d))
            got.push_back({cell.code, cell.iterations, cell.bonus, cell.alpha, cell.special});
        // The same alpha and special texts in every case: 1 for the first cell only, 9 for every cell, since the
        // blanks before the 9 are skipped from any position.
        std::vector<std::vector<int>> want = c.cells;
        for (size_t i = 0; i < want.size(); ++i) {
            if (i == 0) want[i][3] = 1;
            want[i][4] = 9;
        }
        EXPECT_EQ(got, want);
    }
}

// The board is stricter than BuildMatch3Cells: words must hold at least width times height cells,
// and an iterations or alpha text that is present must reach the last board cell. An empty text
// gives zeros, but one that stops early is refused and not filled up.
TEST(Match3CellTexts, BoardTakesWidthTimesHeightCellsAndRefusesShortTexts)
{
    struct Case {
        const char* what;
        int width, height;
        const char* words;
        const char* iterations;  // the other three texts absent
        const char* alpha;
        bool reads;
        std::vector<int> codes;
        std::vector<int> iterationValues;
    };
    // In the refused 2 by 2 board with four codes, the cells start at offsets 0, 2, 4 and 6, but
    // the iterations text has five characters and ends before offset 6. In the 2 by 1 board with
    // four codes only offsets 0 and 2 count, so "5 6" is long enough.
    const Case cases[] = {
        {"one row a line", 2, 2, "1 2\n3 4\n", "0 1\n2 3\n", "", true, {1, 2, 3, 4}, {0, 1, 2, 3}},
        {"absent texts read as zeros", 3, 1, "1 1 1", "", "", true, {1, 1, 1}, {0, 0, 0}},
        {"cells past the board are left out", 2, 1, "1 4 4 4", "5 6", "", true, {1, 4}, {5, 6}},
        {"a present text stopping before the last cell is refused", 2, 2, "1 1\n1 1", "0 0\n0", "", false, {}, {}},
        {"the same for the barrier marks", 2, 1, "1 1", "", "1", false, {}, {}},
        {"fewer cells than the board is refused", 3, 2, "1 1 1\n1 1", "", "", false, {}, {}},
        {"a board of no cell is refused", 0, 3, "1 1 1", "", "", false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TWordsDesc d;
        d.width = c.width;
        d.height = c.height;
        d.words = c.words;
        d.iterations_matrix = c.iterations;
        d.alpha_matrix = c.alpha;
        // Starts with one cell, so a refused read must empty the vector: a leftover cell would
        // show up as a code where none is expected.
        std::vector<TMatch3CellCodes> cells(1);
        EXPECT_EQ(ReadMatch3Board(d, &cells), c.reads);
        std::vector<int> codes, iterations;
        for (const TMatch3CellCodes& cell : cells) {
            codes.push_back(cell.code);
            iterations.push_back(cell.iterations);
        }
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(iterations, c.iterationValues);
    }
}

// Covers where the loader looks and what its result means. pack.xml is written only as the module
// copy, so its success shows that the second place is tried.
TEST_F(MiniGameDocuments, WordsLoaderReadsDiskThenModuleUnderItsRoot)
{
    WriteDisk("Data/Games/words.xml", kFullWords);
    WritePackCopy("Data/Games/pack.xml", "<TWordsDesc>" + kPuzzle + "<words>abcd</words></TWordsDesc>");
    // The root name is compared with regard to case, unlike the member names.
    WriteDisk("Data/Games/lower.xml", "<twordsdesc>" + kPuzzle + "</twordsdesc>");
    WriteDisk("Data/Games/puzzle.xml", kPuzzle);
    // The root fits but the required Puzzle is missing. The loader still returns true, so its
    // result alone does not tell a caller that the record was read.
    WriteDisk("Data/Games/no_puzzle.xml", "<TWordsDesc><words>abcd</words></TWordsDesc>");
    struct Case {
        const char* path;
        bool loads;
        const char* words;
    };
    // The last two paths lead to no document: none.xml is never written, and a null path gives
    // false like a missing file.
    const Case cases[] = {
        {"Data/Games/words.xml", true, "1 4 0"},    {"Data/Games/pack.xml", true, "abcd"},
        {"Data/Games/no_puzzle.xml", true, "keep"},  // the root matched; the failed read is not reported
        {"Data/Games/lower.xml", false, "keep"},    {"Data/Games/puzzle.xml", false, "keep"},
        {"Data/Games/none.xml", false, "keep"},     {nullptr, false, "keep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path ? c.path : "null");
        TWordsDesc d;
        d.words = "keep";
        EXPECT_EQ(LoadWordsDesc(c.path, &d), c.loads);
        EXPECT_EQ(d.words, c.words);
    }
}
