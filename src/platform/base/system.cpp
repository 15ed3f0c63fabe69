/*
 * Asks the system for the machine's addresses, model and id, and the allocator for the heap in
 * use. The model and the id come from files that may be absent, so each falls back on what `uname`
 * gives.
 */
#include "platform/base/system.h"

#include <ifaddrs.h>
#include <malloc.h>
#include <net/if.h>
#include <netdb.h>
#include <sys/utsname.h>

#include <fstream>
#include <map>

namespace quorlen {
namespace {

std::string FirstLineOr(const char* path, std::string fallback) {
  std::string line;
  // A file that cannot be opened leaves `line` empty, just as an empty first line does.
  std::getline(std::ifstream(path), line);
  return line.empty() ? fallback : line;
}

utsname SystemNames() {
  utsname names{};
  uname(&names);
  return names;
}

}  // namespace

std::vector<NetworkAddress> NetworkAddresses() {
  ifaddrs* first = nullptr;
  if (getifaddrs(&first) != 0) return {};
  // The system's list may part the addresses of one interface; sorting by index joins them, and
  // equal keys keep their order.
  std::multimap<unsigned, NetworkAddress> byInterface;
  for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
    // An interface without an address has a null `ifa_addr`.
    const int family = entry->ifa_addr ? entry->ifa_addr->sa_family : AF_UNSPEC;
    if (family != AF_INET && family != AF_INET6) continue;
    char text[NI_MAXHOST];
    const socklen_t size = family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
    // Numeric form only, so no name lookup can delay this.
    if (getnameinfo(entry->ifa_addr, size, text, sizeof text, nullptr, 0, NI_NUMERICHOST) != 0) continue;
    byInterface.emplace(if_nametoindex(entry->ifa_name), NetworkAddress{text, family == AF_INET6});
  }
  freeifaddrs(first);
  std::vector<NetworkAddress> addresses;
  for (auto& entry : byInterface) addresses.push_back(std::move(entry.second));
  return addresses;
}

std::string DeviceModel() {
  const utsname names = SystemNames();
  return FirstLineOr("/sys/class/dmi/id/product_name", std::string(names.sysname) + ' ' + names.machine);
}

std::string MachineId() { return FirstLineOr("/etc/machine-id", SystemNames().nodename); }

size_t UsedHeapBytes() {
  const struct mallinfo2 heap = mallinfo2();
  // Large blocks are mapped on their own, and only `hblkhd` counts them.
  return heap.uordblks + heap.hblkhd;
}

}  // namespace quorlen
