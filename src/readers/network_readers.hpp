#pragma once
// The readings the checks and commands take, behind one interface: on
// Windows the system's network APIs, elsewhere (and on Windows with
// KORRIN_READERS=tools) the system tools' outputs.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/expected.hpp"
#include "model/lan_records.hpp"
#include "model/ping_records.hpp"
#include "model/wifi_records.hpp"
#include "readers/ip_configuration.hpp"
#include "readers/netsh_interfaces.hpp"
#include "system/process.hpp"

namespace korrin {

// One name lookup: the first IPv4 address found, the resolver's refusal, or
// why the lookup could not be made at all; `text` holds the address, the
// refusal's text (possibly empty) or the reason.
struct NameLookup {
  enum class Outcome { resolved, refused, not_run };
  Outcome outcome = Outcome::not_run;
  std::string text;
  bool operator==(const NameLookup&) const = default;
};

// The access points of one survey: one list per source that answered (the
// tools have up to three routes, the API one), and whether a source was
// refused for want of location access.
struct SurveyRead {
  std::vector<std::vector<WifiNetwork>> lists;
  bool location_denied = false;
  bool operator==(const SurveyRead&) const = default;
};

class NetworkReaders {
 public:
  virtual ~NetworkReaders() = default;
  // The adapter in use, chosen by adapter_score.
  virtual AdapterRead ip_configuration() = 0;
  virtual WifiLinkRead wifi_link() = 0;
  // `fresh`: ask the system for a new scan first where it can (the first
  // survey of a visit, 今すぐ更新); a poll reads what the system has.
  virtual SurveyRead access_points(bool fresh) = 0;
  virtual Expected<std::vector<LanNeighbor>> neighbors() = 0;
  // One echo request; never fails, the failure is the sample's message.
  virtual PingSample ping(const std::string& target, std::uint64_t sequence, std::uint32_t timeout_ms) = 0;
  virtual NameLookup lookup_name(std::string_view name) = 0;
};

}  // namespace korrin
