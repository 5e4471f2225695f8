// The translation table: UTF-8 texts in the fonts' code page, later keys winning, empty values skipped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineGlobal.h"
#include "Fixtures.h"
#include "MemoryVfs.h"
#include "TranslationTable.h"

namespace {

// Checks the static translation table by loading XML files from an in-memory file system and
// looking keys up with Translate, which gives an empty string for a key it does not hold. The
// table outlives each test, so the fixture clears it before and after. SetUp only puts the default
// file in place; a test fills the table itself by calling LoadDefault or Load. Failing loads are
// judged by their return value, by what Translate still finds and by the lines sent to the
// engine's log.
class TranslationTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TranslationTable::Clear();
        vfs.Add(kTranslationPath, ReadFixture("translations/Translate.xml"));
    }
    void TearDown() override { TranslationTable::Clear(); }

    MemoryVfs vfs;
};

}  // namespace

TEST_F(TranslationTableTest, TextsComeInTheCodePageUnderTheirExactKeys)
{
    ASSERT_TRUE(TranslationTable::LoadDefault());
    EXPECT_EQ(vfs.OutstandingBuffers(), 0);
    // Keys are UTF-8 and texts are code page bytes, so the last row, the same word as the row
    // before it but spelled in code page bytes, finds nothing.
    const struct {
        const char* key;
        std::string text;
    } cases[] = {
        {"GameTitle", "\xD2\xE0\xE9\xED\xFB \xE7\xE0\xEC\xEA\xE0"},  // Windows-1251 of "Тайны замка"
        {"Mixed", "\xA8\xE6, 5 \x88 and caf?"},                     // a letter the code page lacks becomes '?'
        {"Greeting", "second"},                                     // the later of two
        {"EmptyOnly", ""},
        {"KeptOverEmpty", "kept"},  // an empty value is skipped, so it takes nothing away
        {"NoValue", ""},
        {"NotAWord", ""},
        {"gametitle", ""},  // keys compare with letter case
        {"GAMETITLE", ""},
        {"", ""},
        {"Заголовок", "\xCE\xEA\xED\xEE"},  // the key stays UTF-8 as in the file
        {"\xC7\xE0\xE3\xEE\xEB\xEE\xE2\xEE\xEA", ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(TranslationTable::Translate(k.key), k.text);
    }
}

TEST_F(TranslationTableTest, LoadingAgainAddsAndReplacesButRemovesNothing)
{
    ASSERT_TRUE(TranslationTable::LoadDefault());
    vfs.Add("Data/more.xml",
            "<Translates><Word><title>Greeting</title><value>third</value></Word>"
            "<Word><title>New</title><value>new</value></Word></Translates>");
    ASSERT_TRUE(TranslationTable::Load("Data/more.xml"));
    EXPECT_EQ(TranslationTable::Translate("Greeting"), "third");
    EXPECT_EQ(TranslationTable::Translate("New"), "new");
    // The second file does not mention this key, so its text must come from the first load.
    EXPECT_EQ(TranslationTable::Translate("KeptOverEmpty"), "kept");
}

TEST_F(TranslationTableTest, UnreadableFilesLoadNothing)
{
    // LoadDefault is not called here, so the table starts empty. Each file with content offers a
    // text for GameTitle, and finding one would show that a refused file left entries behind.
    vfs.Add("Data/other_root.xml", "<Words><Word><title>GameTitle</title><value>x</value></Word></Words>");
    vfs.Add("Data/nested.xml",
            "<Root><Translates><Word><title>GameTitle</title><value>x</value></Word></Translates></Root>");
    // The Word is complete and only the closing Translates tag is absent; even so nothing of it
    // may be kept.
    vfs.Add("Data/broken.xml", "<Translates><Word><title>GameTitle</title><value>x</value></Word>");
    vfs.Add("Data/empty.xml", "");
    // The cast gives the null entry the type of the others, without which the list's element type
    // cannot be deduced.
    for (const char* path :
         {static_cast<const char*>(nullptr), "Data/missing.xml", "Data/other_root.xml", "Data/nested.xml",
          "Data/broken.xml", "Data/empty.xml"}) {
        SCOPED_TRACE(path ? path : "null path");
        EXPECT_FALSE(TranslationTable::Load(path));
        EXPECT_EQ(TranslationTable::Translate("GameTitle"), "");
    }
    EXPECT_EQ(vfs.OutstandingBuffers(), 0);
}

TEST_F(TranslationTableTest, AFileThatCannotBeReadIsNamedInTheLog)
{
    // The log sink is set on the engine, so this test has to create one.
    g_Hge = hgeCreate(HGE_VERSION);
    vfs.Add("Data/other_root.xml", "<Words/>");
    vfs.Add("Data/broken.xml", "<Translates><Word><title>GameTitle</title>");
    const struct {
        const char* path;
        const char* said;
    } cases[] = {
        {"Data/missing.xml", "Translation file Data/missing.xml cannot be read: the texts show their keys"},
        {"Data/other_root.xml", "Translation file Data/other_root.xml is no \"Translates\" document"},
        {"Data/broken.xml", "Translation file Data/broken.xml is not XML or cut short"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> log;
        g_Hge->System_SetLogSink([&log](const char* line) { log.emplace_back(line); });
        EXPECT_FALSE(TranslationTable::Load(c.path));
        // The sink holds a reference to log, which ends with this pass of the loop, so it is taken
        // off first.
        g_Hge->System_SetLogSink(nullptr);
        ASSERT_EQ(log.size(), 1u) << c.path;
        // Position 0 means the line begins with the expected words; more may follow them.
        EXPECT_EQ(log[0].find(c.said), 0u) << log[0];
    }
    g_Hge->Release();
    g_Hge = nullptr;
}

TEST(TranslationTableWithoutModule, LoadFailsQuietly)
{
    // A plain TEST has no SetUp, so entries left in the static table must be cleared here.
    TranslationTable::Clear();
    EXPECT_FALSE(TranslationTable::LoadDefault());
    EXPECT_EQ(TranslationTable::Translate("GameTitle"), "");
}
