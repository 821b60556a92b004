/*
 * Finds the addresses this computer's own name resolves to and settles which one to keep. A failed
 * name or resolver call gives an empty result, not an error, and an empty list makes
 * chooseLocalAddress keep the current address.
 */
#include "app/host_address.h"

#include <algorithm>
#include <arpa/inet.h>
#include <climits>
#include <netdb.h>
#include <netinet/in.h>
#include <string>
#include <unistd.h>

namespace vokarin {

std::string localHostName() {
    // gethostname may fill all but the last byte, which stays zero and ends the name.
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

std::vector<uint32_t> localIpv4Addresses(uint16_t port) {
    std::vector<uint32_t> addresses;
    const std::string host = localHostName();
    if (host.empty())
        return addresses;
    addrinfo hints{};
    // The lookup also admits IPv6 results; the loop below skips them.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* results = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &results) != 0)
        return addresses;
    for (addrinfo* r = results; r; r = r->ai_next)
        if (r->ai_family == AF_INET)
            addresses.push_back(
                ntohl(reinterpret_cast<const sockaddr_in*>(r->ai_addr)->sin_addr.s_addr));
    ::freeaddrinfo(results);
    return addresses;
}

uint32_t chooseLocalAddress(uint32_t current, const std::vector<uint32_t>& local) {
    if (local.empty() || std::find(local.begin(), local.end(), current) != local.end())
        return current;
    return local.front();
}

} // namespace vokarin
