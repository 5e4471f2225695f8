// The mini-games' saved-state texts: each format written and read back, the shared root "Serialize", which
// texts each reader takes, and the texts that are refused.
#include <filesystem>
#include <functional>
#include <string>

#include "MiniGameStateFormat.h"
#include "MiniGameTestUtil.h"

namespace {

TMiniGameFieldState FieldState()
{
    return {{0, 0, 3}, {0, 1, 1}, {1, 0, 2}, {1, 1, 0}};
}

// Two entries share the name "apple" and differ in the index, so a reader that treated the name as
// a key would lose one.
TMemoryGameState MemoryState()
{
    return {{"apple", 0}, {"apple", 5}, {"pear", 7}};
}

TPairStrExVec JigsawState()
{
    return {2, {{10, 20}, {0, 115}}};
}

// The two lists belong together by position: the first word owns the cells 0, 1, 2 and the second
// 5, 9, 13. The Cyrillic word checks that text outside ASCII survives.
TMiniGameWordsSerialize WordsState()
{
    TMiniGameWordsSerialize s;
    s.fields = {{0, 0, 0}, {1, 0, 1}};
    s.findings = {"дом", "cat"};
    s.indicies = {{{0, 1, 2}}, {{5, 9, 13}}};
    return s;
}

// The names and their counts pair up by position, "gem" with 4 and "coin" with 0. The -1 tests a
// negative cell, and the hint list stays empty on purpose for the tests of the written text.
TMatch3Serialize Match3State()
{
    TMatch3Serialize s;
    s.iteration_matrix = {0, 2, 1};
    s.bonus_iteration_matrix = {0, 1, 0};
    s.objects_matrix = {1, -1, 0};
    s.counters_finding = {"gem", "coin"};
    s.counters_finding_int = {4, 0};
    s.current_clicks = 17;
    s.accepted_counters = 3;
    return s;
}

TSVecStringSerialize RowsState()
{
    return {{"дом", "sun"}};
}

TSerializeIntArray SafeState()
{
    return {{2, 0, 5}};
}

// The check does not stop the test, so a failed write still returns whatever the text holds.
template <class T>
std::string StateText(const T& state)
{
    std::string text;
    EXPECT_TRUE(WriteMiniGameState(state, &text));
    return text;
}

// The state is returned even when the read fails, so callers have to look at ok as well.
template <class T>
T ReadBack(const std::string& text, bool* ok)
{
    T state;
    *ok = ReadMiniGameState(text.c_str(), &state);
    return state;
}

// One saved text per format and one reader per game, by the game's name.
struct Format {
    const char* game;
    std::string text;
    // Hides the state type behind a common signature, so one loop can hand any text to any reader.
    // The result is only whether the text was taken; the state read is thrown away.
    std::function<bool(const std::string&)> read;
};

template <class T>
Format MakeFormat(const char* game, const T& state)
{
    return {game, StateText(state), [](const std::string& text) {
                T read;
                return ReadMiniGameState(text.c_str(), &read);
            }};
}

// The order matters: the tests below rely on positions 0 and 1 being the two formats whose root is
// itself the list.
std::vector<Format> AllFormats()
{
    return {MakeFormat("swap puzzle", FieldState()), MakeFormat("memory", MemoryState()),
            MakeFormat("jigsaw", JigsawState()),     MakeFormat("word search", WordsState()),
            MakeFormat("match-3", Match3State()),    MakeFormat("letter rows", RowsState()),
            MakeFormat("open-safe", SafeState())};
}

}  // namespace

TEST(MiniGameStateFormat, EveryFormatReadsBackEqual)
{
    bool ok = false;
    // The flag is shared and overwritten by every read, so it must be checked before the next one.
    EXPECT_EQ(ReadBack<TMiniGameFieldState>(StateText(FieldState()), &ok), FieldState());
    EXPECT_TRUE(ok);
    EXPECT_EQ(ReadBack<TMemoryGameState>(StateText(MemoryState()), &ok), MemoryState());
    EXPECT_TRUE(ok);
    EXPECT_EQ(ReadBack<TPairStrExVec>(StateText(JigsawState()), &ok), JigsawState());
    EXPECT_TRUE(ok);
    EXPECT_EQ(ReadBack<TMiniGameWordsSerialize>(StateText(WordsState()), &ok), WordsState());
    EXPECT_TRUE(ok);
    EXPECT_EQ(ReadBack<TMatch3Serialize>(StateText(Match3State()), &ok), Match3State());
    EXPECT_TRUE(ok);
    EXPECT_EQ(ReadBack<TSVecStringSerialize>(StateText(RowsState()), &ok), RowsState());
    EXPECT_TRUE(ok);
    EXPECT_EQ(ReadBack<TSerializeIntArray>(StateText(SafeState()), &ok), SafeState());
    EXPECT_TRUE(ok);
    // Empty states are states too: every pair found, no dial turned.
    EXPECT_TRUE(ReadBack<TMemoryGameState>(StateText(TMemoryGameState()), &ok).empty());
    EXPECT_TRUE(ok);
    EXPECT_EQ(ReadBack<TMatch3Serialize>(StateText(TMatch3Serialize()), &ok), TMatch3Serialize());
    EXPECT_TRUE(ok);
}

TEST(MiniGameStateFormat, TextsHaveTheSerializeRootAndTheItemTags)
{
    EXPECT_EQ(StateText(JigsawState()),
              "<?xml version=\"1.0\" ?>\n<Serialize>\n    <mode>2</mode>\n    <vector size=\"2\">\n"
              "        <pairs>\n            <first>10</first>\n            <second>20</second>\n        </pairs>\n"
              "        <pairs>\n            <first>0</first>\n            <second>115</second>\n        </pairs>\n"
              "    </vector>\n</Serialize>\n");
    // A list state is the root itself.
    EXPECT_EQ(ElementText(TMemoryGameState{{"apple", 5}}, kMiniGameStateRoot),
              "<Serialize size=\"1\">\n    <block>\n        <type_obj>apple</type_obj>\n"
              "        <index>5</index>\n    </block>\n</Serialize>\n");
    // An empty list still gets its root and a size of 0, so it can be told apart from having no
    // text.
    EXPECT_EQ(ElementText(TMemoryGameState(), kMiniGameStateRoot), "<Serialize size=\"0\" />\n");
    const std::string field = StateText(FieldState());
    EXPECT_NE(field.find("<Serialize size=\"4\">\n    <coords>\n        <x>0</x>"), std::string::npos) << field;
    // Every member is required, so the empty hint list is always written.
    const std::string match3 = StateText(Match3State());
    EXPECT_NE(match3.find("<open_hints size=\"0\" />"), std::string::npos) << match3;
    const std::string words = StateText(WordsState());
    EXPECT_NE(words.find("<iv>\n            <indicies size=\"3\">\n                <param>0</param>"),
              std::string::npos)
        << words;
    EXPECT_NE(StateText(RowsState()).find("<action>дом</action>"), std::string::npos);
    EXPECT_NE(StateText(SafeState()).find("<int_array size=\"3\">"), std::string::npos);
}

TEST(MiniGameStateFormat, EachGameReadsOnlyItsOwnText)
{
    const std::vector<Format> formats = AllFormats();
    for (const Format& text : formats) {
        for (const Format& reader : formats) {
            SCOPED_TRACE(std::string(reader.game) + " reading the text of " + text.game);
            // Both loops walk the same vector by reference, so the addresses are equal only when a
            // reader meets its own text: of the 49 pairs, 7 must load.
            EXPECT_EQ(reader.read(text.text), &text == &reader);
        }
    }
    // The one exception: an empty list reads for either list-rooted game.
    const std::string emptyField = StateText(TMiniGameFieldState());
    const std::string emptyMemory = StateText(TMemoryGameState());
    // The two list formats differ in the tags of their items, "coords" and "block". Without items
    // nothing is left to tell them apart, so each takes the other's empty text.
    EXPECT_TRUE(formats[0].read(emptyMemory));
    EXPECT_TRUE(formats[1].read(emptyField));
    // The remaining formats require named members below the root, which an empty list does not
    // have.
    for (size_t i = 2; i < formats.size(); ++i) {
        SCOPED_TRACE(formats[i].game);
        EXPECT_FALSE(formats[i].read(emptyField));
    }
}

TEST(MiniGameStateFormat, BrokenTextsAreRefused)
{
    const std::string jigsaw = StateText(JigsawState());
    const std::string match3 = StateText(Match3State());
    const std::string cut = jigsaw.substr(0, jigsaw.size() / 2);
    // Cuts the text from the hint list onward and closes the root again, so the result is
    // well-formed and can fail only for the missing member.
    std::string noHints = match3.substr(0, match3.find("    <open_hints")) + "</Serialize>\n";
    std::string lowerRoot = jigsaw;
    // The lengths 11 and 12 are those of the opening and closing root tags. Both are replaced,
    // here and for the other root, so the texts stay well-formed and are refused for the root's
    // name alone.
    lowerRoot.replace(lowerRoot.find("<Serialize>"), 11, "<serialize>");
    lowerRoot.replace(lowerRoot.find("</Serialize>"), 12, "</serialize>");
    std::string otherRoot = jigsaw;
    otherRoot.replace(otherRoot.find("<Serialize>"), 11, "<Puzzle>");
    otherRoot.replace(otherRoot.find("</Serialize>"), 12, "</Puzzle>");
    struct Case {
        const char* what;
        const char* text;  // null: no text at all
    };
    const Case cases[] = {
        {"no text", nullptr},
        {"an empty text", ""},
        {"a text cut in the middle", cut.c_str()},
        {"only a declaration", "<?xml version=\"1.0\" ?>"},
        {"a root in lower case", lowerRoot.c_str()},
        {"another root", otherRoot.c_str()},
        {"a pair without its second", "<Serialize><mode>0</mode><vector><pairs><first>1</first></pairs>"
                                      "</vector></Serialize>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TPairStrExVec state;
        EXPECT_FALSE(ReadMiniGameState(c.text, &state));
    }
    TMatch3Serialize m;
    EXPECT_FALSE(ReadMiniGameState(noHints.c_str(), &m)) << noHints;
    // The counterpart to the failure above: the complete text loads, so the missing part was the
    // reason.
    EXPECT_TRUE(ReadMiniGameState(match3.c_str(), &m));
}

TEST(MiniGameStateFormat, WordSearchTextNeedsACellListPerFoundWord)
{
    struct Case {
        const char* what;
        size_t findings, indicies;
        bool loads;
    };
    // A text loads when it has at least as many cell lists as words. Two words with one list are
    // refused, while one word with two lists is accepted.
    const Case cases[] = {
        {"paired", 2, 2, true},
        {"nothing found", 0, 0, true},
        {"a word without its cells", 2, 1, false},
        {"spare cell lists", 1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMiniGameWordsSerialize s = WordsState();
        s.findings.assign(c.findings, "word");
        s.indicies.assign(c.indicies, TIndiciesWords{{1, 2}});
        TMiniGameWordsSerialize read;
        // Writing does not apply this rule: StateText expects success for the uneven states too,
        // so the refusal comes from the reader.
        EXPECT_EQ(ReadMiniGameState(StateText(s).c_str(), &read), c.loads);
    }
}

TEST(MiniGameStateFormat, ParsingAloneLeavesTheRootToTheCaller)
{
    TiXmlDocument document;
    // Parsing accepts any root name. The letter case is compared only when the root is looked up,
    // which then gives null for "serialize".
    ASSERT_TRUE(ParseXmlText("<serialize/>", &document));
    EXPECT_EQ(document.RootElement()->ValueStr(), "serialize");
    EXPECT_EQ(FindDocumentRoot(document, kMiniGameStateRoot), nullptr);
    EXPECT_FALSE(ParseXmlText("<Serialize>", &document));
    // The document held a root from the parse before, so this shows that a failed parse leaves
    // none behind to be used by mistake.
    EXPECT_EQ(document.RootElement(), nullptr);
    EXPECT_FALSE(ParseXmlText("", &document));
    EXPECT_FALSE(ParseXmlText(nullptr, &document));
}

TEST(MiniGameStateFormat, WritingNeedsSomewhereToPutTheText)
{
    EXPECT_FALSE(WriteMiniGameState(SafeState(), nullptr));
    // Writing makes no file in the working folder.
    InFolder in;
    // Filled beforehand so that the check for the declaration at position 0 proves the old content
    // was replaced and not added to.
    std::string text = "previous";
    ASSERT_TRUE(WriteMiniGameState(SafeState(), &text));
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" ?>\n<Serialize>", 0), 0u) << text;
    EXPECT_FALSE(std::filesystem::exists("temp"));
}
