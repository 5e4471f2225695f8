// String tables read from "[HGESTRINGTABLE]" files.
#include <gtest/gtest.h>

#include "PresentTestUtil.h"
#include "StringTable.h"

namespace {

TEST(StringTable, ReadsNamesValuesEscapesAndJoinedLines)
{
    MemoryHost host;
    // The comment line holds an equals sign and a quoted text, which must not become an entry. The
    // blanks on both sides of the line break inside "long" shrink to a single space.
    host.files["t.txt"] =
        "[HGESTRINGTABLE]\n; a comment = \"no\"\nhello = \"Hello\\nworld\"\n  quote=\"say \\\"hi\\\"\"\n"
        "long = \"one   \n     two\"\nhello = \"again\"\n" +
        std::string(70, 'k') + " = \"cut\"\nlast = \"open to the end";
    StringTable t("t.txt", host);
    EXPECT_TRUE(host.log.empty());
    EXPECT_STREQ(t.GetString("quote"), "say \"hi\"");
    EXPECT_STREQ(t.GetString("long"), "one two");
    EXPECT_STREQ(t.GetString("hello"), "again");  // the later entry of a name wins
    // The name of 70 letters is stored with its first 63, so it is found only under the shortened
    // name.
    EXPECT_STREQ(t.GetString(std::string(63, 'k')), "cut");
    // A value whose closing quote is missing at the end of the file is still kept, and without a
    // log message.
    EXPECT_STREQ(t.GetString("last"), "open to the end");
    EXPECT_EQ(t.GetString("missing"), nullptr);
}

TEST(StringTable, BadFilesLogTheFormatMessageAndKeepWhatWasRead)
{
    struct Case {
        const char* what;
        std::string text;
        size_t entries;
        bool logged;
    };
    // Reading stops at the first format error: "c" is well formed but comes after the broken "b",
    // so only "a" counts. A file that merely ends early, in a name or after a backslash, is not an
    // error.
    const Case cases[] = {
        {"wrong header", "[HGESTRINGTAB]\na = \"b\"", 0, true},
        {"only the header", "[HGESTRINGTABLE]", 0, false},
        {"no equals sign", "[HGESTRINGTABLE]\na = \"1\"\nb \"2\"\nc = \"3\"", 1, true},
        {"no quote", "[HGESTRINGTABLE]\na = 1", 0, true},
        {"a name at the end", "[HGESTRINGTABLE]\na = \"1\" dangling", 1, false},
        {"a backslash at the end", "[HGESTRINGTABLE]\na = \"1\\", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryHost host;
        host.files["s.txt"] = c.text;
        StringTable t("s.txt", host);
        EXPECT_EQ(t.Size(), c.entries);
        if (c.logged) {
            ASSERT_EQ(host.log.size(), 1u);
            EXPECT_EQ(host.log[0], "String table s.txt has incorrect format.");
        } else {
            EXPECT_TRUE(host.log.empty());
        }
    }
}

}  // namespace
