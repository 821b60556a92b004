#include "session/host_address.h"
#include "support/temp_dir.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sstream>

using namespace vokarin;

namespace {

// The IPv4 addresses of the interfaces that are up, as `ip` lists them.
std::vector<uint32_t> addressesListedByIp() {
    std::string listing;
    EXPECT_EQ(test::runCommand("ip -o -4 addr show up", &listing), 0);
    std::vector<uint32_t> addresses;
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        while (words >> word && word != "inet") {
        }
        if (!(words >> word))
            continue;
        in_addr address{};
        if (::inet_pton(AF_INET, word.substr(0, word.find('/')).c_str(), &address) == 1)
            addresses.push_back(ntohl(address.s_addr));
    }
    return addresses;
}

bool isLoopback(uint32_t address) {
    return (address >> 24) == 127;
}

} // namespace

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

// The offered addresses are those of the interfaces, loopback left out
// whenever another interface has an address (whatever the host name resolves
// to).
TEST(HostAddress, TheInterfacesAddressesAreOfferedLoopbackOnlyWhenAlone) {
    const std::vector<uint32_t> listed = addressesListedByIp();
    ASSERT_FALSE(listed.empty());
    std::vector<uint32_t> expected;
    for (uint32_t address : listed)
        if (!isLoopback(address))
            expected.push_back(address);
    if (expected.empty())
        expected = listed;
    EXPECT_EQ(localIpv4Addresses(), expected);
}
