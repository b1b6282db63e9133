/*
 * Pins down the number formatting, clipping and random helpers of Mathx with tables of inputs and
 * expected texts. Whole numbers and floats go through separate forms of toThousandString: the
 * first keeps each digit, the second shows about seven significant ones. The random tests seed the
 * engine's shared generator again and replay its draws, so they depend on how many draws each call
 * uses.
 */
#include <cstdint>
#include <limits>

#include "engine/base/Random.h"
#include "support/Testing.h"
#include "util/Mathx.h"

using XFramework::Mathx;

namespace {

// The number's type selects the form of toThousandString, so one layout serves both tables.
template <class Number>
struct Formatting {
    Number number;
    int floatBit;
    // Asks for zeros up to floatBit decimals, but has an effect only on a float that is not whole.
    bool fix0;
    const char* expected;
};

TEST(Mathx, WholeNumbersAreGroupedAndKeepEveryDigit) {
    // The magnitude of the lowest value does not fit into int64_t, so turning it positive before
    // grouping would overflow.
    constexpr int64_t Lowest = std::numeric_limits<int64_t>::min();
    constexpr int64_t Highest = std::numeric_limits<int64_t>::max();
    const Formatting<int64_t> cases[] = {
        {0, 0, false, "0"},
        {123, 0, false, "123"},
        {1000, 0, false, "1,000"},
        {-1000, 0, false, "-1,000"},
        {1234567, 0, false, "1,234,567"},
        {100000, 0, false, "100,000"},
        // Through a single-precision float these would lose their last digits.
        {16777217, 2, true, "16,777,217"},
        {123456789, 3, false, "123,456,789"},
        {Highest, 2, true, "9,223,372,036,854,775,807"},
        {Lowest, -1, false, "-9,223,372,036,854,775,808"},
    };
    for (const auto& [number, floatBit, fix0, expected] : cases) {
        EXPECT_EQ(Mathx::toThousandString(number, floatBit, fix0), expected) << number << " " << floatBit;
    }
}

TEST(Mathx, FloatsAreFlooredToTheirDecimalsAndNeverUseAnExponent) {
    // Surplus decimals are cut and not rounded: 1234.5678 with 2 gives 1,234.56, and -1234.5678
    // with 1 gives -1,234.5, toward zero. A count of 0 or less cuts nothing, which leaves the
    // seven digits of 1,234.568. Large values are filled up with zeros after those digits.
    const Formatting<float> cases[] = {
        {1234.5f, 2, true, "1,234.50"},
        {1234.5f, 2, false, "1,234.5"},
        {5, 2, true, "5"},
        {1234.5678f, 2, false, "1,234.56"},
        {1234.5678f, 0, false, "1,234.568"},
        {1234.5678f, -3, true, "1,234.568"},
        {-1234.5678f, 1, true, "-1,234.5"},
        {0.1f, 3, true, "0.100"},
        {0.25f, 1, true, "0.2"},
        {1e-7f, 0, false, "0.0000001"},
        {123456789.0f, 0, false, "123,456,800"},
        {1e20f, 0, false, "100,000,000,000,000,000,000"},
        {-1e20f, 2, true, "-100,000,000,000,000,000,000"},
        {std::numeric_limits<float>::max(), 3, false, "340,282,300,000,000,000,000,000,000,000,000,000,000"},
    };
    for (const auto& [number, floatBit, fix0, expected] : cases) {
        EXPECT_EQ(Mathx::toThousandString(number, floatBit, fix0), expected) << number << " " << floatBit;
    }
}

TEST(Mathx, ClipFloatFloorsAndLeavesWholeOrHugeNumbersAlone) {
    EXPECT_FLOAT_EQ(Mathx::clipFloat(1234.5678f, 2), 1234.56f);
    EXPECT_EQ(Mathx::clipFloat(1.99f, 0), 1);
    // A negative count acts like 0, and the floor goes downward, so -1.5 becomes -2 and not -1.
    EXPECT_EQ(Mathx::clipFloat(-1.5f, -2), -2);
    // Scaling by 10^5 would exceed the largest float, so the number comes back as it was.
    EXPECT_EQ(Mathx::clipFloat(3e38f, 5), 3e38f);
    // 10^60 is itself beyond a float. For 0 the product with infinity would not even be a number,
    // yet 0 has to come out.
    EXPECT_EQ(Mathx::clipFloat(1.25f, 60), 1.25f);
    EXPECT_EQ(Mathx::clipFloat(0, 60), 0);
}

TEST(Mathx, NumberAbbrUsesTenThousandsAndHundredMillions) {
    struct Case {
        int64_t number;
        int floatBit;
        const char* plain;
        const char* art;
    };
    // From 10,000,000 on the number is divided by 10^4, from 10^10 on by 10^8. So 12,345,678
    // becomes 1234.5678 and is cut to 1234.56. At 9,999,999,999 the quotient 999999.9999 shows as
    // 1000000 in seven digits but keeps the smaller unit, since the unit is chosen first.
    const Case cases[] = {
        {9'999'999, 2, "9999999", "9999999"},
        {10'000'000, 0, "1000万", "1000w"},
        {12'345'678, 2, "1234.56万", "1234.56w"},
        {12'345'678, 0, "1234.568万", "1234.568w"},
        {9'999'999'999, 0, "1000000万", "1000000w"},
        {10'000'000'000, 0, "100亿", "100y"},
        {25'000'000'000, 1, "250亿", "250y"},
        {std::numeric_limits<int64_t>::max(), 2, "92233720000亿", "92233720000y"},
        // Never abbreviated, but written as a float all the same.
        {-1'234'567, 2, "-1234567", "-1234567"},
        {-12'345'678, 2, "-12345680", "-12345680"},
        {std::numeric_limits<int64_t>::min(), 2, "-9223372000000000000", "-9223372000000000000"},
    };
    for (const auto& [number, floatBit, plain, art] : cases) {
        EXPECT_EQ(Mathx::numberAbbr(number, floatBit, false), plain) << number;
        EXPECT_EQ(Mathx::numberAbbr(number, floatBit, true), art) << number;
    }
}

TEST(Mathx, FixFloat0AddsAPointAndOneZeroAtMost) {
    // Two decimals are asked for, yet one zero is added; text that already has decimals stays as
    // it is.
    EXPECT_EQ(Mathx::fixFloat0("12", 2), "12.0");
    EXPECT_EQ(Mathx::fixFloat0("12.", 1), "12.0");
    EXPECT_EQ(Mathx::fixFloat0("12.345", 2), "12.345");
    EXPECT_EQ(Mathx::fixFloat0("12", 0), "12");
    EXPECT_EQ(Mathx::fixFloat0("12", -1), "12");
}

TEST(Mathx, RandomDrawsCompareTheRateWithOneDrawFromTheEngineSource) {
    Engine::Random::Seed(99);
    std::vector<int> draws;
    draws.reserve(400);
    for (int i = 0; i < 400; ++i) draws.push_back(Engine::Random::Range(0, 10000));

    // The same seed brings the same 400 draws again. Each call below must use exactly one of them,
    // or all later comparisons shift.
    Engine::Random::Seed(99);
    for (size_t i = 0; i < draws.size(); i += 4) {
        EXPECT_EQ(Mathx::randomTrue(0.5f), 5000 >= draws[i]);
        EXPECT_EQ(Mathx::randomFalse(0.25f), 2500 < draws[i + 1]);
        // randomBool gives its first argument when the rate times 10000 reaches the draw, and the
        // opposite otherwise; with false the test is therefore turned around.
        EXPECT_EQ(Mathx::randomBool(true, 0.75f), 7500 >= draws[i + 2]);
        EXPECT_EQ(Mathx::randomBool(false, 0.75f), 7500 < draws[i + 3]);
    }
}

TEST(Mathx, RandomEdgesFollowTheScaleOfTenThousand) {
    Engine::Random::Seed(5);
    int zeroTrue = 0;
    int zeroFalse = 0;
    for (int i = 0; i < 100000; ++i) {
        EXPECT_TRUE(Mathx::randomTrue(1));
        EXPECT_FALSE(Mathx::randomFalse(1));
        zeroTrue += Mathx::randomTrue(0);
        zeroFalse += Mathx::randomFalse(0);
    }
    // Only a draw of 0 makes a rate of 0 true: about once in 10000.
    EXPECT_GT(zeroTrue, 0);
    // About 10 hits are expected in 100000 tries, so 40 leaves ample room.
    EXPECT_LT(zeroTrue, 40);
    EXPECT_GT(zeroFalse, 100000 - 40);

    EXPECT_EQ(Mathx::randomInt(3, 3), 3);
    // With the same seed, randomInt and the engine's Range must agree, so randomInt hands its
    // bounds on unchanged.
    Engine::Random::Seed(5);
    const int first = Mathx::randomInt(-2, 2);
    Engine::Random::Seed(5);
    EXPECT_EQ(Engine::Random::Range(-2, 2), first);
}

}  // namespace
