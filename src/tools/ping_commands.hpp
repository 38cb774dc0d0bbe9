#pragma once
// Router stability, the limited ping check and the one-shot ping behind the
// continuous ping. The default gateway is read afresh on every call.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/expected.hpp"
#include "model/ping_records.hpp"
#include "readers/network_readers.hpp"

namespace korrin {

// `count` pings of `timeout_ms` to `target`, back to back, numbered from 1.
// Never fails as a whole: each attempt's fault is its sample's message.
std::vector<PingSample> run_ping_series(NetworkReaders& readers, const std::string& target, std::uint64_t count,
                                        std::uint32_t timeout_ms);

// Five pings of 2000 ms to the default gateway; without one, the placeholder.
StabilityCheckResult run_gateway_stability_check(NetworkReaders& readers);

// Ten pings of 1000 ms to the default gateway; without one, the placeholder.
PingCheckResult run_limited_ping_check(NetworkReaders& readers);

// One ping of 1000 ms to the trimmed target, or to the default gateway when
// the target is absent or blank; the sample carries the caller's sequence.
// Fails without a target and without a gateway, and refuses a target that
// would reach ping as an option.
Expected<PingOnceResult> ping_once(NetworkReaders& readers, const std::optional<std::string>& target,
                                   std::uint64_t sequence);

}  // namespace korrin
