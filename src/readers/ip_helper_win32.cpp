// The IP helper's adapter list and neighbour table.
// The records first: the system's headers define `interface` as a keyword
// macro, which a record field of that name must not meet.
#include "readers/ip_helper.hpp"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
#include <netioapi.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

#include "system/ipv4.hpp"
#include "system/os_error.hpp"

namespace korrin {

namespace {

struct FreeBuffer {
  void operator()(IP_ADAPTER_ADDRESSES* list) const { std::free(list); }
};
using AdapterList = std::unique_ptr<IP_ADAPTER_ADDRESSES, FreeBuffer>;

// The adapter list, grown while the system asks for more room (an adapter
// may come between two calls); ERROR_NO_DATA is an empty list.
Expected<AdapterList> adapter_list(ULONG family, ULONG flags) {
  ULONG size = 16 * 1024;
  for (int attempt = 0; attempt < 4; ++attempt) {
    AdapterList list(static_cast<IP_ADAPTER_ADDRESSES*>(std::malloc(size)));
    if (!list) return failure(os_error_text(ERROR_NOT_ENOUGH_MEMORY));
    const ULONG status = GetAdaptersAddresses(family, flags, nullptr, list.get(), &size);
    if (status == ERROR_SUCCESS) return list;
    if (status == ERROR_NO_DATA) return AdapterList();
    if (status != ERROR_BUFFER_OVERFLOW) return failure(os_error_text(static_cast<int>(status)));
  }
  return failure(os_error_text(ERROR_BUFFER_OVERFLOW));
}

std::string ipv4_of(const SOCKADDR* address) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&reinterpret_cast<const sockaddr_in*>(address)->sin_addr);
  return ipv4_text({bytes[0], bytes[1], bytes[2], bytes[3]});
}

// An IPv6 address without its zone, as the cmdlet's server list shows it.
std::string ipv6_of(const SOCKADDR* address) {
  char text[INET6_ADDRSTRLEN] = {};
  auto* in6 = const_cast<in6_addr*>(&reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr);
  if (inet_ntop(AF_INET6, in6, text, sizeof text) == nullptr) return {};
  return text;
}

template <typename Entry>
const Entry* first_ipv4(const Entry* entry) {
  for (; entry != nullptr; entry = entry->Next) {
    if (entry->Address.lpSockaddr != nullptr && entry->Address.lpSockaddr->sa_family == AF_INET) return entry;
  }
  return nullptr;
}

AdapterConfig adapter_config(const IP_ADAPTER_ADDRESSES& adapter) {
  AdapterConfig config;
  config.interface_alias = adapter_name_text(adapter.FriendlyName);
  config.interface_description = adapter_name_text(adapter.Description);
  config.net_adapter_status = std::string(net_adapter_status_word(static_cast<OperStatus>(adapter.OperStatus)));
  if (const auto* unicast = first_ipv4(adapter.FirstUnicastAddress)) {
    config.ipv4_address = ipv4_of(unicast->Address.lpSockaddr);
    config.ipv4_prefix_length = std::to_string(unicast->OnLinkPrefixLength);
  }
  if (const auto* gateway = first_ipv4(adapter.FirstGatewayAddress)) {
    config.ipv4_default_gateway = ipv4_of(gateway->Address.lpSockaddr);
  }
  // The cmdlet gives the IPv4 family's servers, then the IPv6 family's.
  for (const int family : {AF_INET, AF_INET6}) {
    for (const auto* server = adapter.FirstDnsServerAddress; server != nullptr; server = server->Next) {
      const SOCKADDR* address = server->Address.lpSockaddr;
      if (address == nullptr || address->sa_family != family) continue;
      std::string text = family == AF_INET ? ipv4_of(address) : ipv6_of(address);
      if (!text.empty()) config.dns_servers.push_back(std::move(text));
    }
  }
  return config;
}

}  // namespace

AdapterRead read_ip_configuration_api() {
  const auto list = adapter_list(AF_UNSPEC, GAA_FLAG_INCLUDE_GATEWAYS | GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST);
  if (!list) return failure(list.error());
  std::vector<AdapterConfig> candidates;
  for (const IP_ADAPTER_ADDRESSES* adapter = list->get(); adapter != nullptr; adapter = adapter->Next) {
    if (listed_by_default(adapter->IfType, static_cast<OperStatus>(adapter->OperStatus))) {
      candidates.push_back(adapter_config(*adapter));
    }
  }
  return choose_adapter(candidates);
}

Expected<std::vector<LanNeighbor>> read_neighbor_table_api() {
  // arp names each interface by its first IPv4 address.
  const auto list = adapter_list(AF_INET, GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER);
  if (!list) return failure(list.error());
  std::map<NET_IFINDEX, std::string> interface_addresses;
  for (const IP_ADAPTER_ADDRESSES* adapter = list->get(); adapter != nullptr; adapter = adapter->Next) {
    if (const auto* unicast = first_ipv4(adapter->FirstUnicastAddress)) {
      interface_addresses.emplace(adapter->IfIndex, ipv4_of(unicast->Address.lpSockaddr));
    }
  }

  MIB_IPNET_TABLE2* table = nullptr;
  const DWORD status = GetIpNetTable2(AF_INET, &table);
  if (status != NO_ERROR) return failure(os_error_text(static_cast<int>(status)));
  std::unique_ptr<MIB_IPNET_TABLE2, decltype(&FreeMibTable)> owned(table, &FreeMibTable);

  std::vector<SystemNeighbor> entries;
  entries.reserve(table->NumEntries);
  for (ULONG i = 0; i < table->NumEntries; ++i) {
    const MIB_IPNET_ROW2& row = table->Table[i];
    if (row.Address.si_family != AF_INET) continue;
    SystemNeighbor entry;
    entry.address = ntohl(row.Address.Ipv4.sin_addr.s_addr);
    const ULONG length = std::min<ULONG>(row.PhysicalAddressLength, IF_MAX_PHYS_ADDRESS_LENGTH);
    entry.physical.assign(row.PhysicalAddress, row.PhysicalAddress + length);
    entry.state = static_cast<NeighborState>(row.State);
    // Wine reports an incomplete or failed entry as stale, with this flag set.
    entry.unreachable = row.IsUnreachable != FALSE;
    if (const auto found = interface_addresses.find(row.InterfaceIndex); found != interface_addresses.end()) {
      entry.interface_address = found->second;
    }
    entries.push_back(std::move(entry));
  }
  return neighbors_from_system(entries);
}

}  // namespace korrin
