#pragma once
// The readings from the system tools' outputs: the POSIX path, and on
// Windows the fallback and the path KORRIN_READERS=tools asks for.
#include <string>
#include <string_view>

#include "readers/network_readers.hpp"
#include "system/process.hpp"

namespace korrin {

// The script given to run_powershell_script for a name lookup: the first A
// record of `name`, which must pass is_dns_name.
std::string name_lookup_script(std::string_view name);

// Letters, digits, '-' and '.', 1 to 253 bytes: what a DNS name is made of,
// and nothing a script would read as code.
bool is_dns_name(std::string_view name);

class ToolReaders final : public NetworkReaders {
 public:
  explicit ToolReaders(ProcessRunner& runner) : runner_(runner) {}
  AdapterRead ip_configuration() override;
  WifiLinkRead wifi_link() override;
  // Every route at once; the tools have no fresh scan, so `fresh` changes nothing.
  SurveyRead access_points(bool fresh) override;
  Expected<std::vector<LanNeighbor>> neighbors() override;
  PingSample ping(const std::string& target, std::uint64_t sequence, std::uint32_t timeout_ms) override;
  // Resolved: the trimmed output; refused: a non-zero exit with its trimmed
  // standard error; not run: the script did not start.
  NameLookup lookup_name(std::string_view name) override;

 private:
  ProcessRunner& runner_;
};

}  // namespace korrin
