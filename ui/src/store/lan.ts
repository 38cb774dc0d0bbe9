// What the LAN view makes of the neighbour table: the entries grouped by
// the PC's interface, broadcast and multicast set apart from the devices,
// the router marked, and the words of the port check.
import type { DiagnosticResult, LanNeighbor } from '../types';
import type { AppState } from './state';

export type GroupKind = 'ブロードキャスト' | 'マルチキャスト';

export interface LanGroup {
  // The PC's own address on the interface, as the table names it.
  interface: string;
  devices: LanNeighbor[];
  // Entries that are no device: broadcast and multicast addresses.
  others: Array<LanNeighbor & { kind: GroupKind }>;
}

function ipv4(text: string): number | null {
  const m = /^(\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3})$/.exec(text.trim());
  if (!m) return null;
  const parts = m.slice(1).map(Number);
  if (parts.some((p) => p > 255)) return null;
  return ((parts[0] << 24) | (parts[1] << 16) | (parts[2] << 8) | parts[3]) >>> 0;
}

const dotted = (n: number) => [n >>> 24, (n >>> 16) & 255, (n >>> 8) & 255, n & 255].join('.');

const evidence = (results: readonly DiagnosticResult[], id: string, label: string) =>
  results.find((r) => r.id === id)?.evidence.find((e) => e.label === label)?.value.trim() ?? '';

// The diagnosis' own address and prefix, when it read both.
export function diagnosedSubnet(results: readonly DiagnosticResult[]): { address: string; prefix: number } | null {
  const address = evidence(results, 'ip-config', 'IPv4');
  const prefix = evidence(results, 'ip-config', 'プレフィックス');
  if (ipv4(address) === null || !/^\d{1,2}$/.test(prefix) || Number(prefix) > 32) return null;
  return { address, prefix: Number(prefix) };
}

// The broadcast address of the subnet of `iface`: from the diagnosis'
// prefix when it is about this interface; otherwise only for a 192.168.x.y
// address, which home and office routers hand out as a /24, x.x.x.255. A
// wider guess would hide real devices; the broadcast MAC catches the rest.
export function subnetBroadcast(iface: string, known: { address: string; prefix: number } | null): string | null {
  const address = ipv4(iface);
  if (address === null) return null;
  if (known && known.address === iface.trim()) {
    // /31 and /32 links have no broadcast address.
    if (known.prefix > 30) return null;
    const host = 2 ** (32 - known.prefix) - 1;
    return dotted((address | host) >>> 0);
  }
  return address >>> 16 === 0xc0a8 ? dotted((address | 255) >>> 0) : null;
}

const macOf = (text: string) => text.trim().toLowerCase().replace(/:/g, '-');

// Why an entry is no device, or null for a device.
export function otherKind(d: LanNeighbor, broadcast: string | null): GroupKind | null {
  const ip = ipv4(d.ipAddress);
  const mac = macOf(d.macAddress);
  if ((ip !== null && ip >>> 28 === 0xe) || mac.startsWith('01-00-5e-')) return 'マルチキャスト';
  if (mac === 'ff-ff-ff-ff-ff-ff' || d.ipAddress.trim() === '255.255.255.255') return 'ブロードキャスト';
  if (broadcast !== null && d.ipAddress.trim() === broadcast) return 'ブロードキャスト';
  return null;
}

// One group per interface, in the order the table first names each.
export function lanGroups(devices: readonly LanNeighbor[], results: readonly DiagnosticResult[]): LanGroup[] {
  const known = diagnosedSubnet(results);
  const groups = new Map<string, LanGroup & { broadcast: string | null }>();
  for (const d of devices) {
    let g = groups.get(d.interface);
    if (!g) {
      g = { interface: d.interface, devices: [], others: [], broadcast: subnetBroadcast(d.interface, known) };
      groups.set(d.interface, g);
    }
    const kind = otherKind(d, g.broadcast);
    if (kind === null) g.devices.push(d);
    else g.others.push({ ...d, kind });
  }
  return [...groups.values()].map(({ broadcast: _, ...g }) => g);
}

// The router's addresses as the page knows them: the diagnosis' default
// gateway, the router check's target, and the continuous ping's target when
// it was asked for the router (a blank field).
export function routerAddresses(s: AppState): Set<string> {
  const found = [evidence(s.results, 'gateway', 'ゲートウェイ'), s.stability?.target ?? ''];
  if (s.pingAsked === '') found.push(s.pingTarget);
  return new Set(found.map((a) => a.trim()).filter((a) => ipv4(a) !== null));
}

// How many ports the native check tries: its fixed table of six.
export const PORTS_TRIED = 6;

// What the port check still needs before its button works, in the order of the fields.
export function portCheckMissing(target: string, confirmed: boolean): string[] {
  const missing: string[] = [];
  if (target.trim() === '') missing.push('対象の IPv4 アドレスを入力してください');
  if (!confirmed) missing.push('確認にチェックを入れてください');
  return missing;
}

// The service behind each port of the check, and what it means when it is
// open: nothing is wrong, the device offers that service.
export const PORT_SERVICES: Readonly<Record<number, { service: string; meaning: string }>> = {
  22: { service: 'SSH (遠隔ログイン)', meaning: '遠隔ログインの接続を受け付けています。' },
  53: { service: 'DNS (名前解決)', meaning: '名前解決の問い合わせを受け付けています。ルーターではふつうです。' },
  80: { service: 'Web (HTTP)', meaning: 'Web 画面があります。ルーターやプリンターの設定画面のことがあります。' },
  443: { service: 'Web (HTTPS)', meaning: '暗号化された Web 画面があります。設定画面のことがあります。' },
  445: { service: 'Windows ファイル共有', meaning: '共有フォルダーを公開している PC や NAS です。' },
  3389: { service: 'リモート デスクトップ', meaning: 'リモート デスクトップの接続を受け付けています。' },
};
