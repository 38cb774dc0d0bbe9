// What the page calls its tabs and report sections, and which diagnosis items
// each tool view shows beside its own results.
import type { WorkReportArgs } from './selectors';
import type { ViewKey } from './state';

export const TABS: ReadonlyArray<{ key: ViewKey; label: string }> = [
  { key: 'diagnosis', label: '基本診断' },
  { key: 'wifi', label: 'Wi-Fi' },
  { key: 'router', label: 'ルーター' },
  { key: 'lan', label: 'LAN' },
  { key: 'command', label: '継続 ping' },
  { key: 'report', label: 'レポート' },
];

export const WORK_REPORT_SECTIONS: ReadonlyArray<{ key: Exclude<keyof WorkReportArgs, 'masked' | 'diagnosisBefore'>; label: string }> = [
  { key: 'diagnosis', label: '基本診断' },
  { key: 'stability', label: 'ルーター安定性' },
  { key: 'ping', label: '継続 ping' },
  { key: 'wifi', label: '周辺 Wi-Fi' },
  { key: 'lan', label: 'LAN 端末' },
  { key: 'ports', label: 'ポート確認' },
];

// The diagnosis' items in the native order, for the rows of a run in progress.
// The diagnosis' checks in the order of its answer, with the titles the
// native side gives their items: a run in progress names what it is waiting for.
export const DIAGNOSIS_CHECKS = [
  { id: 'adapter', title: 'ネットワーク接続' },
  { id: 'ip-config', title: 'IP アドレス' },
  { id: 'gateway', title: 'ルーター' },
  { id: 'dns', title: 'DNS' },
  { id: 'wifi', title: 'Wi-Fi 状態' },
  { id: 'gateway-ping', title: 'ルーター疎通' },
  { id: 'dns-resolve', title: 'DNS 名前解決' },
  { id: 'internet-reachability', title: 'インターネット到達性' },
];
export const DIAGNOSIS_IDS = DIAGNOSIS_CHECKS.map((c) => c.id);

export const WIFI_IDS = ['wifi'];
export const ROUTER_IDS = ['gateway', 'gateway-ping'];
export const LAN_IDS = ['adapter', 'ip-config'];
