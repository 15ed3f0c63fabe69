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

}  // namespace quorlen
