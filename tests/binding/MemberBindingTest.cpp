// The member rules of record schemas: order, letter case, optional members, attributes, writing.
#include <atomic>
#include <barrier>
#include <thread>

#include <gtest/gtest.h>

#include "TestRecords.h"
#include "XmlTestUtil.h"

namespace {

// The defaults 1, 2, 3 keep three outcomes apart: 10, 20 or 30 was read from the text, 0 was
// reset, and the default was left untouched.
struct RecordCase {
    const char* what;
    const char* xml;
    bool loads;
    int a, b, c;  // the record after the load, starting from the defaults 1, 2, 3
};

// The reader moves past an element only when it matches the expected member. For c, b, a in
// reverse order, a and b both meet c and become 0, then c matches and reads 30. An unknown element
// is never passed, so every later member is reset.
const RecordCase kThreeOptionalCases[] = {
    {"members in order", "<r><a>10</a><b>20</b><c>30</c></r>", true, 10, 20, 30},
    {"empty element keeps every default", "<r/>", true, 1, 2, 3},
    {"missing member before a present one is reset", "<r><b>20</b></r>", true, 0, 20, 3},
    {"missing members after the last child keep defaults", "<r><a>10</a></r>", true, 10, 2, 3},
    {"reverse order reads only the last member", "<r><c>30</c><b>20</b><a>10</a></r>", true, 0, 0, 30},
    {"unknown element resets every later member", "<r><a>10</a><x>5</x><c>30</c></r>", true, 10, 0, 0},
    {"unknown first element resets all", "<r><x/><a>10</a></r>", true, 0, 0, 0},
    {"tags ignore ASCII letter case", "<r><A>10</A><B>20</B><C>30</C></r>", true, 10, 20, 30},
    {"trailing unknown children are ignored", "<r><a>10</a><b>20</b><c>30</c><x/><y>1</y></r>", true, 10, 20, 30},
    {"text and comments between children are passed over", "<r>t<!--c--><a>10</a>u<c>30</c></r>", true, 10, 0, 30},
};

// Here b is required. A failure ends the read at once, so c keeps 3 even when it is in the text,
// while an optional a that was skipped before it has already been reset to 0.
const RecordCase kRequiredMiddleCases[] = {
    {"members in order", "<r><a>10</a><b>20</b><c>30</c></r>", true, 10, 20, 30},
    {"required member missing at the end fails, earlier reads stay", "<r><a>10</a></r>", false, 10, 2, 3},
    {"empty element fails", "<r/>", false, 1, 2, 3},
    {"unknown element before the required member fails", "<r><a>10</a><x/><b>20</b></r>", false, 10, 2, 3},
    {"reverse order fails at the required member", "<r><c>30</c><b>20</b><a>10</a></r>", false, 0, 2, 3},
    {"required member in other letter case", "<r><B>20</B></r>", true, 0, 20, 3},
    {"optional before required absent is reset", "<r><b>20</b><c>30</c></r>", true, 0, 20, 30},
};

// A template, since the two record types are unrelated and share only the member names a, b and c
// and the same defaults.
template <class T>
void CheckCases(const RecordCase* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const RecordCase& k = cases[i];
        SCOPED_TRACE(k.what);
        T record;
        // The fields are checked after failed reads as well, because the values left behind by a
        // failure are part of the rule.
        EXPECT_EQ(ReadRecordText(k.xml, &record), k.loads);
        EXPECT_EQ(record.a, k.a);
        EXPECT_EQ(record.b, k.b);
        EXPECT_EQ(record.c, k.c);
    }
}

}  // namespace

TEST(MemberBinding, OptionalMembersFollowOrderAndResetRules)
{
    CheckCases<TThreeOptional>(kThreeOptionalCases, std::size(kThreeOptionalCases));
}

TEST(MemberBinding, RequiredMemberFailsWhenMissingOrOutOfPlace)
{
    CheckCases<TRequiredMiddle>(kRequiredMiddleCases, std::size(kRequiredMiddleCases));
}

TEST(MemberBinding, NestedRecordReplacesFieldWholeOrNotAtAll)
{
    // The nested record is stored only when all of it was read. With x present and y missing, pos
    // stays (5, 5) and does not become a mixed (1, 5).
    struct Case {
        const char* what;
        const char* xml;
        bool loads;
        hgeVector pos;
        int count;
    };
    // TSample starts with pos (5, 5); the hgeVector's members are both required.
    const Case cases[] = {
        {"complete nested record", "<r><name/><count>4</count><pos><x>1</x><y>2</y></pos><Rect><left>0</left>"
                                   "<top>0</top><right>0</right><bottom>0</bottom></Rect></r>",
         true, {1, 2}, 4},
        // The failed element stays current, so the required "Rect" after it meets "pos" and fails.
        {"failing optional nested record keeps the field",
         "<r><name/><count>4</count><pos><x>1</x></pos><Rect><left>0</left><top>0</top><right>0</right>"
         "<bottom>0</bottom></Rect></r>",
         false, {5, 5}, 4},
        {"failing required nested record fails the record",
         "<r><name/><count>4</count><rect><left>1</left><top>2</top><right>3</right></rect></r>", false, {0, 0}, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TSample record;
        EXPECT_EQ(ReadRecordText(k.xml, &record), k.loads);
        EXPECT_EQ(record.count, k.count);
        // In the last case pos is (0, 0), not (5, 5): "rect" stands where pos was expected, so pos
        // is reset as a missing member. The element then matches "Rect" despite its letter case
        // and fails for lack of a bottom.
        EXPECT_EQ(record.pos, k.pos);
    }
}

TEST(MemberBinding, AttributesCompareExactlyAndNeverFailTheRecord)
{
    // The same children serve every case and hold just what the record requires, so the cases
    // differ only in their attributes.
    const char* body = "<name/><count>1</count><Rect><left>0</left><top>0</top><right>0</right><bottom>0</bottom></Rect>";
    struct Case {
        const char* what;
        std::string open;
        void* id;
        float weight;
        TSampleKind shape;
    };
    // A marker value that is compared and never dereferenced. The id attribute is read as
    // hexadecimal, so "00ABCDEF" gives 0xABCDEF.
    void* const previous = reinterpret_cast<void*>(uintptr_t{0x1234});
    const Case cases[] = {
        {"all attributes", "<r id=\"00ABCDEF\" weight=\"2.5\" shape=\"7\">", reinterpret_cast<void*>(uintptr_t{0xABCDEF}),
         2.5f, TSampleKind::Fancy},
        {"missing required attribute keeps the value, missing optional one is reset", "<r shape=\"1\">", previous, 0.0f,
         TSampleKind::Plain},
        {"empty attribute counts as missing", "<r id=\"\" weight=\"\" shape=\"\">", previous, 0.0f, TSampleKind::None},
        {"attribute names keep their letter case", "<r ID=\"00000001\" Weight=\"3\" shape=\"7\">", previous, 0.0f,
         TSampleKind::Fancy},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TSample record;
        // Both values are set before the read to separate kept from reset: a missing id leaves
        // 0x1234, while a missing weight turns 9 into 0.
        record.id = previous;
        record.weight = 9.0f;
        EXPECT_TRUE(ReadRecordText(k.open + body + "</r>", &record));
        EXPECT_EQ(record.id, k.id);
        EXPECT_EQ(record.weight, k.weight);
        EXPECT_EQ(record.shape, k.shape);
    }
}

TEST(MemberBinding, WritingLeavesOutEmptyOptionalMembersAndKeepsRegisteredTags)
{
    TSample record;
    record.name = "lamp";
    // A required member is written even when it is zero, so count appears in the text. The zero
    // scale, the false visible, the None kind and the (0, 0) pos are optional and left out.
    record.count = 0;
    record.scale = 0.0f;
    record.visible = false;
    record.kind = TSampleKind::None;
    record.pos = hgeVector(0, 0);
    record.rect = TRECT{1, 2, 3, 4};
    // The pointer is written as eight hexadecimal digits padded with zeros, so 0xBEEF becomes
    // "0000BEEF".
    record.id = reinterpret_cast<void*>(uintptr_t{0xBEEF});
    EXPECT_EQ(WriteRecordText(record),
              "<?xml version=\"1.0\" ?>\n"
              "<r id=\"0000BEEF\" shape=\"0\">\n"
              "    <name>lamp</name>\n"
              "    <count>0</count>\n"
              "    <Rect>\n"
              "        <left>1</left>\n"
              "        <top>2</top>\n"
              "        <right>3</right>\n"
              "        <bottom>4</bottom>\n"
              "    </Rect>\n"
              "</r>\n");

    // With every member optional and empty, just a closed root element remains.
    TThreeOptional empty{0, 0, 0};
    EXPECT_EQ(WriteRecordText(empty), "<?xml version=\"1.0\" ?>\n<r />\n");
}

TEST(MemberBinding, WriteThenReadBackGivesTheSameRecord)
{
    TSample record;
    // These characters have a meaning in XML and must be escaped on writing and restored on
    // reading.
    record.name = "a & <b> \"c\"";
    record.count = -12;
    record.scale = 0.25f;
    record.visible = false;  // empty: not written, and "mask" after it is written, so it reads back false
    // Larger than a signed 32-bit integer can hold (2147483647), so handling this member as signed
    // would not bring it back.
    record.mask = 4000000000u;
    record.delta = -300;
    record.level = 65535;
    record.kind = TSampleKind::Fancy;
    record.ref = reinterpret_cast<void*>(uintptr_t{0xFFFFFFFF});
    record.pos = hgeVector(-1.5f, 1e-5f);
    record.rect = TRECT{-1, 0, 640, 480};
    record.params = {3, 1, 2};
    // The empty string stands between two others: dropping it on writing or reading would shift
    // "close door" and break the comparison.
    record.actions = {"open", "", "close door"};
    record.items = {TThreeOptional{4, 5, 6}, TThreeOptional{7, 8, 9}};
    record.anchor = b2Vec2(12.5f, -3.0f);
    record.weight = 1234567.0f;  // written with six digits
    record.id = reinterpret_cast<void*>(uintptr_t{0x00C0FFEE});
    record.shape = TSampleKind::Plain;

    TSample back;
    // Starts as the opposite of the written value, so false can only come from the reset during
    // the read.
    back.visible = true;
    ASSERT_TRUE(ReadRecordText(WriteRecordText(record), &back));
    TSample expected = record;
    // Six significant digits turn 1234567 into 1234570, the one expected difference between the
    // written record and the one read back.
    expected.weight = 1234570.0f;
    EXPECT_EQ(back, expected);
}

TEST(MemberBinding, EmptyOptionalMemberReadsBackAsDefaultWhenNothingFollowsIt)
{
    // "anchor" is the last child member: written empty, it is left out and the reader keeps its own value.
    TSample record;
    record.anchor = b2Vec2(0, 0);
    TSample back;
    // The value (1, 1) differs from what was written, which shows the limit of leaving out empty
    // members: a zero in last place does not overwrite what the reader already holds.
    back.anchor = b2Vec2(1, 1);
    ASSERT_TRUE(ReadRecordText(WriteRecordText(record), &back));
    EXPECT_EQ(back.anchor, b2Vec2(1, 1));
}

namespace {

// Atomic because a faulty first use could run the declaration on several threads at once, and the
// count must then still be right.
std::atomic<int> g_concurrentDeclarations{0};

// Local to this source file, so no other test file can have declared its schema before the threads
// below race for it.
struct TFirstUsedConcurrently {
    int value = 0;
    std::string text;
};

}  // namespace

void DeclareSchema(MemberTiXmlBinding<TFirstUsedConcurrently>& schema)
{
    // Counted before the pause, so a second thread entering the declaration is counted even while
    // the first is still inside.
    ++g_concurrentDeclarations;
    // Widen the window in which a second thread could see a half-built schema.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    schema.AddMember("value", &TFirstUsedConcurrently::value);
    schema.AddMember("text", &TFirstUsedConcurrently::text);
}

TEST(MemberBinding, FirstUseFromTwoThreadsDeclaresTheSchemaOnce)
{
    constexpr int kThreads = 4;
    // Holds the threads until all four have parsed their text, so that their first use of the
    // schema falls together.
    std::barrier start(kThreads);
    std::atomic<int> loaded{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The loop variable t is captured by value because it changes while the threads run. The
        // rest is captured by reference and outlives them, since they are joined before the
        // function ends.
        threads.emplace_back([&, t] {
            const std::string xml = "<r><value>" + std::to_string(t) + "</value><text>x</text></r>";
            TiXmlDocument document;
            document.Parse(xml.c_str());
            start.arrive_and_wait();
            TFirstUsedConcurrently record;
            // Each thread expects its own number, so a record mixed up between threads or read
            // with an unfinished schema is not counted as loaded.
            if (ReadXmlInto(*document.RootElement(), &record) && record.value == t && record.text == "x") ++loaded;
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(g_concurrentDeclarations.load(), 1);
    EXPECT_EQ(loaded.load(), kThreads);
    // Two members show that the schema is complete and that no member was added twice.
    EXPECT_EQ(GetRecordBinding<TFirstUsedConcurrently>().MemberCount(), 2u);
}
