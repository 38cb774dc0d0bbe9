#include "report/work_report_input.hpp"

#include <limits>

#include "model/json_reason.hpp"

namespace korrin {
namespace {

struct DecodeError {
  std::string reason;
};

// Reads the fields of one JSON object by key, in the order they are asked for.
class Fields {
 public:
  Fields(const json& value, std::string_view record) : value_(value) {
    if (!value.is_object()) throw DecodeError{invalid_type_reason(value, "struct " + std::string(record))};
  }

  std::string text(std::string_view key) const {
    const json& v = at(key);
    if (!v.is_string()) throw DecodeError{invalid_type_reason(v, "a string")};
    return v.get<std::string>();
  }

  bool boolean(std::string_view key) const {
    const json& v = at(key);
    if (!v.is_boolean()) throw DecodeError{invalid_type_reason(v, "a boolean")};
    return v.get<bool>();
  }

  std::uint64_t unsigned_integer(std::string_view key, std::uint64_t max = std::numeric_limits<std::uint64_t>::max(),
                                 std::string_view kind = "u64") const {
    return unsigned_value(at(key), max, kind);
  }

  // Absent or null: nothing.
  std::optional<std::uint64_t> optional_unsigned(std::string_view key) const {
    const auto it = value_.find(key);
    if (it == value_.end() || it->is_null()) return std::nullopt;
    return unsigned_value(*it, std::numeric_limits<std::uint64_t>::max(), "u64");
  }

  template <class Decode>
  auto list(std::string_view key, Decode decode) const {
    const json& v = at(key);
    if (!v.is_array()) throw DecodeError{invalid_type_reason(v, "a sequence")};
    std::vector<decltype(decode(v))> out;
    out.reserve(v.size());
    for (const auto& element : v) out.push_back(decode(element));
    return out;
  }

 private:
  const json& at(std::string_view key) const {
    const auto it = value_.find(key);
    if (it == value_.end()) throw DecodeError{"missing field `" + std::string(key) + "`"};
    return *it;
  }

  static std::uint64_t unsigned_value(const json& v, std::uint64_t max, std::string_view kind) {
    // Non-negative integers may be held signed or unsigned by the reader.
    if (v.is_number_integer() && (v.is_number_unsigned() || v.get<std::int64_t>() >= 0) &&
        v.get<std::uint64_t>() <= max) {
      return v.get<std::uint64_t>();
    }
    if (v.is_number_integer()) {
      throw DecodeError{"invalid value: integer `" + v.dump() + "`, expected " + std::string(kind)};
    }
    throw DecodeError{invalid_type_reason(v, kind)};
  }

  const json& value_;
};

PingSample ping_sample(const json& v) {
  const Fields f(v, "PingSample");
  PingSample s;
  s.sequence = f.unsigned_integer("sequence");
  s.success = f.boolean("success");
  s.elapsed_ms = f.unsigned_integer("elapsedMs");
  s.message = f.text("message");
  return s;
}

WifiNetwork wifi_network(const json& v) {
  const Fields f(v, "WifiNetwork");
  return WifiNetwork{f.text("ssid"), f.text("bssid"), f.text("signal"), f.text("channel"),
                     f.text("band"), f.text("radioType"), f.text("authentication")};
}

ChannelSummary channel_summary(const json& v) {
  const Fields f(v, "ChannelSummary");
  ChannelSummary c;
  c.channel = f.text("channel");
  c.count = f.unsigned_integer("count");
  c.strongest_signal = f.text("strongestSignal");
  return c;
}

LanNeighbor lan_neighbor(const json& v) {
  const Fields f(v, "LanNeighbor");
  return LanNeighbor{f.text("ipAddress"), f.text("macAddress"), f.text("entryType"), f.text("interface")};
}

PortCheckItem port_item(const json& v) {
  const Fields f(v, "PortCheckItem");
  PortCheckItem item;
  item.port = static_cast<std::uint16_t>(f.unsigned_integer("port", 65535, "u16"));
  item.label = f.text("label");
  item.open = f.boolean("open");
  item.status = f.text("status");
  item.elapsed_ms = f.unsigned_integer("elapsedMs");
  return item;
}

template <class Decode>
auto decoded(const json& v, Decode decode) -> Expected<decltype(decode(v))> {
  try {
    return decode(v);
  } catch (DecodeError& e) {
    return failure(std::move(e.reason));
  }
}

}  // namespace

Expected<PingSeriesResult> decode_stability_result(const json& value) {
  return decoded(value, [](const json& v) {
    const Fields f(v, "StabilityCheckResult");
    PingSeriesResult r;
    r.target = f.text("target");
    r.sent = f.unsigned_integer("sent");
    r.received = f.unsigned_integer("received");
    r.loss_percent = f.unsigned_integer("lossPercent");
    r.average_ms = f.optional_unsigned("averageMs");
    r.samples = f.list("samples", ping_sample);
    return r;
  });
}

Expected<ContinuousPing> decode_continuous_ping(const json& value) {
  return decoded(value, [](const json& v) {
    const Fields f(v, "ContinuousPing");
    ContinuousPing p;
    p.target = f.text("target");
    p.samples = f.list("samples", ping_sample);
    return p;
  });
}

Expected<WifiScanResult> decode_wifi_scan_result(const json& value) {
  return decoded(value, [](const json& v) {
    const Fields f(v, "WifiScanResult");
    WifiScanResult r;
    r.count = f.unsigned_integer("count");
    r.networks = f.list("networks", wifi_network);
    r.channel_summary = f.list("channelSummary", channel_summary);
    r.message = f.text("message");
    return r;
  });
}

Expected<LanNeighborsResult> decode_lan_neighbors_result(const json& value) {
  return decoded(value, [](const json& v) {
    const Fields f(v, "LanNeighborsResult");
    LanNeighborsResult r;
    r.count = f.unsigned_integer("count");
    r.devices = f.list("devices", lan_neighbor);
    r.message = f.text("message");
    return r;
  });
}

Expected<PortCheckResult> decode_port_check_result(const json& value) {
  return decoded(value, [](const json& v) {
    const Fields f(v, "PortCheckResult");
    PortCheckResult r;
    r.target = f.text("target");
    r.checked_count = f.unsigned_integer("checkedCount");
    r.ports = f.list("ports", port_item);
    r.message = f.text("message");
    return r;
  });
}

json to_json(const ContinuousPing& ping) {
  json samples = json::array();
  for (const auto& sample : ping.samples) samples.push_back(to_json(sample));
  json out = json::object();
  out["target"] = ping.target;
  out["samples"] = std::move(samples);
  return out;
}

}  // namespace korrin
