// Scalar texts: how numbers, flags, identities and strings are written and read as element text.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "TestRecords.h"
#include "XmlTestUtil.h"

namespace {

// The value starts as the type's zero, so a zero result covers both a conversion that writes 0 and
// one that leaves its target alone.
template <class T>
T ReadText(const char* text)
{
    T value{};
    TextToValue(text, &value);
    return value;
}

// The value an element of that text reads as, through the scalar binding.
template <class T>
T ReadElement(const std::string& xml)
{
    // The document owns the nodes, so it has to stay alive for as long as the root pointer is
    // used.
    TiXmlDocument document;
    const TiXmlElement* root = ParseRoot(document, xml);
    T value{};
    // An assertion that returns early is not possible here, because the function returns a value.
    // A failed load is reported and the value is still returned.
    EXPECT_TRUE(GetBinding<T>().LoadFromElement(*root, &value));
    return value;
}

}  // namespace

TEST(ScalarText, FloatsAreWrittenAsPercentGWithSixDigits)
{
    // Six significant digits, with an exponent once the decimal exponent is below -4 or at least
    // 6. So 123456 stays plain while 1234567 is rounded to 1.23457e+06, and 999999.5 rounds up
    // into 1e+06. On the small side 0.0001 is still plain and 0.00001 is not. Negative zero keeps
    // its sign.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.1f, "0.1"},      {100.0f, "100"},        {1234567.0f, "1.23457e+06"}, {0.0f, "0"},
        {-0.0f, "-0"},      {123456.0f, "123456"},  {999999.5f, "1e+06"},        {0.0001f, "0.0001"},
        {0.00001f, "1e-05"}, {-2.5f, "-2.5"},       {1.0f / 3.0f, "0.333333"},  {3.0e38f, "3e+38"},
    };
    for (const auto& k : cases) EXPECT_STREQ(ValueToText(k.value), k.text) << k.value;
}

TEST(ScalarText, FloatTextMatchesTheCLibraryOverManyValues)
{
    // The fixed seed makes every run test the same values, so a failure can be repeated.
    std::mt19937 random(12345);
    std::uniform_int_distribution<uint32_t> bits;
    char expected[64];
    for (int i = 0; i < 100000; ++i) {
        uint32_t b = bits(random);
        float f;
        // Random bit patterns cover tiny and huge exponents alike, which random numbers from a
        // plain range would not. Copying the bytes is the well-defined way to view the bits as a
        // float.
        std::memcpy(&f, &b, sizeof f);
        // Patterns with all exponent bits set are infinities or NaNs, about one in 256, and they
        // are left out of the comparison.
        if (!std::isfinite(f)) continue;
        std::snprintf(expected, sizeof expected, "%g", static_cast<double>(f));
        ASSERT_STREQ(ValueToText(f), expected) << "bits " << b;
    }
}

TEST(ScalarText, FloatsReadBackWithinSixDigits)
{
    for (float f : {0.1f, 100.0f, 1234567.0f, -7.77777e-9f, 3.14159265f, 65535.5f}) {
        const float back = ReadText<float>(ValueToText(f));
        // Rounding to six digits changes a value by at most 5 parts in a million, and the
        // tolerance is twice that. For example, 1234567 comes back as 1234570, off by 3 where
        // about 12 is allowed.
        EXPECT_NEAR(back, f, std::fabs(f) * 1e-5f) << f;
    }
}

TEST(ScalarText, NumbersReadTheLongestPrefix)
{
    // Reading is decimal and stops at the first character that does not fit, so "0x10" gives 0,
    // "010" gives 10 and "1e3" gives 1. Values out of range end at the nearest limit. The smallest
    // int is spelled as a subtraction because 2147483648 is not an int literal.
    const struct {
        const char* text;
        int value;
    } ints[] = {
        {"42", 42},   {"  42  ", 42}, {"42abc", 42}, {"abc", 0},  {"", 0},          {"-17", -17},
        {"+5", 5},    {"0x10", 0},    {"010", 10},   {"- 5", 0},  {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1}, {"1e3", 1}, {"3.9", 3},
    };
    for (const auto& k : ints) EXPECT_EQ(ReadText<int>(k.text), k.value) << '"' << k.text << '"';

    // An exponent counts only when digits follow it: "1.5e" is 1.5, while "-2.25e2x" is -225. The
    // words for infinity and NaN read as 0, a comma ends the number, and too large a value becomes
    // the largest finite float.
    const struct {
        const char* text;
        float value;
    } floats[] = {
        {"1.5", 1.5f},  {"  -2.25e2x", -225.0f}, {"1.5e", 1.5f}, {".5", 0.5f}, {"5.", 5.0f},  {"1E-3", 0.001f},
        {"abc", 0.0f},  {"", 0.0f},              {"inf", 0.0f},  {"nan", 0.0f}, {"-", 0.0f}, {"1,5", 1.0f},
        {"1e99", std::numeric_limits<float>::max()}, {"-1e99", -std::numeric_limits<float>::max()},
        {"1e-99", 0.0f}, {"+3", 3.0f},
    };
    for (const auto& k : floats) EXPECT_EQ(ReadText<float>(k.text), k.value) << '"' << k.text << '"';

    // Narrow types stop at their own limits. Cutting 40000 down to 16 bits would instead give
    // -25536.
    EXPECT_EQ(ReadText<short>("40000"), 32767);
    EXPECT_EQ(ReadText<short>("-40000"), -32768);
    EXPECT_EQ(ReadText<unsigned short>("65535"), 65535);
    EXPECT_EQ(ReadText<unsigned short>("70000"), 65535);
    EXPECT_EQ(ReadText<unsigned int>("4294967295"), 4294967295u);
    EXPECT_EQ(ReadText<unsigned int>("12abc"), 12u);
}

TEST(ScalarText, IntegerReadingAgreesWithStreamExtraction)
{
    // Stream extraction is how these texts were read before; the texts below cover sign, blanks, garbage,
    // overflow and the wrap of a minus sign into an unsigned type.
    for (const char* text : {"0", "7", " -7", "+7", "12abc", "abc", "", "2147483647", "2147483648", "-2147483649",
                             "-1", "65536", "-65536", "4294967296", "007"}) {
        // Each type needs its own stream, since an extraction consumes characters and a failed one
        // blocks those after it.
        std::istringstream si(text), su(text), ss(text), sus(text);
        // The zeros matter for the empty text, where the stream finds nothing to extract and
        // leaves the variable as it was.
        int i = 0;
        unsigned int u = 0;
        short s = 0;
        unsigned short us = 0;
        si >> i;
        su >> u;
        ss >> s;
        sus >> us;
        EXPECT_EQ(ReadText<int>(text), i) << text;
        EXPECT_EQ(ReadText<unsigned int>(text), u) << text;
        EXPECT_EQ(ReadText<short>(text), s) << text;
        EXPECT_EQ(ReadText<unsigned short>(text), us) << text;
    }
}

TEST(ScalarText, BoolIsOneOrZero)
{
    EXPECT_STREQ(ValueToText(true), "1");
    EXPECT_STREQ(ValueToText(false), "0");
    // The results match reading the leading integer and comparing it with 1: "01" and "1abc" are
    // true, while "2", "-1" and the word "true" are not.
    const struct {
        const char* text;
        bool value;
    } cases[] = {{"1", true}, {" 1 ", true}, {"0", false}, {"true", false}, {"2", false},
                 {"", false}, {"-1", false}, {"1abc", true}, {"01", true}};
    for (const auto& k : cases) EXPECT_EQ(ReadText<bool>(k.text), k.value) << '"' << k.text << '"';
}

TEST(ScalarText, IdentitiesAreEightUpperCaseHexDigits)
{
    // The pointers are made from plain numbers and are only compared, never followed. Short values
    // are padded with zeros, so 0xABCDEF is written as 00ABCDEF.
    const struct {
        uintptr_t id;
        const char* text;
    } cases[] = {{0, "00000000"}, {0xABCDEF, "00ABCDEF"}, {0xFFFFFFFF, "FFFFFFFF"}, {0x1, "00000001"}};
    for (const auto& k : cases) {
        void* p = reinterpret_cast<void*>(k.id);
        EXPECT_STREQ(ValueToText(p), k.text);
        EXPECT_EQ(ReadText<void*>(k.text), p);
        b2Body* body = reinterpret_cast<b2Body*>(k.id);
        EXPECT_STREQ(ValueToText(body), k.text);
        EXPECT_EQ(ReadText<b2Body*>(k.text), body);
    }
    // Reading is more lenient than writing: lower case and a leading "0x" are accepted too.
    EXPECT_EQ(ReadText<void*>("abcdef"), reinterpret_cast<void*>(uintptr_t{0xABCDEF}));
    EXPECT_EQ(ReadText<void*>("0x1A"), reinterpret_cast<void*>(uintptr_t{0x1A}));
    EXPECT_EQ(ReadText<void*>("zz"), nullptr);
    // Longer than 32 bits is no identity that was ever written.
    EXPECT_EQ(ReadText<void*>("123456789"), nullptr);
}

TEST(ScalarText, ElementTextGoesThroughTheScalarBinding)
{
    EXPECT_EQ(ReadElement<int>("<v> 42 </v>"), 42);
    EXPECT_EQ(ReadElement<int>("<v>42abc</v>"), 42);
    EXPECT_EQ(ReadElement<int>("<v></v>"), 0);
    EXPECT_EQ(ReadElement<int>("<v/>"), 0);
    EXPECT_EQ(ReadElement<int>("<v><x>5</x></v>"), 0);  // first child is not text
    EXPECT_EQ(ReadElement<std::string>("<v></v>"), "");
    EXPECT_EQ(ReadElement<std::string>("<v/>"), "");
    // The parser decodes the entity and condenses blanks before the binding sees the text. The
    // CDATA section below is passed on unchanged.
    EXPECT_EQ(ReadElement<std::string>("<v>  a   b &amp; c  </v>"), "a b & c");
    EXPECT_EQ(ReadElement<std::string>("<v><![CDATA[<raw>]]></v>"), "<raw>");
    EXPECT_EQ(ReadElement<bool>("<v>true</v>"), false);
    EXPECT_EQ(ReadElement<TSampleKind>("<v>7</v>"), TSampleKind::Fancy);
}

TEST(ScalarText, EmptyStringIsWrittenAsOpenAndCloseTag)
{
    TiXmlDocument document;
    TiXmlElement* root = StartXmlDocument(&document, "v");
    ASSERT_TRUE(GetBinding<std::string>().StoreToElement(root, std::string()));
    char* text = nullptr;
    int length = 0;
    // The buffer is handed to the caller, who releases it with delete[] at the end of the test.
    SaveDocumentToBuffer(document, &text, &length);
    ASSERT_NE(text, nullptr);
    // An element without any child would be printed in the short self-closing form, so this output
    // shows that an empty text node was stored.
    EXPECT_STREQ(text, "<?xml version=\"1.0\" ?>\n<v></v>\n");
    EXPECT_EQ(ReadElement<std::string>(text), "");
    delete[] text;
}
