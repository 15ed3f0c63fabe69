#include "platform/base/system.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>

#include <map>

namespace quorlen {

std::vector<NetworkAddress> NetworkAddresses() {
  ifaddrs* first = nullptr;
  if (getifaddrs(&first) != 0) return {};
  std::multimap<unsigned, NetworkAddress> byInterface;
  for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
    const int family = entry->ifa_addr ? entry->ifa_addr->sa_family : AF_UNSPEC;
    if (family != AF_INET && family != AF_INET6) continue;
    char text[NI_MAXHOST];
    const socklen_t size = family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
    if (getnameinfo(entry->ifa_addr, size, text, sizeof text, nullptr, 0, NI_NUMERICHOST) != 0) continue;
    byInterface.emplace(if_nametoindex(entry->ifa_name), NetworkAddress{text, family == AF_INET6});
  }
  freeifaddrs(first);
  std::vector<NetworkAddress> addresses;
  for (auto& entry : byInterface) addresses.push_back(std::move(entry.second));
  return addresses;
}

}  // namespace quorlen
