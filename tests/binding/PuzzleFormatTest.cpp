// The jigsaw and cell-field descriptions: members in order, the difficulty slots, the field's grid and the
// "Puzzle" loaders.
#include <string>

#include "MiniGameTestUtil.h"
#include "PuzzleFormat.h"

namespace {

// Numbers are passed as text, so a document holds exactly the characters typed here and no float
// formatting comes between the test and the reader. The name is used for both the opening and the
// closing tag: "position", "100", "50" gives a position element holding x 100 and y 50.
std::string Vec(const char* name, const char* x, const char* y)
{
    return std::string("<") + name + "><x>" + x + "</x><y>" + y + "</y></" + name + ">";
}

// The members of a jigsaw description from "position" on.
std::string JigsawTail(bool withAlphaBack = true)
{
    // Without "alpha_back" the text still carries the particle, its time and both areas. A test
    // can then show that those members were present in the document and yet were not read once the
    // required one was missing.
    return Vec("position", "100", "50") + "<width>640</width><height>480</height>" + Vec("position_mini", "900", "20") +
           "<scale_mini>0.25</scale_mini>" + (withAlphaBack ? "<alpha_back>40</alpha_back>" : "") +
           "<particle>snap</particle><particle_time>1.5</particle_time>"
           "<rects size=\"2\"><rect><left>0</left><top>600</top><right>300</right><bottom>700</bottom></rect>"
           "<rect><left>700</left><top>0</top><right>1000</right><bottom>100</bottom></rect></rects>";
}

// Ends after the first mask slot, so joining it directly to the tail gives a document in which
// slots 2 to 4 are absent. It must stay above the constants built from it, because strings at
// namespace scope are constructed in order of definition.
const std::string kJigsawHead = "<back>board.png</back>" + Vec("back_delta", "-8", "-6") +
                                "<Name_Puzzle>picture.jpg</Name_Puzzle><mask_alghorithm1>m1.png</mask_alghorithm1>"
                                "<mask_blur1>b1.png</mask_blur1>";

// All four slots carry different file names, so a slot read into the wrong member, or a mask
// swapped with its blur, shows up as a wrong name.
const std::string kFullJigsaw = "<Puzzle>" + kJigsawHead +
                                "<mask_alghorithm2>m2.png</mask_alghorithm2><mask_blur2>b2.png</mask_blur2>"
                                "<mask_alghorithm3>m3.png</mask_alghorithm3><mask_blur3>b3.png</mask_blur3>"
                                "<mask_alghorithm4>m4.png</mask_alghorithm4><mask_blur4>b4.png</mask_blur4>" +
                                JigsawTail() + "</Puzzle>";

// The other kind of document under the same root name. It opens with "field_data" where a jigsaw
// opens with "back", which is what tells the two apart when reading. The root tags take 8
// characters at the front and 9 at the end, and the loader test cuts by those lengths.
const std::string kSwapPuzzle = "<Puzzle><field_data><width>400</width><height>300</height><segments>12</segments>" +
                                Vec("position", "312", "234") +
                                "<length_between_segments>2</length_between_segments></field_data>"
                                "<inactive_image>spt_off</inactive_image><active_image>spt_on</active_image>"
                                "<over_image>spt_over</over_image></Puzzle>";

// Used for writing and reading back. The fractions 0.25 and 1.5 have short exact decimal forms, so
// they pass through text unchanged and the records can be compared for equality.
TClassicPuzzleDesc RichJigsaw()
{
    TClassicPuzzleDesc d;
    d.back = "board.png";
    d.back_delta = {-8, -6};
    d.Name_Puzzle = "picture.jpg";
    d.mask_alghorithm1 = "m1.png";
    d.mask_blur1 = "b1.png";
    d.mask_alghorithm3 = "m3.png";  // a slot in the middle: its neighbours are written empty
    d.mask_blur4 = "b4.png";
    d.position = {100, 50};
    d.width = 640;
    d.height = 480;
    d.position_mini = {900, 20};
    d.scale_mini = 0.25f;
    d.alpha_back = 40;
    d.particle = "snap";
    d.particle_time = 1.5f;
    d.rects = {{0, 600, 300, 700}, {700, 0, 1000, 100}};
    return d;
}

}  // namespace

TEST(JigsawDescFormat, EveryMemberInOrder)
{
    TClassicPuzzleDesc d;
    ASSERT_TRUE(ReadRecordText(kFullJigsaw, &d));
    EXPECT_EQ(d.back, "board.png");
    EXPECT_EQ(d.back_delta, hgeVector(-8, -6));
    EXPECT_EQ(d.Name_Puzzle, "picture.jpg");
    EXPECT_EQ(d.mask_alghorithm1, "m1.png");
    EXPECT_EQ(d.mask_blur1, "b1.png");
    EXPECT_EQ(d.mask_alghorithm2, "m2.png");
    EXPECT_EQ(d.mask_blur2, "b2.png");
    EXPECT_EQ(d.mask_alghorithm3, "m3.png");
    EXPECT_EQ(d.mask_blur3, "b3.png");
    EXPECT_EQ(d.mask_alghorithm4, "m4.png");
    EXPECT_EQ(d.mask_blur4, "b4.png");
    EXPECT_EQ(d.position, hgeVector(100, 50));
    EXPECT_FLOAT_EQ(d.width, 640.0f);
    EXPECT_FLOAT_EQ(d.height, 480.0f);
    EXPECT_EQ(d.position_mini, hgeVector(900, 20));
    EXPECT_FLOAT_EQ(d.scale_mini, 0.25f);
    EXPECT_EQ(d.alpha_back, 40);
    EXPECT_EQ(d.particle, "snap");
    EXPECT_FLOAT_EQ(d.particle_time, 1.5f);
    // Asserted, not just expected, because the next two lines index the list and a shorter one
    // would be read out of bounds.
    ASSERT_EQ(d.rects.size(), 2u);
    // The extra parentheses keep the preprocessor from splitting the braced rectangle at its
    // commas into several macro arguments.
    EXPECT_EQ(d.rects[0], (TRECT{0, 600, 300, 700}));
    EXPECT_EQ(d.rects[1], (TRECT{700, 0, 1000, 100}));
}

TEST(JigsawDescFormat, PartialDocumentsKeepWhatTheyRead)
{
    // Slots 2-4 left out: the "position" in their place empties them, even over earlier values.
    TClassicPuzzleDesc slotOne;
    // These are the first and the last of the six members missing from the text, so the emptying
    // is checked at both ends of the gap.
    slotOne.mask_alghorithm2 = slotOne.mask_blur4 = "stale.png";
    EXPECT_TRUE(ReadRecordText("<Puzzle>" + kJigsawHead + JigsawTail() + "</Puzzle>", &slotOne));
    EXPECT_EQ(slotOne.mask_alghorithm1, "m1.png");
    EXPECT_EQ(slotOne.mask_alghorithm2, "");
    EXPECT_EQ(slotOne.mask_blur4, "");
    EXPECT_EQ(slotOne.alpha_back, 40);

    // Without the required "alpha_back" the read stops there: the members after it keep their defaults.
    TClassicPuzzleDesc noAlpha;
    // Reading gets as far as "scale_mini" and then finds "particle" where "alpha_back" is
    // required.
    EXPECT_FALSE(ReadRecordText("<Puzzle>" + kJigsawHead + JigsawTail(false) + "</Puzzle>", &noAlpha));
    EXPECT_FLOAT_EQ(noAlpha.scale_mini, 0.25f);
    // The record is freshly built and the text has no value for this member, so 10 is the record's
    // own default, not something read.
    EXPECT_EQ(noAlpha.alpha_back, 10);
    EXPECT_EQ(noAlpha.particle, "");
    EXPECT_EQ(noAlpha.particle_time, 0.0f);
    EXPECT_TRUE(noAlpha.rects.empty());

    // An empty area list is a valid list.
    TClassicPuzzleDesc noRects;
    std::string tail = JigsawTail();
    // Everything from the opening of the list on is cut away and replaced by a list of size 0,
    // which leaves the members before it as they were.
    tail = tail.substr(0, tail.find("<rects")) + "<rects size=\"0\"/>";
    EXPECT_TRUE(ReadRecordText("<Puzzle>" + kJigsawHead + tail + "</Puzzle>", &noRects));
    EXPECT_TRUE(noRects.rects.empty());
    EXPECT_EQ(noRects.particle, "snap");
}

TEST(JigsawDescFormat, TheOtherPuzzleDocumentFailsAtTheFirstMember)
{
    TClassicPuzzleDesc jigsaw;
    EXPECT_FALSE(ReadRecordText(kSwapPuzzle, &jigsaw));
    // Comparing with a fresh record covers all members at once: a failure at the first required
    // member must not leave a partly filled description behind.
    EXPECT_TRUE(jigsaw == TClassicPuzzleDesc());
    TPuzzleDesc swap;
    EXPECT_FALSE(ReadRecordText(kFullJigsaw, &swap));
    EXPECT_TRUE(swap == TPuzzleDesc());
}

TEST(JigsawDescFormat, DifficultySettingPicksItsSlot)
{
    TClassicPuzzleDesc d;
    ASSERT_TRUE(ReadRecordText(kFullJigsaw, &d));
    struct Case {
        int setting;
        const char* mask;  // null: no slot
        const char* shading;
    };
    // Settings count from 0 while the member names count from 1, so setting 2 picks
    // "mask_alghorithm3" and "mask_blur3". The values -1 and 4 lie just outside the valid range 0
    // to 3.
    const Case cases[] = {{0, "m1.png", "b1.png"}, {1, "m2.png", "b2.png"}, {2, "m3.png", "b3.png"},
                          {3, "m4.png", "b4.png"}, {-1, nullptr, nullptr},   {4, nullptr, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        // Both pointers start at a real but wrong string. A null after the call then proves that
        // the function cleared them for a setting without a slot, and a match proves that it set
        // them.
        const std::string* mask = &d.back;
        const std::string* shading = &d.back;
        EXPECT_EQ(JigsawDifficultyImages(d, c.setting, &mask, &shading), c.mask != nullptr);
        if (c.mask) {
            // Checked before the pointers are dereferenced. A failing assertion ends the whole
            // test, so later settings would not be tried.
            ASSERT_TRUE(mask && shading);
            EXPECT_EQ(*mask, c.mask);
            EXPECT_EQ(*shading, c.shading);
        } else {
            EXPECT_EQ(mask, nullptr);
            EXPECT_EQ(shading, nullptr);
        }
    }
}

TEST(CellFieldDescFormat, EveryMemberInOrder)
{
    TPuzzleDesc d;
    ASSERT_TRUE(ReadRecordText(kSwapPuzzle, &d));
    EXPECT_EQ(d.field_data.width, 400);
    EXPECT_EQ(d.field_data.height, 300);
    EXPECT_EQ(d.field_data.segments, 12);
    EXPECT_EQ(d.field_data.position, hgeVector(312, 234));
    EXPECT_FLOAT_EQ(d.field_data.length_between_segments, 2.0f);
    EXPECT_EQ(d.inactive_image, "spt_off");
    EXPECT_EQ(d.active_image, "spt_on");
    EXPECT_EQ(d.over_image, "spt_over");
}

TEST(CellFieldDescFormat, FieldMembersMissingReadAsZero)
{
    struct Case {
        const char* what;
        const char* xml;
        bool loads;
        TMiniGameField field;
        const char* over;
    };
    // A field that is present is read from zero, not merged into the old one: with only width 50
    // in the text, {7, 7, 7, {1, 1}} becomes {50, 0, 0, {0, 0}}. A field that is absent fails the
    // record before anything is stored. The picture name behaves differently, as a trailing member
    // the text never reaches keeps its old value.
    const Case cases[] = {
        {"height without width reads width 0",
         "<Puzzle><field_data><height>300</height><segments>4</segments></field_data></Puzzle>", true,
         {0, 300, 4, {}, 0.0f}, "keep"},
        {"a field ending early leaves the rest 0", "<Puzzle><field_data><width>50</width></field_data></Puzzle>",
         true, {50, 0, 0, {}, 0.0f}, "keep"},
        {"an empty field", "<Puzzle><field_data/><over_image>o</over_image></Puzzle>", true, {}, "o"},
        {"no field fails and keeps the record", "<Puzzle><over_image>o</over_image></Puzzle>", false,
         {7, 7, 7, {1, 1}, 0.0f}, "keep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TPuzzleDesc d;
        // Non-zero values are put in first, so a zero found afterwards must have come from the
        // read.
        d.field_data = {7, 7, 7, {1, 1}, 0.0f};
        d.over_image = "keep";
        EXPECT_EQ(ReadRecordText(c.xml, &d), c.loads);
        EXPECT_TRUE(d.field_data == c.field);
        EXPECT_EQ(d.over_image, c.over);
    }
}

TEST(CellFieldDescFormat, GridOfTheField)
{
    struct Case {
        const char* what;
        TMiniGameField field;
        bool made;
        int side, columns, rows;
    };
    // The expected side is the truncated square root of the area per segment: 400 x 300 / 12 is
    // 10000, giving side 100, 4 columns and 3 rows. For 500 x 300 it is 12500, about 111.8, so
    // side 111 with 4 columns and 2 rows, which is 8 cells and fewer than the 12 segments asked
    // for. The 100000 x 100000 case has an area beyond 32 bits. For 1 x 1 with 2 segments the side
    // truncates to 0 and no grid is made.
    const Case cases[] = {
        {"square cells", {400, 300, 12, {}, 0}, true, 100, 4, 3},
        {"side truncated, the remainder left over", {500, 300, 12, {}, 0}, true, 111, 4, 2},
        {"one cell of a large field", {100000, 100000, 1, {}, 0}, true, 100000, 1, 1},
        {"no segments", {400, 300, 0, {}, 0}, false, 0, 0, 0},
        {"negative segments", {400, 300, -3, {}, 0}, false, 0, 0, 0},
        {"no width", {0, 300, 12, {}, 0}, false, 0, 0, 0},
        {"cells smaller than a pixel", {1, 1, 2, {}, 0}, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The value -5 cannot be a real result, so finding it in the side after a refusal shows
        // that the function did not write there.
        TMiniGameGrid grid{-5, -5, -5};
        EXPECT_EQ(ComputeFieldGrid(c.field, &grid), c.made);
        if (c.made) {
            EXPECT_EQ(grid.side, c.side);
            EXPECT_EQ(grid.columns, c.columns);
            EXPECT_EQ(grid.rows, c.rows);
        } else {
            EXPECT_EQ(grid.side, -5);
        }
    }
}

TEST(PuzzleDescFormats, WrittenRecordsReadBackEqual)
{
    const TClassicPuzzleDesc jigsaw = RichJigsaw();
    TClassicPuzzleDesc jigsawRead;
    ASSERT_TRUE(ReadRecordText(WriteRecordText(jigsaw, kPuzzleRoot), &jigsawRead));
    EXPECT_TRUE(jigsawRead == jigsaw);

    TPuzzleDesc swap;
    swap.field_data = {400, 300, 12, {312, 234}, 2.5f};
    swap.active_image = "spt_on";
    TPuzzleDesc swapRead;
    // Neither string is in the written text, but they stand on different sides of "active_image".
    // Old values in both tell a member that was passed over, and so emptied, from one that was
    // never reached.
    swapRead.inactive_image = swapRead.over_image = "stale";
    const std::string text = WriteRecordText(swap, kPuzzleRoot);
    ASSERT_TRUE(ReadRecordText(text, &swapRead));
    // "over_image" comes after the last written member and keeps what the reading record held.
    EXPECT_EQ(swapRead.inactive_image, "");
    EXPECT_EQ(swapRead.over_image, "stale");
    // The leftover value is removed first, so that the comparison of whole records covers
    // everything else.
    swapRead.over_image.clear();
    EXPECT_TRUE(swapRead == swap);
    EXPECT_EQ(text.find("inactive_image"), std::string::npos) << text;
}

TEST_F(MiniGameDocuments, PuzzleLoadersReadDiskThenModuleUnderTheRootPuzzle)
{
    WriteDisk("Data/Games/jigsaw.xml", kFullJigsaw);
    // The two copies differ in "back", so reading "board.png" below proves that the disk copy is
    // preferred.
    WritePackCopy("Data/Games/jigsaw.xml", "<Puzzle><back>pack</back></Puzzle>");
    // Forty characters end just inside the opening tag of "height", so this copy cannot be parsed
    // and the loader has to fall back to the pack copy.
    WriteDisk("Data/Games/broken.xml", kSwapPuzzle.substr(0, 40));
    WritePackCopy("Data/Games/broken.xml", kSwapPuzzle);
    WritePackCopy("Data/Games/swap.xml", kSwapPuzzle);
    // Skips the 8 characters of the opening root tag and drops 17 in total, which also removes the
    // 9 of the closing one. The content stays the same and only the case of the root name differs.
    WriteDisk("Data/Games/lower.xml", "<puzzle>" + kSwapPuzzle.substr(8, kSwapPuzzle.size() - 17) + "</puzzle>");
    WriteDisk("Data/Games/words.xml", "<TWordsDesc>" + kSwapPuzzle + "</TWordsDesc>");

    TClassicPuzzleDesc jigsaw;
    ASSERT_TRUE(LoadClassicPuzzleDesc("Data/Games/jigsaw.xml", &jigsaw));
    EXPECT_EQ(jigsaw.back, "board.png");
    EXPECT_EQ(jigsaw.rects.size(), 2u);
    // A swap-puzzle document is still a "Puzzle": the loader succeeds with a record read up to its failure.
    TClassicPuzzleDesc wrongKind;
    wrongKind.particle = "kept";
    // Reading the same text with ReadRecordText returns false. The loader's result therefore does
    // not tell a caller whether the record was read completely.
    EXPECT_TRUE(LoadClassicPuzzleDesc("Data/Games/swap.xml", &wrongKind));
    EXPECT_EQ(wrongKind.particle, "kept");

    struct Case {
        const char* path;
        bool loads;
    };
    const Case cases[] = {
        {"Data/Games/swap.xml", true},   {"Data/Games/broken.xml", true}, {"Data/Games/lower.xml", false},
        {"Data/Games/words.xml", false}, {"Data/Games/none.xml", false},  {nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path ? c.path : "null");
        TPuzzleDesc d;
        // Each refused path must leave the record as the caller passed it, and this marker shows
        // that.
        d.over_image = "untouched";
        EXPECT_EQ(LoadPuzzleDesc(c.path, &d), c.loads);
        if (c.loads) {
            EXPECT_EQ(d.field_data.segments, 12);
            EXPECT_EQ(d.over_image, "spt_over");
        } else {
            EXPECT_EQ(d.over_image, "untouched");
        }
    }
}
