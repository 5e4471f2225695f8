// The letter-rows description and its letter set: members in order, the letter entries and the loaders.
#include <string>

#include "LetterRowsFormat.h"
#include "MiniGameTestUtil.h"

namespace {

// The Letters member holds the path of the letter set, which the loader test follows. The words
// mix Cyrillic, Latin and an empty entry.
const std::string kRows = "<TReadWordsDesc><Letters>Data/Games/letters.xml</Letters>"
                          "<position><x>200</x><y>150</y></position><width>600</width><height>300</height>"
                          "<words size=\"3\"><action>дом</action><action>cat</action><action></action></words>"
                          "</TReadWordsDesc>";

const std::string kLetters = "<Letters_Desc><Resources>Data/Games/letters.res</Resources>"
                             "<Letters size=\"2\"><action>a|a_n|a_h|a_s</action><action>д|d_n|d_h|d_s</action>"
                             "</Letters></Letters_Desc>";

}  // namespace

// Reads both records from plain text and compares each member.
TEST(LetterRowsFormat, DescriptionMembersInOrder)
{
    TReadWordsDesc d;
    ASSERT_TRUE(ReadRecordText(kRows, &d));
    EXPECT_EQ(d.Letters, "Data/Games/letters.xml");
    EXPECT_EQ(d.position, hgeVector(200, 150));
    EXPECT_FLOAT_EQ(d.width, 600.0f);
    EXPECT_FLOAT_EQ(d.height, 300.0f);
    // The words stay UTF-8; an empty word is a row of no letters.
    EXPECT_EQ(d.words, (std::vector<std::string>{"дом", "cat", ""}));

    TLettersDesc l;
    ASSERT_TRUE(ReadRecordText(kLetters, &l));
    EXPECT_EQ(l.Resources, "Data/Games/letters.res");
    // An entry is kept as one string with its bars; dividing it is left to SplitLetterEntry.
    EXPECT_EQ(l.Letters, (std::vector<std::string>{"a|a_n|a_h|a_s", "д|d_n|d_h|d_s"}));
}

// Reading stops at the first required member that is missing, and what was stored before that
// point stays in the record. The loaders behave differently and leave the caller's record
// unchanged when they refuse a document.
TEST(LetterRowsFormat, EveryMemberIsRequired)
{
    // The last two fields are what the record holds afterwards, including after a failure. In the
    // row with no words, the read fails but Letters is already "l.xml". A list that is present
    // with size 0 counts as given, so that row loads.
    struct Case {
        const char* what;
        const char* xml;
        bool loads;
        const char* letters;
        size_t words;
    };
    const Case cases[] = {
        {"first child not Letters: nothing read, the letter-set path stays empty",
         "<TReadWordsDesc><position><x>1</x><y>2</y></position><width>1</width><height>1</height>"
         "<words size=\"1\"><action>a</action></words></TReadWordsDesc>",
         false, "", 0},
        {"no words", "<TReadWordsDesc><Letters>l.xml</Letters><position><x>1</x><y>2</y></position>"
         "<width>1</width><height>1</height></TReadWordsDesc>", false, "l.xml", 0},
        {"an empty word list", "<TReadWordsDesc><Letters>l.xml</Letters><position><x>1</x><y>2</y></position>"
         "<width>1</width><height>1</height><words size=\"0\"/></TReadWordsDesc>", true, "l.xml", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TReadWordsDesc d;
        EXPECT_EQ(ReadRecordText(c.xml, &d), c.loads);
        EXPECT_EQ(d.Letters, c.letters);
        EXPECT_EQ(d.words.size(), c.words);
    }
    TLettersDesc l;
    EXPECT_FALSE(ReadRecordText("<Letters_Desc><Letters size=\"0\"/></Letters_Desc>", &l));
    EXPECT_FALSE(ReadRecordText("<Letters_Desc><Resources>r.res</Resources></Letters_Desc>", &l));
    // The second of the two failed reads had stored Resources before finding that Letters was
    // missing.
    EXPECT_EQ(l.Resources, "r.res");
}

// The parts are the letter and then its normal, second and selected sprites. One bar is enough for
// an entry to be used.
TEST(LetterRowsFormat, LetterEntriesSplitAtTheBar)
{
    struct Case {
        const char* entry;
        bool used;
        TLetterEntry parts;
    };
    // Parts past the fourth are dropped and missing ones become empty, so "c|c_n" gives "c", "c_n"
    // and two empty strings. An empty letter before the first bar is accepted. Without a bar the
    // result is false and the output is not touched.
    const Case cases[] = {
        {"a|a_n|a_h|a_s", true, {"a", "a_n", "a_h", "a_s"}},
        {"д|d_n|d_h|d_s", true, {"д", "d_n", "d_h", "d_s"}},
        {"b|b_n|b_h|b_s|extra|more", true, {"b", "b_n", "b_h", "b_s"}},
        {"c|c_n", true, {"c", "c_n", "", ""}},
        {"e|e_n|e_h", true, {"e", "e_n", "e_h", ""}},
        {"f|||", true, {"f", "", "", ""}},
        {"|g_n|g_h|g_s", true, {"", "g_n", "g_h", "g_s"}},
        {"no_bar", false, {"keep", "keep", "keep", "keep"}},
        {"", false, {"keep", "keep", "keep", "keep"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // The filler tells a part that was set to empty from one that was never written: "c|c_n"
        // must replace it in all four places, "no_bar" in none.
        TLetterEntry got{"keep", "keep", "keep", "keep"};
        EXPECT_EQ(SplitLetterEntry(c.entry, &got), c.used);
        EXPECT_EQ(got.letter_text, c.parts.letter_text);
        EXPECT_EQ(got.normal_sprite, c.parts.normal_sprite);
        EXPECT_EQ(got.second_sprite, c.parts.second_sprite);
        EXPECT_EQ(got.selected_sprite, c.parts.selected_sprite);
    }
}

// Checks a filled rows record and an empty letter set by writing and reading them again.
TEST(LetterRowsFormat, WrittenRecordsReadBackEqual)
{
    TReadWordsDesc rows;
    ASSERT_TRUE(ReadRecordText(kRows, &rows));
    TReadWordsDesc rowsRead;
    ASSERT_TRUE(ReadRecordText(WriteRecordText(rows, kReadWordsDescRoot), &rowsRead));
    EXPECT_TRUE(rowsRead == rows);

    // Required members are written even when empty, so an empty record reads back whole.
    TLettersDesc empty;
    TLettersDesc emptyRead;
    // The old value must be replaced by the empty one, which happens only if the writer puts out
    // an element for the empty member.
    emptyRead.Resources = "stale";
    const std::string text = WriteRecordText(empty, kLettersDescRoot);
    EXPECT_TRUE(ReadRecordText(text, &emptyRead));
    EXPECT_TRUE(emptyRead == empty);
    EXPECT_NE(text.find("<Letters size=\"0\" />"), std::string::npos) << text;
}

// Each loader accepts only its own root, and a refusal changes nothing in the record passed to it.
TEST_F(MiniGameDocuments, LetterLoadersUseTheirOwnRoots)
{
    WriteDisk("Data/Games/rows.xml", kRows);
    WritePackCopy("Data/Games/letters.xml", kLetters);
    // Puts the rows' content under the other root: substr skips the 16 characters of the opening
    // tag, and the length is 33 shorter to leave off the 17 of the closing tag as well. The
    // members are those of a rows description, so the root alone causes the refusal.
    WriteDisk("Data/Games/swapped.xml",
              "<Letters_Desc>" + kRows.substr(16, kRows.size() - 33) + "</Letters_Desc>");
    // The first 50 characters end inside the closing tag of Resources, which leaves the XML
    // malformed.
    WriteDisk("Data/Games/broken.xml", kLetters.substr(0, 50));

    TReadWordsDesc rows;
    ASSERT_TRUE(LoadReadWordsDesc("Data/Games/rows.xml", &rows));
    EXPECT_EQ(rows.words.size(), 3u);
    TLettersDesc letters;
    // The path comes from the description just loaded, so the two documents are linked here as
    // their data links them.
    ASSERT_TRUE(LoadLettersDesc(rows.Letters.c_str(), &letters));
    EXPECT_EQ(letters.Letters.size(), 2u);

    // One record per loader serves for several refusals in a row. The marker is checked once at
    // the end, and a change made by any of the calls would show there.
    TReadWordsDesc rowsKept;
    rowsKept.Letters = "kept";
    TLettersDesc lettersKept;
    lettersKept.Resources = "kept";
    EXPECT_FALSE(LoadReadWordsDesc("Data/Games/letters.xml", &rowsKept));
    EXPECT_FALSE(LoadReadWordsDesc("Data/Games/swapped.xml", &rowsKept));
    EXPECT_FALSE(LoadLettersDesc("Data/Games/rows.xml", &lettersKept));
    EXPECT_FALSE(LoadLettersDesc("Data/Games/broken.xml", &lettersKept));
    EXPECT_FALSE(LoadLettersDesc("Data/Games/none.xml", &lettersKept));
    EXPECT_FALSE(LoadReadWordsDesc(nullptr, &rowsKept));
    EXPECT_EQ(rowsKept.Letters, "kept");
    EXPECT_EQ(lettersKept.Resources, "kept");
}
