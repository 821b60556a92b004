// The slave-mode replies, pinned by golden bytes.
#include "sync/golden_bytes.h"
#include "sync/sync_replies.h"

#include <gtest/gtest.h>

namespace vokarin {
namespace {

// Pins the exact bytes that the two encoders produce for a list of tests and for the description
// of one test. Each encoder returns its pieces separately, a header plus variable parts, and the
// tests compare them with hex strings in which 16-bit numbers are little-endian. Other cases cover
// the limits on listed tests, described trials and sequence length. Hex text needs two digits a
// byte, so zeros(n) yields 2n characters.
std::string zeros(size_t n) {
    return std::string(2 * n, '0');
}

TEST(TestListReply, HeaderAndEntriesAsSent) {
    // "Тест" in Windows-1251, and a name longer than the field.
    const std::vector<std::string> names = {"\xD2\xE5\xF1\xF2", std::string(40, 'N')};
    TestListReply reply = encodeTestListReply(names);
    EXPECT_TRUE(test::sameBytes(reply.header, test::fromHex("010A 0200" + zeros(12))));
    // An entry is 128 bytes: the name in 32, the file name in 32, a 16-bit number counted from 1,
    // then 62 zeros. Here 4 name bytes with 28 zeros and 12 file name bytes with 20 zeros fill the
    // first 64.
    std::string first = "D2E5F1F2" + zeros(28) + "5441534B303030312E544C53" /* TASK0001.TLS */ +
                        zeros(20) + "0100" + zeros(62);
    std::string second; // 31 x 'N', then NUL
    for (int i = 0; i < 31; ++i)
        second += "4E";
    second += "00" + std::string("5441534B303030322E544C53") + zeros(20) + "0200" + zeros(62);
    EXPECT_TRUE(test::sameBytes(reply.entries, test::fromHex(first + second)));
}

TEST(TestListReply, AtMost64TestsAreListed) {
    struct Case {
        size_t tests;
        uint16_t announced;
    };
    for (Case c : {Case{0, 0}, Case{64, 64}, Case{70, 64}}) {
        SCOPED_TRACE(c.tests);
        std::vector<std::string> names(c.tests, "T");
        TestListReply reply = encodeTestListReply(names);
        EXPECT_EQ(reply.header[2] | (reply.header[3] << 8), c.announced);
        ASSERT_EQ(reply.entries.size(), c.announced * kTestListEntrySize);
        if (c.announced == 64) {
            // The 64th entry starts at 63 * kTestListEntrySize; within it the file name is at
            // offset 32 and the number at 64.
            const uint8_t* last = reply.entries.data() + 63 * kTestListEntrySize;
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(last + 32)), "TASK0064.TLS");
            EXPECT_EQ(last[64], 64);
        }
    }
}

TEST(TestDescriptionReply, PiecesAsSent) {
    const DescribedCommand sequence[] = {{0, 1, 800}, {1, -2, 700}};
    const std::vector<DescribedTrial> trials = {
        {1000, {{0, 100, 1}, {200, 50, 3}}},
        {700, {}},
    };
    TestDescriptionReply reply = encodeTestDescriptionReply(sequence, trials);
    EXPECT_TRUE(test::sameBytes(reply.header, test::fromHex("020A 0200 0200" + zeros(26))));
    // 800 is 0x0320 and goes out as 2003; -2 goes out as FEFF.
    EXPECT_TRUE(test::sameBytes(reply.sequence, test::fromHex("0000 0100 2003  0100 FEFF BC02")));
    EXPECT_TRUE(
        test::sameBytes(reply.trials, test::fromHex("0200 0000 0000 E803  0000 0000 0000 BC02")));
    ASSERT_EQ(reply.slots.size(), 2u);
    EXPECT_TRUE(
        test::sameBytes(reply.slots[0], test::fromHex("0000 6400 0100 0000  C800 3200 0300 0000")));
    EXPECT_TRUE(reply.slots[1].empty()); // sent as an empty piece
}

TEST(TestDescriptionReply, MoreThan128TrialsDescribeOnlyTheFirst) {
    std::vector<DescribedTrial> trials(129, DescribedTrial{500, {{0, 10, 1}}});
    // With 129 trials only trial 0 is described, so the indexes 5 and 128 are sent as 0, while all
    // three commands stay in the sequence.
    const DescribedCommand sequence[] = {{0, 1, 100}, {5, 2, 100}, {128, 3, 100}};
    TestDescriptionReply reply = encodeTestDescriptionReply(sequence, trials);
    EXPECT_TRUE(test::sameBytes(reply.header, test::fromHex("020A 0300 0100" + zeros(26))));
    EXPECT_TRUE(test::sameBytes(reply.sequence,
                                test::fromHex("0000 0100 6400  0000 0200 6400  0000 0300 6400")));
    EXPECT_EQ(reply.trials.size(), kTrialEntrySize);
    EXPECT_EQ(reply.slots.size(), 1u);
}

TEST(TestDescriptionReply, IndexesBeyondTheTrialsAreSentAsTheLastAndTheSequenceStopsAt8000) {
    std::vector<DescribedTrial> trials(3, DescribedTrial{500, {}});
    // Index 7 with three trials becomes 2, the last one, and 8005 commands are cut to 8000.
    std::vector<DescribedCommand> sequence(8005, DescribedCommand{7, 1, 10});
    TestDescriptionReply reply = encodeTestDescriptionReply(sequence, trials);
    EXPECT_EQ(reply.header[2] | (reply.header[3] << 8), 8000);
    ASSERT_EQ(reply.sequence.size(), 8000 * kSequenceEntrySize);
    EXPECT_EQ(reply.sequence[0], 2);
}

} // namespace
} // namespace vokarin
