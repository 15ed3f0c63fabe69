#pragma once

#include <string>
#include <vector>

namespace quorlen {

struct NetworkAddress {
  std::string text;
  bool isIpv6;
};

// The unicast addresses of every network interface, an interface at a time.
std::vector<NetworkAddress> NetworkAddresses();

// The maker's name for this machine, or else its system and processor.
std::string DeviceModel();
// Lasts as long as the system's installation. It is confidential: send only a keyed digest of it.
std::string MachineId();
// The bytes that the process has allocated and not freed.
size_t UsedHeapBytes();

}  // namespace quorlen
