import { sortBySeverity } from '../status';
import type {
  DiagnosticResult,
  HealthStatus,
  LanNeighborsResult,
  PingOnceResult,
  PingSample,
  PortCheckResult,
  StabilityCheckResult,
  WifiScanResult,
} from '../types';
import { PING_SAMPLES_HELD } from './pingFigures';

export type ViewKey = 'diagnosis' | 'wifi' | 'router' | 'lan' | 'command' | 'report';

export const SIGNAL_HISTORY_HELD = 60;

export interface SignalEntry {
  time: string;
  signal: string;
  channel: string;
  radioType: string;
}

export type BusyKey = 'diagnosis' | 'refresh' | 'stability' | 'lan' | 'port' | 'copy' | 'save';

// The tool views a CSV file is saved from, as save_csv names them.
export type CsvKind = 'ping' | 'stability' | 'wifi' | 'lan' | 'ports';
export const CSV_KINDS: readonly CsvKind[] = ['ping', 'stability', 'wifi', 'lan', 'ports'];

// One CSV button: its call under way, and its last failure shown beside it.
export interface CsvButtonState {
  busy: boolean;
  error: string;
}

// 診断レポート (the diagnosis items) or 作業レポート (everything measured).
export type ReportKind = 'diagnosis' | 'work';

export interface AppState {
  view: ViewKey;
  health: HealthStatus | null;
  results: DiagnosticResult[];
  selectedId: string;
  message: string;
  error: string;
  busy: Record<BusyKey, boolean>;

  scan: WifiScanResult | null;
  selectedBssid: string;
  autoRefresh: boolean;
  monitor: boolean;
  history: SignalEntry[];

  pingInput: string;
  pingRunning: boolean;
  // Counts starts of the continuous ping, so answers of an earlier run are
  // recognised after a stop and a new start.
  pingRun: number;
  pingTarget: string;
  pingSamples: PingSample[];
  nextSequence: number;

  stability: StabilityCheckResult | null;
  lan: LanNeighborsResult | null;
  portTarget: string;
  portConfirmed: boolean;
  port: PortCheckResult | null;
  maskReport: boolean;
  reportKind: ReportKind;
  // Vendor by address as listed, null when the registry names none.
  vendors: Record<string, string | null>;
  csv: Record<CsvKind, CsvButtonState>;
}

const idleCsv: CsvButtonState = { busy: false, error: '' };

export const initialState: AppState = {
  view: 'diagnosis',
  health: null,
  results: [],
  selectedId: '',
  message: '',
  error: '',
  busy: { diagnosis: false, refresh: false, stability: false, lan: false, port: false, copy: false, save: false },

  scan: null,
  selectedBssid: '',
  autoRefresh: true,
  monitor: false,
  history: [],

  pingInput: '',
  pingRunning: false,
  pingRun: 0,
  pingTarget: '',
  pingSamples: [],
  nextSequence: 1,

  stability: null,
  lan: null,
  portTarget: '',
  portConfirmed: false,
  port: null,
  maskReport: true,
  reportKind: 'diagnosis',
  vendors: {},
  csv: { ping: idleCsv, stability: idleCsv, wifi: idleCsv, lan: idleCsv, ports: idleCsv },
};

export type Action =
  | { type: 'setView'; view: ViewKey }
  | { type: 'selectItem'; id: string }
  | { type: 'actionStarted'; busy?: BusyKey }
  | { type: 'actionFailed'; text: string; busy?: BusyKey }
  | { type: 'diagnosisDone'; health: HealthStatus; results: DiagnosticResult[] }
  | { type: 'setMessage'; text: string }
  | { type: 'scanRefreshed'; result: WifiScanResult }
  | { type: 'scanPolled'; result: WifiScanResult; time: string }
  | { type: 'scanPollFailed'; text: string }
  | { type: 'toggleAutoRefresh' }
  | { type: 'toggleMonitor' }
  | { type: 'selectNetwork'; bssid: string }
  | { type: 'setPingInput'; text: string }
  | { type: 'pingStart' }
  | { type: 'pingStop' }
  // `at`: when the answer arrived (Date.now()), stamped on the sample.
  | { type: 'pingAnswered'; run: number; result: PingOnceResult; at?: number }
  | { type: 'pingFailed'; run: number; text: string }
  | { type: 'stabilityDone'; result: StabilityCheckResult }
  | { type: 'lanDone'; result: LanNeighborsResult }
  | { type: 'setPortTarget'; text: string }
  | { type: 'setPortConfirmed'; confirmed: boolean }
  | { type: 'usePortTarget'; ipAddress: string }
  | { type: 'portDone'; result: PortCheckResult }
  | { type: 'setMaskReport'; masked: boolean }
  | { type: 'setReportKind'; kind: ReportKind }
  | { type: 'reportDone'; text: string; busy: BusyKey }
  | { type: 'vendorsKnown'; addresses: string[]; vendors: Array<string | null> }
  | { type: 'csvStarted'; kind: CsvKind }
  | { type: 'csvSaved'; kind: CsvKind; path: string }
  | { type: 'csvFailed'; kind: CsvKind; text: string };

const withBusy = (s: AppState, key: BusyKey | undefined, on: boolean) =>
  key === undefined ? s.busy : { ...s.busy, [key]: on };

const emptyLines = { message: '', error: '' };

function step(s: AppState, a: Action): AppState {
  switch (a.type) {
    case 'setView':
      return { ...s, view: a.view };
    case 'selectItem':
      return { ...s, selectedId: a.id };
    case 'actionStarted':
      return { ...s, ...emptyLines, busy: withBusy(s, a.busy, true) };
    case 'actionFailed':
      return { ...s, error: a.text, busy: withBusy(s, a.busy, false) };
    case 'setMessage':
      return { ...s, message: a.text };

    case 'diagnosisDone': {
      const results = sortBySeverity(a.results);
      return {
        ...s,
        health: a.health,
        results,
        selectedId: results.length > 0 ? results[0].id : '',
        busy: withBusy(s, 'diagnosis', false),
        scan: null,
        stability: null,
        lan: null,
        port: null,
        monitor: false,
        pingRunning: false,
        history: [],
        pingSamples: [],
      };
    }

    case 'scanRefreshed': {
      const first = a.result.networks[0];
      return {
        ...s,
        scan: a.result,
        selectedBssid: s.selectedBssid === '' && first ? first.bssid : s.selectedBssid,
        busy: withBusy(s, 'refresh', false),
      };
    }
    case 'scanPolled': {
      const followed = s.selectedBssid || a.result.networks[0]?.bssid || '';
      let history = s.history;
      const net = a.result.networks.find((n) => n.bssid === followed);
      if (s.monitor && net) {
        const entry = { time: a.time, signal: net.signal, channel: net.channel, radioType: net.radioType };
        history = [...history, entry].slice(-SIGNAL_HISTORY_HELD);
      }
      return { ...s, scan: a.result, selectedBssid: followed, history };
    }
    case 'scanPollFailed':
      return { ...s, error: a.text, autoRefresh: false, monitor: false };
    case 'toggleAutoRefresh':
      return { ...s, autoRefresh: !s.autoRefresh };
    case 'toggleMonitor':
      // Without a selection there is nothing to follow; the switch is disabled then.
      if (s.selectedBssid === '' && !s.monitor) return s;
      return { ...s, error: '', history: [], monitor: !s.monitor, autoRefresh: true };
    case 'selectNetwork':
      return { ...s, selectedBssid: a.bssid, history: [] };

    case 'setPingInput':
      return { ...s, pingInput: a.text };
    case 'pingStart':
      return {
        ...s,
        ...emptyLines,
        nextSequence: 1,
        pingSamples: [],
        pingTarget: '',
        pingRunning: true,
        pingRun: s.pingRun + 1,
      };
    case 'pingStop':
      return { ...s, ...emptyLines, pingRunning: false };
    case 'pingAnswered':
      // An answer of an earlier run must not count in the run started since.
      if (a.run !== s.pingRun) return s;
      if (!s.pingRunning) return { ...s, nextSequence: s.nextSequence + 1 };
      return {
        ...s,
        nextSequence: s.nextSequence + 1,
        pingTarget: a.result.target,
        pingSamples: [...s.pingSamples, a.at === undefined ? a.result.sample : { ...a.result.sample, takenAt: a.at }].slice(
          -PING_SAMPLES_HELD,
        ),
      };
    case 'pingFailed':
      if (a.run !== s.pingRun || !s.pingRunning) return s;
      return { ...s, error: a.text, pingRunning: false };

    case 'stabilityDone':
      return { ...s, stability: a.result, busy: withBusy(s, 'stability', false) };
    case 'lanDone':
      return { ...s, lan: a.result, busy: withBusy(s, 'lan', false) };
    case 'setPortTarget':
      return { ...s, portTarget: a.text };
    case 'setPortConfirmed':
      return { ...s, portConfirmed: a.confirmed };
    case 'usePortTarget':
      return { ...s, portTarget: a.ipAddress, portConfirmed: true };
    case 'portDone':
      return { ...s, port: a.result, busy: withBusy(s, 'port', false) };
    case 'setMaskReport':
      return { ...s, maskReport: a.masked };
    case 'setReportKind':
      return { ...s, reportKind: a.kind };
    case 'reportDone':
      return { ...s, message: a.text, busy: withBusy(s, a.busy, false) };
    case 'csvStarted':
      return { ...s, ...emptyLines, csv: { ...s.csv, [a.kind]: { busy: true, error: '' } } };
    case 'csvSaved':
      return { ...s, message: 'CSV を保存しました: ' + a.path, csv: { ...s.csv, [a.kind]: idleCsv } };
    case 'csvFailed':
      return { ...s, csv: { ...s.csv, [a.kind]: { busy: false, error: a.text } } };
    case 'vendorsKnown': {
      const vendors = { ...s.vendors };
      a.addresses.forEach((address, i) => {
        vendors[address] = a.vendors[i] ?? null;
      });
      return { ...s, vendors };
    }
  }
}

// The selection follows the list: an id that is not in a non-empty list
// gives way to the first item.
function keepSelection(s: AppState): AppState {
  if (s.results.length === 0 || s.results.some((r) => r.id === s.selectedId)) return s;
  return { ...s, selectedId: s.results[0].id };
}

export function reduce(s: AppState, a: Action): AppState {
  const next = step(s, a);
  return next === s ? s : keepSelection(next);
}

export interface Store {
  getState(): AppState;
  dispatch(action: Action): void;
  subscribe(listener: () => void): () => void;
}

export function createStore(start: AppState = initialState): Store {
  let state = start;
  const listeners = new Set<() => void>();
  return {
    getState: () => state,
    dispatch(action) {
      const next = reduce(state, action);
      if (next === state) return;
      state = next;
      for (const l of [...listeners]) l();
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}
