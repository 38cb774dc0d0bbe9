// Recorded-style answers for every command, to look at the page with data in
// it (KORRIN_FAKE=sample). One SSID carries markup on purpose.
export const HOSTILE_SSID = '<img src=x onerror=alert(1)>';

const ev = (label, value) => ({ label, value });
const item = (id, title, status, summary, evidence = []) => ({
  id,
  title,
  status,
  summary,
  details: `${title}の確認結果です。表示は作業員向けの要約です。`,
  suggestion: '必要に応じて再確認してください。',
  evidence,
  ranAt: '1700000000',
});

const results = [
  item('adapter', 'ネットワークアダプター', 'ok', '有効なアダプターが見つかりました', [ev('アダプター', 'Wi-Fi'), ev('状態', 'Up')]),
  item('ip-config', 'IPv4アドレス', 'ok', 'IPv4アドレスが割り当てられています', [ev('IPv4', '192.168.1.23')]),
  item('gateway', 'デフォルトゲートウェイ', 'ok', 'デフォルトゲートウェイが設定されています', [ev('ゲートウェイ', '192.168.1.1')]),
  item('dns', 'DNSサーバー', 'warning', 'DNSサーバーが1台だけ設定されています', [ev('DNS', '192.168.1.1')]),
  item('wifi', 'Wi-Fi接続', 'warning', '電波がやや弱い状態です', [ev('SSID', 'office-ap'), ev('RSSI', '52%'), ev('確認方法', 'netsh wlan show interfaces')]),
  item('gateway-ping', 'ルーター応答', 'ok', 'ルーターから応答がありました', [ev('応答時間', '3 ms')]),
  item('dns-resolve', '名前解決', 'unknown', '名前解決を確認できませんでした', [ev('詳細', 'Resolve-DnsName が見つかりません')]),
  item('internet-reachability', 'インターネット到達性', 'error', '外部への接続に失敗しました', [ev('接続先', '1.1.1.1:53'), ev('詳細', 'Network is unreachable (os error 101)')]),
];

const net = (ssid, bssid, signal, channel, band, radioType, authentication) => ({ ssid, bssid, signal, channel, band, radioType, authentication });
const networks = [
  net('office-ap', 'aa:bb:cc:00:11:22', '88%', '36', '5 GHz', '802.11ax', 'WPA2-Personal'),
  net(HOSTILE_SSID, 'aa:bb:cc:00:11:33', '71%', '6', '2.4 GHz', '802.11n', 'WPA2-Personal'),
  net('倉庫_ゲスト用ネットワーク_とても長い名前の例', 'aa:bb:cc:00:11:44', '54%', '1', '2.4 GHz', '802.11n', 'Open'),
  net('', 'aa:bb:cc:00:11:55', '30%', '11', '2.4 GHz', '802.11g', 'WPA3-Personal'),
];

let pingCount = 0;

export function sampleAnswer(command, args) {
  switch (command) {
    case 'health_check':
      return { ok: true, value: { status: 'ok', app: 'Korrin', platform: 'linux', message: 'ready' } };
    case 'run_basic_diagnosis':
      return { ok: true, value: results };
    case 'scan_nearby_wifi':
      return {
        ok: true,
        value: {
          count: networks.length,
          networks,
          channelSummary: [
            { channel: '6', count: 1, strongestSignal: '71%' },
            { channel: '36', count: 1, strongestSignal: '88%' },
            { channel: '1', count: 1, strongestSignal: '54%' },
            { channel: '11', count: 1, strongestSignal: '30%' },
          ],
          message: '周辺Wi-Fiを取得しました。',
        },
      };
    case 'run_gateway_stability_check':
      return {
        ok: true,
        value: {
          target: '192.168.1.1',
          sent: 5,
          received: 4,
          lossPercent: 20,
          averageMs: 41,
          samples: [1, 2, 3, 4, 5].map((n) => ({
            sequence: n,
            success: n !== 3,
            elapsedMs: n === 3 ? 2014 : 38 + n,
            message: n === 3 ? '応答なし' : '応答あり',
            replyMs: n === 3 ? null : 38 + n,
          })),
        },
      };
    case 'ping_once': {
      const ok = ++pingCount % 4 !== 0;
      return {
        ok: true,
        value: {
          target: args?.target ?? '192.168.1.1',
          sample: {
            sequence: args?.sequence ?? 0,
            success: ok,
            elapsedMs: ok ? 10 + (pingCount % 3) : 1005,
            message: ok ? '応答あり' : '応答なし',
            replyMs: ok ? 10 + (pingCount % 3) : null,
          },
        },
      };
    }
    case 'read_lan_neighbors':
      return {
        ok: true,
        value: {
          count: 3,
          devices: [
            { ipAddress: '192.168.1.1', macAddress: '00-1a-2b-3c-4d-5e', entryType: 'dynamic', interface: '192.168.1.23' },
            { ipAddress: '192.168.1.40', macAddress: '00-1a-2b-3c-4d-6f', entryType: 'dynamic', interface: '192.168.1.23' },
            { ipAddress: '192.168.1.255', macAddress: 'ff-ff-ff-ff-ff-ff', entryType: 'static', interface: '192.168.1.23' },
          ],
          message: 'LAN 内で既に確認済みの端末情報を読み取りました。',
        },
      };
    case 'check_common_ports': {
      const table = [[22, 'SSH'], [53, 'DNS'], [80, 'Web'], [443, 'Web secure'], [445, 'Windows file sharing'], [3389, 'Remote desktop']];
      const ports = table.map(([port, label]) => {
        const open = port === 80 || port === 443;
        return { port, label, open, status: open ? '開いている可能性があります' : '閉じている、または応答がありません', elapsedMs: open ? 2 : 300 };
      });
      return {
        ok: true,
        value: { target: String(args?.target ?? '').trim(), checkedCount: 6, ports, message: '代表ポートだけを確認しました。結果は「開いている可能性がある」と見てください。' },
      };
    }
    case 'lookup_vendors': {
      // Long names, so the lists show the ellipsis.
      const vendors = (args?.addresses ?? []).map((a) =>
        /^ff/i.test(a) ? null : `Sample Vendor ${a.slice(0, 8).toUpperCase()} Manufacturing Co., Ltd.`,
      );
      return { ok: true, value: { vendors } };
    }
    case 'build_report':
      return { ok: true, value: `ネットワーク診断レポート\r\nmasked: ${args?.masked}\r\n` };
    case 'save_report':
      return { ok: true, value: { path: `/tmp/korrin-reports/korrin-report-1700000000${args?.masked ? '-masked' : ''}.txt` } };
    case 'build_work_report':
      return { ok: true, value: `現場作業レポート\r\nmasked: ${args?.masked}\r\n` };
    case 'save_work_report':
      return { ok: true, value: { path: `/tmp/korrin-reports/korrin-work-report-20261216-215738${args?.masked ? '-masked' : ''}.txt` } };
    default:
      return { ok: false, error: `Command ${command} not found` };
  }
}
