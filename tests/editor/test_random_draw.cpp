/*
 * Checks the random draws of the editor against known numbers: mulDiv, the interval scaled with
 * it, and the pool draw that orders rows. They all have to follow the Windows generator and its
 * rounding exactly, so that a seed gives the same sequence. WinRandom keeps the state, so the
 * order of calls decides which draw each one gets.
 */
#include "editor/random_draw.h"

#include <gtest/gtest.h>

#include <numeric>

namespace vokarin {
namespace {

TEST(MulDiv, RoundsToNearestHalvesAwayFromZero) {
    struct Case {
        int32_t a, b, c, expected;
    };
    // 16384 / 32767 lies just above a half and gives 1, 16383 just below and gives 0. Division by
    // 0 and a result beyond 32 bits give -1, which is also a normal result, as for -1 * 1 / 2.
    const Case cases[] = {
        {1, 1, 2, 1},
        {-1, 1, 2, -1},
        {1, -1, 2, -1},
        {3, 1, 2, 2},
        {16384, 1, 32767, 1},
        {16383, 1, 32767, 0},
        {32767, 500, 32767, 500},
        {41, 500, 32767, 1},
        {18467, -500, 32767, -282},
        {5, 5, 0, -1},
        {2147483647, 2, 1, -1},
        {0, 7, 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

TEST(RandomInterval, IsMinPlusTheScaledDraw) {
    // Seed 1 draws 41, 18467, 6334 on the Windows generator.
    WinRandom random(1);
    EXPECT_EQ(randomInterval(random, 1000, 1500), 1001);
    EXPECT_EQ(randomInterval(random, 1000, 1500), 1282);
    EXPECT_EQ(randomInterval(random, 1000, 1500), 1097);
    WinRandom reversed(1);
    // With the bounds reversed the width is -500: 41 * -500 / 32767 is -0.6, rounded to -1, so
    // 1499.
    EXPECT_EQ(randomInterval(reversed, 1500, 1000), 1499);
    WinRandom equal(7);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(randomInterval(equal, 800, 800), 800);
    // The widest range from 0: the sum must not overflow into negative values.
    WinRandom wide(3);
    for (int i = 0; i < 1000; ++i) {
        const int32_t v = randomInterval(wide, 0, 2147483647);
        EXPECT_GE(v, 0);
    }
}

// The pool draw as written: remove from a plain array.
std::vector<int> plainPoolDraw(int n, WinRandom& random) {
    std::vector<int> pool(n);
    std::iota(pool.begin(), pool.end(), 0);
    std::vector<int> out;
    // The last number left needs no draw, so n numbers use n - 1 draws. n must be at least 1,
    // because pool[0] is read at the end.
    for (int k = 0; k < n - 1; ++k) {
        const int at = random.next() % (n - k);
        out.push_back(pool[at]);
        pool.erase(pool.begin() + at);
    }
    out.push_back(pool[0]);
    return out;
}

TEST(PoolDraw, EqualsThePlainDrawForATableOfSeeds) {
    const uint32_t seeds[] = {0, 1, 2, 1767225600u, 1767225601u, 4000000000u};
    // 40000 is more than the generator's largest draw, 32767, so the first draws cannot reach the
    // end of the pool; the fast version has to show the same gap.
    const int sizes[] = {2, 3, 10, 1000, 40000};
    for (uint32_t seed : seeds)
        for (int n : sizes) {
            // Two generators with the same seed, so that both versions see the same draws.
            WinRandom a(seed), b(seed);
            EXPECT_EQ(poolDrawPermutation(n, a), plainPoolDraw(n, b)) << seed << " " << n;
        }
}

TEST(PoolDraw, SeedOneOfThreeGivesTheLastFirst) {
    WinRandom random(1); // 41 % 3 = 2, then 18467 % 2 = 1
    // The pool 0, 1, 2 gives up position 2, then position 1 of 0, 1, and 0 is left.
    EXPECT_EQ(poolDrawPermutation(3, random), (std::vector<int>{2, 1, 0}));
    WinRandom one(1);
    EXPECT_EQ(poolDrawPermutation(1, one), (std::vector<int>{0}));
    EXPECT_TRUE(poolDrawPermutation(0, one).empty());
}

} // namespace
} // namespace vokarin
