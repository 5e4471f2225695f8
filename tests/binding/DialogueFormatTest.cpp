// Character dialogues and promts: the phrase defaults, the documents' roots and paths, and the promt lookups.
#include <filesystem>

#include <gtest/gtest.h>

#include "AdventureTestUtil.h"
#include "DialogueFormat.h"
#include "FakeVfs.h"
#include "FormatTestUtil.h"

namespace {

// Builds dialogues and promts as text or records, reads them directly and through the file
// loaders, and compares the results. Phrase makes one phrase whose sprite and speech come from the
// same word, DialogueText sets five of them into two dialogues under a chosen root, and
// ExpectTheTwoDialogues checks that content for the direct and the file reads alike. The loaders
// differ in their source: LoadPersDialogs tries the disk before the file-system module and accepts
// any root, while LoadPromts asks only the module and wants the exact root.
std::string Phrase(const std::string& speech, int time)
{
    return "<Conversation><image><sprite>face_" + speech + "</sprite><pos><x>10</x><y>20</y></pos></image>"
           "<speech>" + speech + "</speech><align>2</align><type>1</type><talk_pos><x>300</x><y>400</y></talk_pos>"
           "<time>" + std::to_string(time) + "</time></Conversation>";
}

// Two dialogues of two and three phrases, under the root of the given name.
std::string DialogueText(const std::string& root)
{
    return "<" + root + "><Resources>d.res</Resources><Dialogs size=\"2\"><Dialog><Conversations size=\"2\">" +
           Phrase("a", 1) + Phrase("b", 2) + "</Conversations></Dialog><Dialog><Conversations size=\"3\">" +
           Phrase("c", 3) + Phrase("d", 4) + Phrase("e", 5) + "</Conversations></Dialog></Dialogs></" + root + ">";
}

// Examines the last phrase member by member, since a phrase lost or misplaced before it would show
// there. An ASSERT that fails in here leaves only this helper, and the calling test goes on.
void ExpectTheTwoDialogues(const TPersDialogs& d)
{
    EXPECT_EQ(d.Resources, "d.res");
    ASSERT_EQ(d.Dialogs.size(), 2u);
    ASSERT_EQ(d.Dialogs[0].Conversations.size(), 2u);
    ASSERT_EQ(d.Dialogs[1].Conversations.size(), 3u);
    const TConversation& e = d.Dialogs[1].Conversations[2];
    EXPECT_EQ(e.image.sprite, "face_e");
    EXPECT_EQ(e.image.pos, hgeVector(10, 20));
    EXPECT_EQ(e.speech, "e");
    EXPECT_EQ(e.align, 2);
    EXPECT_EQ(e.type, ConversationType::All);
    EXPECT_EQ(e.talk_pos, hgeVector(300, 400));
    EXPECT_EQ(e.time, 5);
    EXPECT_EQ(d.Dialogs[0].Conversations[1].speech, "b");
}

TPromt Promt(const char* token, const char* caption, const char* text, float x, float y)
{
    return TPromt{token, caption, text, {x, y}};
}

}  // namespace

// An absent member is reset when another element stands in its place and keeps its default when
// nothing follows. time is last in order, so its default of 2 normally stays, and only an unknown
// element there turns it to 0. align comes before type, so a lone type resets it.
TEST(DialogueFormat, PhraseDefaultsDependOnWhatStandsAfterThem)
{
    RunReadCases<TConversation>({
        {"no time element keeps 2", "<c><speech>hi</speech><type>0</type></c>", true,
         [](const TConversation& c) {
             EXPECT_TRUE(c.image == TImage());
             EXPECT_EQ(c.speech, "hi");
             EXPECT_EQ(c.time, 2);
         }},
        {"an unknown element in time's place makes it 0", "<c><speech>hi</speech><extra/></c>", true,
         [](const TConversation& c) {
             EXPECT_EQ(c.type, 0);
             EXPECT_EQ(c.time, 0);
         }},
        {"type given alone: align before it reads 0, time after it keeps 2", "<c><type>2</type></c>", true,
         [](const TConversation& c) {
             EXPECT_EQ(c.type, 2);
             EXPECT_EQ(c.align, 0);
             EXPECT_EQ(c.time, 2);
         }},
        {"an empty phrase", "<c/>", true, [](const TConversation& c) { EXPECT_TRUE(c == TConversation()); }},
        {"time 0", "<c><time>0</time></c>", true, [](const TConversation& c) { EXPECT_EQ(c.time, 0); }},
    });
    RunReadCases<TPersDialogs>({
        {"two dialogues", DialogueText("Dialogs"), true, ExpectTheTwoDialogues},
        {"no Resources: the list still reads",
         "<x><Dialogs><Dialog/><Dialog><Conversations><Conversation/></Conversations></Dialog></Dialogs></x>", true,
         [](const TPersDialogs& d) {
             // Dialogs stands where Resources belongs, which only leaves Resources empty. The
             // lists read without a size attribute, and the root may have any name.
             EXPECT_TRUE(d.Resources.empty());
             ASSERT_EQ(d.Dialogs.size(), 2u);
             EXPECT_TRUE(d.Dialogs[0].Conversations.empty());
             EXPECT_EQ(d.Dialogs[1].Conversations.size(), 1u);
         }},
    });
}

TEST(DialogueFormat, WrittenRecordsReadBackEqual)
{
    TPersDialogs dialogs;
    ASSERT_TRUE(ReadRecordText(DialogueText("r"), &dialogs));
    // Emptied so that the round trip also covers a default image and a type of 0, beside the
    // filled phrases.
    dialogs.Dialogs[0].Conversations[0].image = TImage();
    dialogs.Dialogs[1].Conversations[0].type = 0;
    EXPECT_TRUE(WrittenAndReadBack(dialogs) == dialogs);

    // time is the phrase's last member: an empty time is not written and reads back as the default.
    TConversation instant;
    instant.speech = "now";
    instant.time = 0;
    // The one value here that does not survive the trip: 0 goes in and 2 comes out.
    EXPECT_EQ(WrittenAndReadBack(instant).time, 2);

    // A promt's members are all required: the default position is written too.
    TPromt promt;
    const std::string text = WriteRecordText(promt);
    EXPECT_NE(text.find("<position>"), std::string::npos) << text;
    EXPECT_NE(text.find("<x>50</x>"), std::string::npos) << text;
    EXPECT_TRUE(WrittenAndReadBack(promt) == promt);
    // The empty caption of t2 has to be written as well, because a required member that is missing
    // would end the list at that promt.
    const std::vector<TPromt> promts = {Promt("t1", "c", "x", 1, 2), Promt("t2", "", "y", 3, 4)};
    EXPECT_TRUE(WrittenAndReadBack(promts) == promts);
}

class DialogueDocuments : public FakeVfsFixture {};

TEST_F(DialogueDocuments, DialogueFromDiskThenModuleWithAnyRoot)
{
    InFolder in;
    // The same path gets different content on disk and in the module, so the result tells which
    // was read: two dialogues from the disk, "module.res" from the module.
    WriteDiskFile("data/Maps/hall/Dialogs/before.xml", DialogueText("root"));
    Serve("data/Maps/hall/Dialogs/before.xml", "<Dialogs><Resources>module.res</Resources></Dialogs>");
    Serve("data/Maps/hall/Dialogs/after.xml", DialogueText("anything"));
    Serve("data/Maps/hall/Dialogs/broken.xml", "<Dialogs><Resources>x</Resources>");

    TPersDialogs d;
    ASSERT_TRUE(LoadPersDialogs("data/Maps/hall/Dialogs/before.xml", &d));
    ExpectTheTwoDialogues(d);
    TPersDialogs fromModule;
    ASSERT_TRUE(LoadPersDialogs("data/Maps/hall/Dialogs/after.xml", &fromModule));
    ExpectTheTwoDialogues(fromModule);
    std::filesystem::remove("data/Maps/hall/Dialogs/before.xml");
    // d still holds the dialogues from the disk. With that file gone the module answers, and its
    // Resources replaces the old one.
    ASSERT_TRUE(LoadPersDialogs("data/Maps/hall/Dialogs/before.xml", &d));
    EXPECT_EQ(d.Resources, "module.res");

    for (const char* path : {"data/Maps/hall/Dialogs/broken.xml", "data/Maps/hall/Dialogs/none.xml"}) {
        SCOPED_TRACE(path);
        // Starts as a filled copy to show that a failed load changes nothing. broken.xml lacks its
        // closing root tag, and none.xml exists in neither place.
        TPersDialogs kept = fromModule;
        EXPECT_FALSE(LoadPersDialogs(path, &kept));
        EXPECT_TRUE(kept == fromModule);
    }
    EXPECT_FALSE(LoadPersDialogs(nullptr, &d));
}

TEST_F(DialogueDocuments, PromtsComeFromTheModuleUnderTheExactRoot)
{
    InFolder in;
    const std::vector<TPromt> promts = {Promt("door", "Door", "Locked", 10, 20), Promt("key", "", "A key", 5, 5),
                                        Promt("door", "Again", "Second", 0, 0)};
    // The same promts in three versions: the right root in the module, a lower-case root in the
    // module, and the right root on disk only. Just the first may load.
    Serve("p/promts.xml", WriteRecordText(promts, kPromtsRoot));
    Serve("p/lower.xml", WriteRecordText(promts, "promts"));
    WriteDiskFile("p/disk.xml", WriteRecordText(promts, kPromtsRoot));
    // The second promt lacks "text": it is kept with what it read, and the third is never read.
    Serve("p/partial.xml", "<Promts size=\"3\"><promt><token>a</token><caption>A</caption><text>1</text>"
                           "<position><x>1</x><y>1</y></position></promt><promt><token>b</token><caption>B</caption>"
                           "<position><x>2</x><y>2</y></position></promt><promt><token>c</token><caption>C</caption>"
                           "<text>3</text><position><x>3</x><y>3</y></position></promt></Promts>");

    std::vector<TPromt> read;
    ASSERT_TRUE(LoadPromts("p/promts.xml", &read));
    EXPECT_TRUE(read == promts);

    // Succeeds although the list breaks off. read held three promts from the load before, so a
    // size of 2 also shows that the old ones were replaced.
    ASSERT_TRUE(LoadPromts("p/partial.xml", &read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].text, "1");
    EXPECT_EQ(read[1].token, "b");
    EXPECT_EQ(read[1].caption, "B");
    EXPECT_TRUE(read[1].text.empty());
    // The default position, not the (2, 2) in the file: reading of this promt stopped at the
    // missing text, which comes before position.
    EXPECT_EQ(read[1].position, hgeVector(50, 50));

    for (const char* path : {"p/lower.xml", "p/disk.xml", "p/none.xml"}) {
        SCOPED_TRACE(path);
        // Filled first so that the emptying can be seen. Unlike LoadPersDialogs, a failed
        // LoadPromts clears its output.
        read = promts;
        EXPECT_FALSE(LoadPromts(path, &read));
        EXPECT_TRUE(read.empty());
    }
}

TEST(PromtLookup, FirstPromtOfTheTokenAndTheShownKey)
{
    // "door" is there twice and is also the beginning of "doors". The lookup must compare whole
    // tokens with their case and return the first match, or null when there is none.
    const std::vector<TPromt> promts = {Promt("door", "Door", "first", 0, 0), Promt("doors", "", "plural", 0, 0),
                                        Promt("door", "", "second", 0, 0)};
    ASSERT_NE(FindPromt(promts, "door"), nullptr);
    EXPECT_EQ(FindPromt(promts, "door")->text, "first");
    EXPECT_EQ(FindPromt(promts, "doors")->text, "plural");
    EXPECT_EQ(FindPromt(promts, "Door"), nullptr);
    EXPECT_EQ(FindPromt(promts, "doo"), nullptr);
    EXPECT_EQ(FindPromt({}, "door"), nullptr);

    // The four parts are joined with underscores and not checked: empty names leave their
    // underscores standing, and a negative number keeps its sign.
    EXPECT_EQ(PromtShownKey("hall", 2, 0, "door"), "hall_2_0_door");
    EXPECT_EQ(PromtShownKey("", -1, 12, ""), "_-1_12_");
}
