#include "platform/win_random.h"

#include <gtest/gtest.h>

using vokarin::WinRandom;

TEST(WinRandom, MatchesTheWindowsSequence) {
    // The first values of the Windows C library's rand() after srand(1).
    WinRandom one(1);
    for (int expected : {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358})
        EXPECT_EQ(one.next(), expected);
}

TEST(WinRandom, StaysInRange) {
    WinRandom r(987654321u);
    for (int i = 0; i < 100000; ++i) {
        int v = r.next();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, WinRandom::kMax);
    }
}
