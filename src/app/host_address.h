// This computer's name and IPv4 addresses, offered by the synchronisation
// settings as the address to listen on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vokarin {

// The host name; empty when the system does not give one.
std::string localHostName();

// The IPv4 addresses the host name resolves to for TCP on `port` (host byte
// order, in the order the resolver gives them); empty when it does not
// resolve.
std::vector<uint32_t> localIpv4Addresses(uint16_t port);

// The address to keep: `current` when it is one of `local`, else the first
// of `local`, else `current` unchanged.
uint32_t chooseLocalAddress(uint32_t current, const std::vector<uint32_t>& local);

} // namespace vokarin
