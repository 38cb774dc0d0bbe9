#include "tools/port_check.hpp"

#include "system/clock.hpp"
#include "system/text.hpp"

namespace korrin {

bool is_local_ipv4_target(const Ipv4Address& a) {
  switch (a[0]) {
    case 10:
    case 127:
      return true;
    case 172:
      return a[1] >= 16 && a[1] <= 31;
    case 192:
      return a[1] == 168;
    case 169:
      return a[1] == 254;
    default:
      return false;
  }
}

PortCheckItem probe_port(TcpConnector& connector, const Ipv4Address& address, const CommonPort& row) {
  const auto start = MonotonicClock::now();
  // The connector closes the socket as soon as the handshake completes; the
  // failure reason is not shown to the worker.
  const bool open = connector.connect(Ipv4Endpoint{address, row.port}, kPortProbeTimeout).ok();
  PortCheckItem item;
  item.port = row.port;
  item.label = std::string(row.label);
  item.open = open;
  item.status = open ? "開いている可能性があります" : "閉じている、または応答がありません";
  item.elapsed_ms = elapsed_ms(start);
  return item;
}

Expected<PortCheckResult> check_common_ports(TcpConnector& connector, std::string_view target, bool confirmed) {
  if (!confirmed) return failure("注意事項を確認してから実行してください。");
  const auto address = parse_ipv4(trim(target));
  if (!address) return failure("対象は IPv4 アドレスで入力してください。例: 192.168.1.1");
  if (!is_local_ipv4_target(*address)) {
    return failure("ポート確認はローカルネットワーク向けの IPv4 アドレスだけに制限しています。");
  }
  PortCheckResult result;
  result.target = ipv4_text(*address);
  for (const auto& row : kCommonPorts) result.ports.push_back(probe_port(connector, *address, row));
  result.checked_count = result.ports.size();
  result.message = "代表ポートだけを確認しました。結果は「開いている可能性がある」と見てください。";
  return result;
}

}  // namespace korrin
