/*
 * Checks the parser that turns script text into input events, one per line with its frame number
 * first. Key names are looked up through a function the caller passes in, here a small stand-alone
 * table.
 */
#include "InputScript.h"

#include <gtest/gtest.h>

#include <cstring>

// Returning 0 means the name is unknown, which makes the "Nope" line below an error.
static int TestKeyFromName(const char* name)
{
    if (std::strcmp(name, "Escape") == 0) return HGEK_ESCAPE;
    if (std::strcmp(name, "Left Shift") == 0) return HGEK_SHIFT;
    return 0;
}

TEST(InputScript, ReadsEveryEventKind)
{
    // Ten lines give eight events, as the comment and the blank line count for nothing. One line
    // ends in a carriage return, which must not become part of "right".
    const char* text =
        "# a comment\n"
        "3 move 512 384.5\n"
        "4 press left\n"
        "5 release right\r\n"
        "\n"
        "6 wheel -2\n"
        "7 keydown Left Shift\n"
        "8 keyup Escape\n"
        "9 text Привет, мир\n"
        "10 focus lost\n";
    std::vector<ScriptedInput> events;
    std::string error;
    ASSERT_TRUE(ParseInputScript(text, TestKeyFromName, events, error)) << error;
    ASSERT_EQ(events.size(), 8u);
    EXPECT_EQ(events[0].kind, ScriptedInput::Move);
    EXPECT_EQ(events[0].frame, 3);
    EXPECT_FLOAT_EQ(events[0].y, 384.5f);
    EXPECT_EQ(events[1].key, HGEK_LBUTTON);
    EXPECT_EQ(events[2].kind, ScriptedInput::Release);
    EXPECT_EQ(events[2].key, HGEK_RBUTTON);
    EXPECT_EQ(events[3].wheel, -2);
    EXPECT_EQ(events[4].key, HGEK_SHIFT);
    EXPECT_EQ(events[5].kind, ScriptedInput::KeyUp);
    EXPECT_EQ(events[6].text, "Привет, мир");
    EXPECT_EQ(events[7].kind, ScriptedInput::FocusLost);
}

TEST(InputScript, NamesTheFirstBadLine)
{
    const char* bad[] = {"x move 1 2", "1 move 1", "1 press both", "1 keydown Nope", "1 jump", "-1 wheel 1"};
    for (const char* line : bad) {
        std::vector<ScriptedInput> events;
        std::string error;
        // The good line in front puts the bad one second, so the message must count lines.
        std::string text = std::string("1 wheel 1\n") + line + "\n";
        EXPECT_FALSE(ParseInputScript(text, TestKeyFromName, events, error)) << line;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}
