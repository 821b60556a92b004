/*
 * Checks which IPv4 address is chosen against a fixed local list, and that the computer reports a
 * host name.
 */
#include "app/host_address.h"

#include <gtest/gtest.h>

using namespace vokarin;

TEST(HostAddress, AnAddressOfThisComputerIsKeptAForeignOneReplaced) {
    const std::vector<uint32_t> local = {0xC0A80114, 0x0A000002};
    struct Case {
        uint32_t current, chosen;
    } cases[] = {
        {0x0A000002, 0x0A000002}, // one of ours: kept
        {0x08080808, 0xC0A80114}, // foreign: the first of ours
        {0, 0xC0A80114},          // none stored yet
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseLocalAddress(c.current, local), c.chosen) << c.current;
    // With no local address to offer, the current one comes back unchanged, even though it is
    // foreign.
    EXPECT_EQ(chooseLocalAddress(0x08080808, {}), 0x08080808u);
}

TEST(HostAddress, ThisComputerHasAName) {
    EXPECT_FALSE(localHostName().empty());
}
