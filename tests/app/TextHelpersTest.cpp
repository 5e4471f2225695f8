// Formatting ring and the UTF-8 / Windows-1251 conversions.
#include <iconv.h>

#include <cstring>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "TextHelpers.h"

TEST(FormatString, RingOfSixteenBuffers)
{
    char* first = FormatString("%d-%s", 1, "one");
    EXPECT_STREQ(first, "1-one");
    // With the first call these fifteen use up all sixteen buffers. The next call wraps round to
    // the oldest one, so a result is valid for fifteen further calls in the same thread and must
    // be copied to live longer.
    char* results[15];
    for (int i = 0; i < 15; ++i) results[i] = FormatString("%d", i + 2);
    EXPECT_STREQ(first, "1-one");  // still valid after 15 further calls
    for (char* r : results) EXPECT_NE(r, first);
    char* seventeenth = FormatString("%s", "later");
    EXPECT_EQ(seventeenth, first);
    EXPECT_STREQ(first, "later");
}

TEST(FormatString, LongResultIsCutAndTerminated)
{
    const std::string longText(5000, 'x');
    char* r = FormatString("%s%s", longText.c_str(), "tail");
    // A buffer has 4096 bytes with the terminator, so 4095 characters remain. The long text fills
    // them all and "tail" is lost.
    EXPECT_EQ(std::strlen(r), 4095u);
    EXPECT_EQ(std::string(r), longText.substr(0, 4095));
}

TEST(FormatString, EachThreadHasItsOwnRing)
{
    char* mine = FormatString("main");
    std::thread other([] {
        // Forty calls go round a ring of sixteen more than twice, so a ring shared between threads
        // would have overwritten "main".
        for (int i = 0; i < 40; ++i) FormatString("loader %d", i);
    });
    other.join();
    EXPECT_STREQ(mine, "main");
}

TEST(CodePage, Utf8ToAnsiCases)
{
    // A character missing from the code page gives one question mark, whatever its length in
    // bytes. In the broken text, 0xC3 lacks its second byte and costs one mark, the "b" after it
    // survives, and 0xFF, 0xC0 and 0xAF give one each.
    const struct {
        const char* what;
        std::string in;
        std::string out;
    } cases[] = {
        {"empty", "", ""},
        {"ASCII", "Hello, 1!", "Hello, 1!"},
        {"Cyrillic", "Привет", "\xCF\xF0\xE8\xE2\xE5\xF2"},
        {"Yo and Ukrainian letters", "ЁёЇїІіҐґ", "\xA8\xB8\xAF\xBF\xB2\xB3\xA5\xB4"},
        {"punctuation of the code page", "€№«»—", "\x88\xB9\xAB\xBB\x97"},
        {"characters the code page lacks", "日本ä", "???"},
        {"a character outside the basic plane is one default character", "a\xF0\x9F\x98\x80" "b", "a?b"},
        {"bytes that are not UTF-8", "a\xC3" "b\xFF\xC0\xAF", "a?b???"},
        {"up to the first zero", std::string("ab\0cd", 5), "ab"},
    };
    for (const auto& k : cases) {
        // Filled beforehand so that the empty input shows the output being replaced, not left
        // alone or appended to.
        std::string out = "previous";
        Utf8ToAnsi(k.in, &out);
        EXPECT_EQ(out, k.out) << k.what;
    }
}

TEST(CodePage, LengthCaps)
{
    std::string out;
    Utf8ToAnsi(std::string(5000, 'x'), &out);
    EXPECT_EQ(out.size(), 4095u);
    std::string cyrillic;
    for (int i = 0; i < 5000; ++i) cyrillic += "я";
    // The cap counts bytes of output, not of input: these letters take two bytes each in UTF-8 but
    // one in the code page, so 4095 whole letters come out.
    Utf8ToAnsi(cyrillic, &out);
    EXPECT_EQ(out, std::string(4095, '\xFF'));

    ASSERT_TRUE(AnsiToUtf8(std::string(5000, 'a'), &out));
    EXPECT_EQ(out.size(), 4095u);
    // Two bytes a letter: the text is cut at a whole letter, never inside one.
    ASSERT_TRUE(AnsiToUtf8(std::string(5000, '\xFF'), &out));
    // 4095 bytes hold 2047 letters of two bytes, 4094 in all, and the odd byte stays unused.
    // Converting back proves that no half letter was left at the end.
    EXPECT_EQ(out.size(), 4094u);
    std::string back;
    Utf8ToAnsi(out, &back);
    EXPECT_EQ(back, std::string(2047, '\xFF'));
}

TEST(CodePage, EveryByteMatchesTheSystemConverterAndRoundTrips)
{
    iconv_t cd = iconv_open("UTF-8", "CP1251");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1)) << "the C library's CP1251 converter";
    // Starts at 1 because a zero byte ends the text in these conversions.
    for (int b = 1; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        std::string utf8;
        ASSERT_TRUE(AnsiToUtf8(byte, &utf8));
        std::string back;
        Utf8ToAnsi(utf8, &back);
        EXPECT_EQ(back, byte) << "byte " << b;
        // Placed after the round trip, which has to hold for this byte as well; only the
        // comparison with iconv is left out.
        if (b == 0x98) continue;  // unassigned in the code page
        char in[2] = {static_cast<char>(b), 0};
        char outBuf[8] = {};
        char* inPtr = in;
        char* outPtr = outBuf;
        size_t inLeft = 1, outLeft = sizeof(outBuf);
        ASSERT_NE(iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft), static_cast<size_t>(-1)) << b;
        // iconv lowers outLeft by what it writes, so the difference is the length of the converted
        // character.
        EXPECT_EQ(utf8, std::string(outBuf, sizeof(outBuf) - outLeft)) << "byte " << b;
    }
    iconv_close(cd);
}

TEST(CodePage, CStringVariantChecksItsArguments)
{
    std::string out = "x";
    EXPECT_FALSE(Utf8CStringToAnsi(nullptr, &out, 10));
    EXPECT_FALSE(Utf8CStringToAnsi("a", nullptr, 10));
    EXPECT_FALSE(Utf8CStringToAnsi("a", &out, 0));
    // A refused call leaves the output as it was.
    EXPECT_EQ(out, "x");
    // The last argument is refused only when zero; a value of 1 does not shorten the two-letter
    // result.
    EXPECT_TRUE(Utf8CStringToAnsi("Да", &out, 1));
    EXPECT_EQ(out, "\xC4\xE0");
}
