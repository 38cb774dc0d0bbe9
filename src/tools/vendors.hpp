#pragma once
// Organization names of MAC address prefixes (MA-L 24, MA-M 28, MA-S 36
// bits) from the IEEE registry, built into the program as one compressed
// table (cmake/vendor_table.py writes it) and indexed on first use.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/lan_records.hpp"
#include "system/mac_address.hpp"

namespace korrin {

// One zlib stream and the size it inflates to.
struct PackedVendorTable {
  const unsigned char* data;
  std::size_t size;
  std::size_t raw_size;
};

// The registry table generated at build time.
PackedVendorTable embedded_vendor_table();

// The registry, inflated and indexed: prefixes sorted with their lengths,
// each name stored once.
class VendorTable {
 public:
  // Throws std::runtime_error when the stream is damaged.
  explicit VendorTable(PackedVendorTable packed);

  // The name of the longest registered prefix of a 48-bit address.
  std::optional<std::string_view> find(std::uint64_t address) const;

  std::size_t prefix_count() const { return keys_.size(); }
  std::size_t name_count() const { return name_count_; }

 private:
  std::string names_;                 // every name once, each ended by a NUL
  std::vector<std::uint64_t> keys_;   // prefix in the top of 36 bits << 8 | its length
  std::vector<std::uint32_t> names_at_;  // per key, offset of its name in names_
  std::size_t name_count_ = 0;
};

// What a locally administered address answers instead of a vendor.
inline constexpr std::string_view kLocallyAdministered = "ローカル管理アドレス";

// At most this many addresses per lookup_vendors call.
inline constexpr std::size_t kMaxVendorAddresses = 256;

// The vendor of one address: nothing for a malformed, multicast or broadcast
// address or an unregistered prefix; kLocallyAdministered for a locally
// administered one.
std::optional<std::string> vendor_of(const VendorTable& table, std::string_view address);

// The embedded table, inflated by the first caller (thread-safe).
const VendorTable& embedded_vendors();

// The vendor of each address, in their order.
VendorLookup lookup_vendors(const VendorTable& table, const std::vector<std::string>& addresses);

}  // namespace korrin
