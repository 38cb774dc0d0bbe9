#include "readers/ip_helper.hpp"

#include "readers/arp.hpp"
#include "system/ipv4.hpp"
#include "system/text.hpp"
#include "system/wide.hpp"

namespace korrin {

std::string_view net_adapter_status_word(OperStatus status) {
  switch (status) {
    case OperStatus::up:
      return "Up";
    case OperStatus::down:
    case OperStatus::dormant:
    case OperStatus::lower_layer_down:
      return "Disconnected";
    case OperStatus::not_present:
      return "Not Present";
    case OperStatus::testing:
    case OperStatus::unknown:
      break;
  }
  return {};
}

std::string adapter_name_text(const wchar_t* name) { return tool_field(narrow(name != nullptr ? name : L"")); }

bool listed_by_default(std::uint32_t interface_type, OperStatus status) {
  return status == OperStatus::up && interface_type != kSoftwareLoopbackType && interface_type != kTunnelType;
}

std::string neighbor_mac_text(const std::vector<std::uint8_t>& physical) {
  if (physical.size() != 6) return {};
  constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t byte : physical) {
    if (!text.empty()) text += '-';
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xf];
  }
  return text;
}

std::vector<LanNeighbor> neighbors_from_system(const std::vector<SystemNeighbor>& entries) {
  std::vector<const SystemNeighbor*> kept;
  std::vector<std::string> addresses, macs;
  for (const SystemNeighbor& entry : entries) {
    if (entry.unreachable || entry.state == NeighborState::unreachable || entry.state == NeighborState::incomplete) {
      continue;
    }
    const std::uint32_t a = entry.address;
    kept.push_back(&entry);
    addresses.push_back(ipv4_text({static_cast<std::uint8_t>(a >> 24), static_cast<std::uint8_t>(a >> 16),
                                   static_cast<std::uint8_t>(a >> 8), static_cast<std::uint8_t>(a)}));
    macs.push_back(neighbor_mac_text(entry.physical));
  }
  std::vector<NeighborRow> rows;
  rows.reserve(kept.size());
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const std::string_view type = kept[i]->state == NeighborState::permanent ? "静的" : "動的";
    rows.push_back({addresses[i], macs[i], type, kept[i]->interface_address});
  }
  return ordered_neighbors(rows);
}

}  // namespace korrin
