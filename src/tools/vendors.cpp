#include "tools/vendors.hpp"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace korrin {
namespace {

constexpr std::string_view kMagic = "KVT1";

[[noreturn]] void damaged() { throw std::runtime_error("the embedded vendor table is damaged"); }

// Reads the stream written by cmake/vendor_table.py, checking every bound:
// a damaged table must fail loudly, never index past its end.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  std::uint64_t varint() {
    std::uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const auto byte = static_cast<unsigned char>(take(1)[0]);
      value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
      if ((byte & 0x80) == 0) return value;
    }
    damaged();
  }

  std::string_view take(std::size_t n) {
    if (bytes_.size() - at_ < n) damaged();
    const auto part = bytes_.substr(at_, n);
    at_ += n;
    return part;
  }

  std::size_t at() const { return at_; }
  bool done() const { return at_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

}  // namespace

VendorTable::VendorTable(PackedVendorTable packed) {
  std::string raw(packed.raw_size, '\0');
  uLongf length = static_cast<uLongf>(raw.size());
  if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &length, packed.data, static_cast<uLong>(packed.size)) != Z_OK ||
      length != packed.raw_size) {
    damaged();
  }

  Reader in(raw);
  if (in.take(kMagic.size()) != kMagic) damaged();
  name_count_ = in.varint();
  const std::uint64_t entries = in.varint();
  if (name_count_ > raw.size() || entries > raw.size()) damaged();

  // The names, each ended by a NUL, are kept as they are; only their
  // offsets are indexed.
  std::vector<std::uint32_t> name_offsets;
  name_offsets.reserve(name_count_);
  const std::size_t names_start = in.at();
  for (std::size_t i = 0; i < name_count_; ++i) {
    name_offsets.push_back(static_cast<std::uint32_t>(in.at() - names_start));
    while (in.take(1)[0] != '\0') {
    }
  }
  names_ = raw.substr(names_start, in.at() - names_start);

  keys_.reserve(entries);
  std::uint64_t key = 0;
  for (std::uint64_t i = 0; i < entries; ++i) {
    key += in.varint();
    if (key >= (std::uint64_t{1} << 36)) damaged();
    keys_.push_back(key << 8);
  }
  for (auto& k : keys_) {
    const auto bits = static_cast<unsigned char>(in.take(1)[0]);
    if (bits != 24 && bits != 28 && bits != 36) damaged();
    if ((k >> 8) & ((std::uint64_t{1} << (36 - bits)) - 1)) damaged();
    k |= bits;
  }
  if (!std::is_sorted(keys_.begin(), keys_.end())) damaged();

  names_at_.reserve(entries);
  std::size_t next_new = 0;
  for (std::uint64_t i = 0; i < entries; ++i) {
    const std::uint64_t ref = in.varint();
    const std::uint64_t name = ref == 0 ? next_new++ : ref - 1;
    if (name >= name_offsets.size()) damaged();
    names_at_.push_back(name_offsets[name]);
  }
  if (!in.done()) damaged();
}

std::optional<std::string_view> VendorTable::find(std::uint64_t address) const {
  const std::uint64_t top36 = (address >> 12) & ((std::uint64_t{1} << 36) - 1);
  // MA-S inside MA-M inside MA-L: the longest registered prefix wins.
  for (const unsigned bits : {36u, 28u, 24u}) {
    const std::uint64_t prefix = top36 & ~((std::uint64_t{1} << (36 - bits)) - 1);
    const std::uint64_t wanted = prefix << 8 | bits;
    const auto it = std::lower_bound(keys_.begin(), keys_.end(), wanted);
    if (it != keys_.end() && *it == wanted) {
      return std::string_view(names_.data() + names_at_[static_cast<std::size_t>(it - keys_.begin())]);
    }
  }
  return std::nullopt;
}

std::optional<std::string> vendor_of(const VendorTable& table, std::string_view address) {
  const auto value = parse_mac_address(address);
  if (!value) return std::nullopt;
  const auto first_octet = static_cast<unsigned>(*value >> 40);
  // Broadcast is a multicast address too: neither names a device's maker.
  if (first_octet & 0x01) return std::nullopt;
  if (first_octet & 0x02) return std::string(kLocallyAdministered);
  const auto name = table.find(*value);
  if (!name) return std::nullopt;
  return std::string(*name);
}

const VendorTable& embedded_vendors() {
  static const VendorTable table(embedded_vendor_table());
  return table;
}

VendorLookup lookup_vendors(const VendorTable& table, const std::vector<std::string>& addresses) {
  VendorLookup lookup;
  lookup.vendors.reserve(addresses.size());
  for (const auto& address : addresses) lookup.vendors.push_back(vendor_of(table, address));
  return lookup;
}

}  // namespace korrin
