// Random choices, Cyrillic lower-casing and number texts.
#include <cstdlib>
#include <map>

#include "EngineFixture.h"
#include "GameRandom.h"
#include "Utilities.h"

// Tests the random helpers, the code page lower-casing and the number formatting. Two generators
// are involved: EngineRandomInt draws from the engine's, while RandomInt draws from the game's
// own, seeded with SeedGameRandom. Whether a call consumed a draw is found by seeding, noting the
// next number, seeding alike again, making the call and comparing the next number.
// RandomIntFromDraw is the mapping without the generator, so it can be checked with chosen draws.
TEST_F(EngineTest, EngineRandomIntCoversBothEndsAndSkipsTheEngineForAnEmptyRange)
{
    // Both start outside 3..7 on the far side, so the first draw replaces them.
    int low = 100, high = -100;
    for (int i = 0; i < 2000; ++i) {
        const int v = EngineRandomInt(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 7);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_EQ(low, 3);
    EXPECT_EQ(high, 7);

    g_Hge->Random_Seed(77);
    const int expected = g_Hge->Random_Int(0, 1000000);
    g_Hge->Random_Seed(77);
    EXPECT_EQ(EngineRandomInt(3, 3), 3);
    EXPECT_EQ(EngineRandomInt(9, 2), 9);
    EXPECT_EQ(g_Hge->Random_Int(0, 1000000), expected);  // the engine's generator was not advanced
}

TEST(RandomInt, EmptyRangeReturnsTheFirstArgumentWithoutDrawing)
{
    SeedGameRandom(5);
    const int expected = NextGameRandom();
    SeedGameRandom(5);
    // The false leaves the seed alone; with true the call would reseed and the comparison below
    // would mean nothing.
    EXPECT_EQ(RandomInt(5, 5, false), 5);
    EXPECT_EQ(RandomInt(7, 3, false), 7);
    EXPECT_EQ(NextGameRandom(), expected);
}

TEST(RandomInt, DrawMapping)
{
    // For 0..1 the result switches near draw 17246, about 32768 / 1.9, so the last value gets 0.9
    // of a share. The rows from INT32_MIN to INT32_MAX have a span that does not fit in an int.
    const struct {
        int draw, min, max, value;
    } cases[] = {
        {0, 0, 1, 0},        {17245, 0, 1, 0}, {17247, 0, 1, 1},     {32767, 0, 1, 1},
        {32767, 10, 20, 20}, {0, -5, 5, -5},   {16384, -5, 5, 0},    {32767, INT32_MIN, INT32_MAX, INT32_MAX},
        {0, INT32_MIN, INT32_MAX, INT32_MIN},
    };
    for (const auto& k : cases)
        EXPECT_EQ(RandomIntFromDraw(k.draw, k.min, k.max), k.value) << k.draw << " in " << k.min << ".." << k.max;

    // Over every draw: each value comes up, the last with about nine tenths of the share of the others.
    std::map<int, int> counts;
    // The 32768 draws divide into about 3310 for each of 0 to 8 and 2979 for 9.
    for (int d = 0; d <= kGameRandomMax; ++d) ++counts[RandomIntFromDraw(d, 0, 9)];
    ASSERT_EQ(counts.size(), 10u);
    EXPECT_NEAR(static_cast<double>(counts[9]) / counts[0], 0.9, 0.02);
}

TEST(RandomInt, GeneratorCoversZeroTo32767)
{
    SeedGameRandom(1);
    int low = 1 << 20, high = -1;
    // About a million draws give each of the 32768 values some 32 chances, enough to expect both
    // ends.
    for (int i = 0; i < (1 << 20); ++i) {
        const int v = NextGameRandom();
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, kGameRandomMax);
}

TEST(RandomInt, HeadlessReseedComesFromTheRunSeed)
{
    setenv("GAME_HEADLESS", "1", 1);
    setenv("GAME_SEED", "4242", 1);
    g_Hge = hgeCreate(HGE_VERSION);
    ASSERT_TRUE(g_Hge->System_IsHeadless());
    // No frame has run, so the engine's clock stands at 0.
    EXPECT_EQ(GameRandomClock(), 4242u);
    // With true the generator is reseeded from GameRandomClock before the draw; the clock stands
    // still between the calls, so both give the same number.
    const int first = RandomInt(0, 1000, true);
    const int again = RandomInt(0, 1000, true);
    EXPECT_EQ(first, again);
    // Repeats by hand what the call did: seed with 4242, draw once, map to 0..1000.
    SeedGameRandom(4242);
    EXPECT_EQ(RandomIntFromDraw(NextGameRandom(), 0, 1000), first);
    g_Hge->Release();
    g_Hge = nullptr;
    // The environment belongs to the whole process, so later tests would otherwise start with this
    // seed.
    unsetenv("GAME_HEADLESS");
    unsetenv("GAME_SEED");
}

TEST(Texts, LowerCaseOfTheCodePage)
{
    // Letters in C0..DF move up by 0x20 and those in the fourth row by 0x10, but the third row has
    // no common distance: A8 goes to B8, B2 to B3, A5 to B4.
    const struct {
        std::string in, out;
    } cases[] = {
        {"ABC xyz 09", "abc xyz 09"},
        {"\xC0\xC1\xDF", "\xE0\xE1\xFF"},                    // А Б Я
        {"\xA8\x80\xB2\xA5\x81\xA1\xAA\xAF\xBD\xA3", "\xB8\x90\xB3\xB4\x83\xA2\xBA\xBF\xBE\xBC"},
        {"\x8A\x8C\x8D\x8E\x8F", "\x9A\x9C\x9D\x9E\x9F"},
        {"\xE0\xFF\xB9\x88\x98", "\xE0\xFF\xB9\x88\x98"},  // small letters and signs stay
    };
    for (const auto& k : cases) EXPECT_EQ(ToLowerCp1251(k.in), k.out) << k.in;
}

TEST(Texts, NumberAndTimeTexts)
{
    // The sign does not count as a digit, so -123 gets no comma after the minus.
    const struct {
        int value;
        const char* thousands;
    } thousands[] = {{1234, "1,234"}, {1234567, "1,234,567"}, {999, "999"}, {1000, "1,000"},
                     {100, "100"},    {0, "0"},               {-1234, "-1,234"}, {-123, "-123"}};
    for (const auto& k : thousands) EXPECT_EQ(FormatThousands(k.value), k.thousands);

    EXPECT_EQ(FormatTwoDigits(7), "07");
    EXPECT_EQ(FormatTwoDigits(0), "00");
    EXPECT_EQ(FormatTwoDigits(12), "12");
    // Padding only: a longer number is not cut to two digits.
    EXPECT_EQ(FormatTwoDigits(123), "123");

    // 3725 seconds are 1 h 2 min 5 s. FormatMinSec drops whole hours, so 360000, exactly 100
    // hours, reads 00:00 there. Negative times count as 0.
    const struct {
        int seconds;
        const char* hms;
        const char* minSec;
    } times[] = {{3725, "01:02:05", "02:05"}, {59, "00:00:59", "00:59"}, {360000, "100:00:00", "00:00"},
                 {0, "00:00:00", "00:00"},   {125, "00:02:05", "02:05"}, {-5, "00:00:00", "00:00"}};
    for (const auto& k : times) {
        EXPECT_EQ(FormatHms(k.seconds), k.hms) << k.seconds;
        EXPECT_EQ(FormatMinSec(k.seconds), k.minSec) << k.seconds;
    }
}
