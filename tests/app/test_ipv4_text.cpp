/*
 * Checks that 32-bit IPv4 addresses, most significant byte first in the text, convert to dotted
 * text and back, and that malformed text is refused.
 */
#include "session/ipv4_text.h"

#include <gtest/gtest.h>

using namespace vokarin;

TEST(Ipv4Text, DottedTextBothWays) {
    EXPECT_EQ(ipv4Text(0x7F000001), "127.0.0.1");
    EXPECT_EQ(ipv4Text(0), "0.0.0.0");
    struct Case {
        const char* text;
        bool ok;
        uint32_t address;
    } cases[] = {
        {"192.168.1.20", true, 0xC0A80114},
        {"  10. 0 .0.255 ", true, 0x0A0000FF},
        {"256.0.0.1", false, 0},
        {"1.2.3", false, 0},
        {"1.2.3.4.5", false, 0},
        {"1..3.4", false, 0},
        {"0001.2.3.4", false, 0},
        {"", false, 0},
        {"a.b.c.d", false, 0},
    };
    for (const Case& c : cases) {
        // A non-zero start value shows that a refused text leaves the caller's address untouched.
        uint32_t address = 0x11111111;
        EXPECT_EQ(parseIpv4(c.text, address), c.ok) << c.text;
        EXPECT_EQ(address, c.ok ? c.address : 0x11111111) << c.text;
    }
}
