// Records exchanged with the native side, named and keyed as the native
// records are, so one name means the same record on both sides.

export type DiagnosticStatus = 'ok' | 'warning' | 'error' | 'unknown';

export interface EvidenceItem {
  label: string;
  value: string;
}

export interface DiagnosticResult {
  id: string;
  title: string;
  status: DiagnosticStatus;
  summary: string;
  details: string;
  suggestion: string;
  evidence: EvidenceItem[];
  ranAt: string;
  // 'location-permission' when Windows refused the read because location
  // access is off; absent or null otherwise. The same on WifiScanResult.
  cause?: 'location-permission' | null;
  // The BSSID of the PC's current link, null without one.
  connectedBssid?: string | null;
  // Distinct access points seen before the list was cut to its cap.
  totalSeen?: number;
}

export interface HealthStatus {
  status: string;
  app: string;
  platform: string;
  message: string;
}

export interface PingSample {
  sequence: number;
  success: boolean;
  elapsedMs: number;
  message: string;
  // When the page received the continuous ping's sample, in milliseconds
  // since the Unix epoch: the page's own stamp, for the CSV's 時刻 column.
  takenAt?: number;
  // The echo reply's own round-trip time, the latency every figure uses;
  // null without a reply or without a readable time.
  replyMs?: number | null;
}

export interface StabilityCheckResult {
  target: string;
  sent: number;
  received: number;
  lossPercent: number;
  averageMs: number | null;
  samples: PingSample[];
}

export interface PingOnceResult {
  target: string;
  sample: PingSample;
}

// The continuous ping's section of the work report: its latest run.
export interface ContinuousPing {
  target: string;
  samples: PingSample[];
}

export interface WifiNetwork {
  ssid: string;
  bssid: string;
  signal: string;
  channel: string;
  band: string;
  radioType: string;
  authentication: string;
  // Seconds since the system last saw the access point; null where unknown.
  ageSeconds?: number | null;
}

export interface ChannelSummary {
  channel: string;
  count: number;
  strongestSignal: string;
}

export interface WifiScanResult {
  count: number;
  networks: WifiNetwork[];
  channelSummary: ChannelSummary[];
  message: string;
  cause?: 'location-permission' | null;
  // The BSSID of the PC's current link, null without one.
  connectedBssid?: string | null;
  // Distinct access points seen before the list was cut to its cap.
  totalSeen?: number;
}

export interface LanNeighbor {
  ipAddress: string;
  macAddress: string;
  entryType: string;
  interface: string;
}

export interface LanNeighborsResult {
  count: number;
  devices: LanNeighbor[];
  message: string;
}

// The answer of lookup_vendors: one entry per address asked, in order.
export interface VendorLookup {
  vendors: Array<string | null>;
}

export interface PortCheckItem {
  port: number;
  label: string;
  open: boolean;
  status: string;
  elapsedMs: number;
}

export interface PortCheckResult {
  target: string;
  checkedCount: number;
  ports: PortCheckItem[];
  message: string;
}

export interface SavedReport {
  path: string;
  // The reports folder that could not be written, when the file went to the fallback folder.
  fallbackFrom?: string | null;
}
