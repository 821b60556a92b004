// This computer's name and IPv4 addresses, offered by the synchronisation
// settings as the address to listen on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vokarin {

// The host name; empty when the system does not give one.
std::string localHostName();

// The IPv4 addresses of this computer's interfaces that are up (host byte
// order, in the order the system lists them, each once). Loopback addresses
// only when no other interface has one, so that the recording program is
// offered an address it can reach; empty when there is none at all.
std::vector<uint32_t> localIpv4Addresses();

// The address to keep: `current` when it is one of `local`, else the first
// of `local`, else `current` unchanged.
uint32_t chooseLocalAddress(uint32_t current, const std::vector<uint32_t>& local);

} // namespace vokarin
