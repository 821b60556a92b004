/*
 * Finds the machine's own name and IPv4 addresses, as numbers in host byte order, and picks the
 * address to use, keeping the current one while the machine still has it.
 */
#include "session/host_address.h"

#include <algorithm>
#include <arpa/inet.h>
#include <climits>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <string>
#include <unistd.h>

namespace vokarin {

std::string localHostName() {
    // The last zeroed byte is not offered to gethostname, so the name stays terminated even if it
    // fills the rest.
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

// The host name is not asked: on a stock installation it resolves to a
// loopback address (127.0.1.1), which the recording program cannot reach.
std::vector<uint32_t> localIpv4Addresses() {
    std::vector<uint32_t> reachable, loopback;
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0)
        return reachable;
    for (const ifaddrs* i = interfaces; i; i = i->ifa_next) {
        if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET ||
            (i->ifa_flags & IFF_UP) == 0)
            continue;
        const uint32_t address =
            ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
        // Loopback addresses are kept apart because they are returned only when no other address
        // was found.
        std::vector<uint32_t>& list = (i->ifa_flags & IFF_LOOPBACK) != 0 ? loopback : reachable;
        if (std::find(list.begin(), list.end(), address) == list.end())
            list.push_back(address);
    }
    ::freeifaddrs(interfaces);
    return reachable.empty() ? loopback : reachable;
}

// Without local addresses `current` is kept, so front is not called on an empty list.
uint32_t chooseLocalAddress(uint32_t current, const std::vector<uint32_t>& local) {
    if (local.empty() || std::find(local.begin(), local.end(), current) != local.end())
        return current;
    return local.front();
}

} // namespace vokarin
