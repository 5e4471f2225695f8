// Vectors and the basic compound types.
#include <gtest/gtest.h>

#include "TestRecords.h"
#include "XmlTestUtil.h"

namespace {

struct TWithVectors {
    // The 9, 9, 9 entry marks old content, so a test can tell a field left alone from one emptied
    // or half filled.
    TWithVectors() { entries.push_back(TRequiredMiddle{9, 9, 9}); }
    std::vector<TRequiredMiddle> entries;  // "entries", required
    std::vector<int> params;               // "params", required
};

}  // namespace

void DeclareSchema(MemberTiXmlBinding<TWithVectors>& schema)
{
    schema.AddMember("entries", &TWithVectors::entries);
    schema.AddMember("params", &TWithVectors::params);
}

// The size attribute is not used on reading: size 5 with three children gives three items.
TEST(VectorBinding, ItemsAreTheChildElementsWhateverSizeAndNamesSay)
{
    struct Case {
        const char* what;
        const char* xml;
        std::vector<int> items;
    };
    const Case cases[] = {
        {"size larger than the children", "<v size=\"5\"><param>1</param><param>2</param><param>3</param></v>", {1, 2, 3}},
        {"no size attribute", "<v><param>4</param><param>5</param></v>", {4, 5}},
        {"children named otherwise", "<v size=\"2\"><a>6</a><B>7</B></v>", {6, 7}},
        {"text and comments are not items", "<v>x<!--c--><param>8</param></v>", {8}},
        {"empty", "<v size=\"0\"/>", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The 99 must be gone in every case, the empty one included: a read replaces the content
        // and does not append to it.
        std::vector<int> items{99};
        EXPECT_TRUE(ReadRecordText(k.xml, &items));
        EXPECT_EQ(items, k.items);
    }
}

TEST(VectorBinding, FailingItemFailsTheVectorAndTheFieldKeepsItsContent)
{
    TWithVectors record;
    // The first entry loads because it has "b"; the second has only "a" and fails. As "entries" is
    // required, the failure passes up through the vector to the whole record.
    EXPECT_FALSE(ReadRecordText("<r><entries size=\"2\"><entry><b>1</b></entry><entry><a>1</a></entry></entries>"
                                "<params/></r>",
                                &record));
    ASSERT_EQ(record.entries.size(), 1u);
    EXPECT_EQ(record.entries[0], (TRequiredMiddle{9, 9, 9}));

    std::vector<TRequiredMiddle> direct;
    // Read directly, the vector shows its partial result, unlike the field above. The third entry
    // is valid by itself, so a size of 3 would mean that reading went on past the failure.
    EXPECT_FALSE(ReadRecordText("<v><entry><b>1</b></entry><entry/><entry><b>3</b></entry></v>", &direct));
    EXPECT_EQ(direct.size(), 2u);  // the failing item is appended, the ones after it are not read
}

TEST(VectorBinding, WritingUsesItemTagAndSize)
{
    TWithVectors record;
    // The 0 in c counts as empty, so this optional member gets no element, while the empty but
    // required params is still written with size 0.
    record.entries = {TRequiredMiddle{1, 2, 0}};
    record.params = {};
    EXPECT_EQ(WriteRecordText(record),
              "<?xml version=\"1.0\" ?>\n"
              "<r>\n"
              "    <entries size=\"1\">\n"
              "        <entry>\n"
              "            <a>1</a>\n"
              "            <b>2</b>\n"
              "        </entry>\n"
              "    </entries>\n"
              "    <params size=\"0\" />\n"
              "</r>\n");
    TWithVectors back;
    ASSERT_TRUE(ReadRecordText(WriteRecordText(record), &back));
    EXPECT_TRUE(back.params.empty());
    ASSERT_EQ(back.entries.size(), 1u);
    // "c" was empty and so left out; as the last member it keeps the fresh item's default.
    EXPECT_EQ(back.entries[0], (TRequiredMiddle{1, 2, 3}));

    std::vector<std::string> actions{"a", "b"};
    EXPECT_EQ(WriteRecordText(actions, "list"),
              "<?xml version=\"1.0\" ?>\n<list size=\"2\">\n    <action>a</action>\n    <action>b</action>\n</list>\n");
}

TEST(BasicTypes, ElementFormsOfTheCompoundTypes)
{
    // b2Vec2 puts x and y in attributes of its own element, hgeVector in child elements, so the
    // field's type decides the layout.
    b2Mat22 m;
    m.col1 = b2Vec2(1, 2);
    m.col2 = b2Vec2(3, 4);
    EXPECT_EQ(WriteRecordText(m, "R"),
              "<?xml version=\"1.0\" ?>\n<R>\n    <clmn1 x=\"1\" y=\"2\" />\n    <clmn2 x=\"3\" y=\"4\" />\n</R>\n");
    b2AABB box;
    box.minVertex = b2Vec2(-1, -2);
    box.maxVertex = b2Vec2(5, 6);
    EXPECT_EQ(WriteRecordText(box, "box"),
              "<?xml version=\"1.0\" ?>\n<box>\n    <min x=\"-1\" y=\"-2\" />\n    <max x=\"5\" y=\"6\" />\n</box>\n");
    EXPECT_EQ(WriteRecordText(hgeVector(0.5f, 2), "pos"),
              "<?xml version=\"1.0\" ?>\n<pos>\n    <x>0.5</x>\n    <y>2</y>\n</pos>\n");
    b2AABB boxBack;
    ASSERT_TRUE(ReadRecordText(WriteRecordText(box, "box"), &boxBack));
    EXPECT_EQ(boxBack, box);
    std::vector<b2Vec2> vertices{b2Vec2(1, 2)};
    EXPECT_EQ(WriteRecordText(vertices, "v"), "<?xml version=\"1.0\" ?>\n<v size=\"1\">\n    <vertex x=\"1\" y=\"2\" />\n</v>\n");
}

TEST(BasicTypes, MissingPartsOfCompoundTypes)
{
    b2Vec2 v(7, 7);
    EXPECT_TRUE(ReadRecordText("<pos y=\"3\"/>", &v));
    EXPECT_EQ(v, b2Vec2(7, 3));  // a missing attribute leaves its component

    // "bottom" is required, so three good sides are not enough.
    TRECT rect{1, 1, 1, 1};
    EXPECT_FALSE(ReadRecordText("<rect><left>5</left><top>6</top><right>7</right></rect>", &rect));
    // LEFT fills left: member names are compared without regard to case.
    TRECT whole{1, 1, 1, 1};
    EXPECT_TRUE(ReadRecordText("<rect><LEFT>5</LEFT><top>6</top><right>7</right><bottom>8</bottom></rect>", &whole));
    EXPECT_EQ(whole, (TRECT{5, 6, 7, 8}));

    hgeVector h(1, 1);
    EXPECT_FALSE(ReadRecordText("<pos><y>2</y></pos>", &h));  // "x" is required and meets "y"

    // The root tag "rects" cannot match, since the searched text has its closing bracket right
    // after "rect"; only the item tag fits.
    EXPECT_NE(WriteRecordText(std::vector<TRECT>{TRECT{}}, "rects").find("<rect>"), std::string::npos);
}
