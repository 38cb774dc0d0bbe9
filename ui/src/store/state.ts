import { sortBySeverity } from '../status';
import type {
  DiagnosticResult,
  HealthStatus,
  LanNeighborsResult,
  PingOnceResult,
  PingSample,
  PortCheckResult,
  SavedReport,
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

// Where the message and error lines stand: beside the control whose action
// wrote them (a busy key, the continuous ping, a CSV button), or at the top
// of the page.
export type LinePlace = BusyKey | 'ping' | 'page' | `csv-${CsvKind}`;

// 診断レポート (the diagnosis items) or 作業レポート (everything measured).
export type ReportKind = 'diagnosis' | 'work';

export interface AppState {
  view: ViewKey;
  health: HealthStatus | null;
  results: DiagnosticResult[];
  // The run before the latest (作業前), null until there have been two.
  before: DiagnosticResult[] | null;
  // Items of the running diagnosis as they finish, in native order.
  progress: DiagnosticResult[];
  // Date.now() when the running diagnosis started.
  runStartedAt: number;
  selectedId: string;
  message: string;
  error: string;
  linesAt: LinePlace;
  busy: Record<BusyKey, boolean>;

  scan: WifiScanResult | null;
  selectedBssid: string;
  autoRefresh: boolean;
  monitor: boolean;
  history: SignalEntry[];
  // Date.now() when the latest fresh survey (first of a visit, 今すぐ更新)
  // answered; 0 before any.
  lastFreshScanAt: number;

  pingInput: string;
  pingRunning: boolean;
  // Counts starts of the continuous ping, so answers of an earlier run are
  // recognised after a stop and a new start.
  pingRun: number;
  pingTarget: string;
  // The input as it was when the latest run started.
  pingAsked: string;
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
  before: null,
  progress: [],
  runStartedAt: 0,
  selectedId: '',
  message: '',
  error: '',
  linesAt: 'page',
  busy: { diagnosis: false, refresh: false, stability: false, lan: false, port: false, copy: false, save: false },

  scan: null,
  selectedBssid: '',
  autoRefresh: true,
  monitor: false,
  history: [],
  lastFreshScanAt: 0,

  pingInput: '',
  pingRunning: false,
  pingRun: 0,
  pingTarget: '',
  pingAsked: '',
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
  | { type: 'diagnosisStarted'; at: number }
  | { type: 'diagnosisProgress'; item: DiagnosticResult }
  | { type: 'diagnosisDone'; health: HealthStatus; results: DiagnosticResult[] }
  | { type: 'setMessage'; text: string }
  | { type: 'scanRefreshed'; result: WifiScanResult; at: number }
  // `freshAt`: when the poll asked for a fresh survey, the time it answered.
  | { type: 'scanPolled'; result: WifiScanResult; time: string; freshAt?: number }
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
  | { type: 'csvSaved'; kind: CsvKind; path: string; fallbackFrom?: string | null }
  | { type: 'csvFailed'; kind: CsvKind; text: string };

// The message of a save, `what` with its particle (「レポートを」, 「CSV を」).
// Saved elsewhere: both places named, so the worker finds the file and knows
// which folder refused it.
export function savedText(what: string, saved: SavedReport): string {
  return saved.fallbackFrom
    ? `ドキュメント フォルダー（${saved.fallbackFrom}）に保存できなかったため、${what} ${saved.path} に保存しました。`
    : `${what}保存しました: ${saved.path}`;
}

const withBusy = (s: AppState, key: BusyKey | undefined, on: boolean) =>
  key === undefined ? s.busy : { ...s.busy, [key]: on };

const emptyLines = { message: '', error: '' };
const linesAt = (at: LinePlace) => ({ ...emptyLines, linesAt: at });

function step(s: AppState, a: Action): AppState {
  switch (a.type) {
    case 'setView':
      // The lines belong to the controls of the view they were written in.
      return a.view === s.view ? s : { ...s, ...emptyLines, view: a.view };
    case 'selectItem':
      return { ...s, selectedId: a.id };
    case 'actionStarted':
      return { ...s, ...linesAt(a.busy ?? 'page'), busy: withBusy(s, a.busy, true) };
    case 'actionFailed':
      return { ...s, error: a.text, linesAt: a.busy ?? 'page', busy: withBusy(s, a.busy, false) };
    case 'setMessage':
      return { ...s, message: a.text };

    case 'diagnosisStarted':
      return { ...s, ...linesAt('diagnosis'), busy: withBusy(s, 'diagnosis', true), progress: [], runStartedAt: a.at };
    case 'diagnosisProgress':
      // Only while a run is on, and once per item.
      if (!s.busy.diagnosis || s.progress.some((p) => p.id === a.item.id)) return s;
      return { ...s, progress: [...s.progress, a.item] };
    case 'diagnosisDone': {
      // The tool views' answers stay: the work report covers the whole visit,
      // and the run replaced becomes the one compared against.
      const results = sortBySeverity(a.results);
      return {
        ...s,
        health: a.health,
        results,
        before: s.results.length > 0 ? s.results : s.before,
        progress: [],
        selectedId: results.length > 0 ? results[0].id : '',
        busy: withBusy(s, 'diagnosis', false),
      };
    }

    case 'scanRefreshed':
      return {
        ...s,
        scan: a.result,
        selectedBssid: s.selectedBssid || defaultFollowed(a.result),
        lastFreshScanAt: a.at,
        busy: withBusy(s, 'refresh', false),
      };
    case 'scanPolled': {
      const followed = s.selectedBssid || defaultFollowed(a.result);
      let history = s.history;
      const net = a.result.networks.find((n) => sameBssid(n.bssid, followed));
      if (s.monitor && net) {
        const entry = { time: a.time, signal: net.signal, channel: net.channel, radioType: net.radioType };
        history = [...history, entry].slice(-SIGNAL_HISTORY_HELD);
      }
      const lastFreshScanAt = a.freshAt ?? s.lastFreshScanAt;
      return { ...s, scan: a.result, selectedBssid: followed, history, lastFreshScanAt };
    }
    case 'scanPollFailed':
      return { ...s, ...linesAt('refresh'), error: a.text, autoRefresh: false, monitor: false };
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
        ...linesAt('ping'),
        nextSequence: 1,
        pingSamples: [],
        pingTarget: '',
        pingAsked: s.pingInput.trim(),
        pingRunning: true,
        pingRun: s.pingRun + 1,
      };
    case 'pingStop':
      return { ...s, ...linesAt('ping'), pingRunning: false };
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
      return { ...s, ...linesAt('ping'), error: a.text, pingRunning: false };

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
      return { ...s, message: a.text, linesAt: a.busy, busy: withBusy(s, a.busy, false) };
    case 'csvStarted':
      return { ...s, ...emptyLines, csv: { ...s.csv, [a.kind]: { busy: true, error: '' } } };
    case 'csvSaved':
      return {
        ...s,
        message: savedText('CSV を', a),
        linesAt: `csv-${a.kind}`,
        csv: { ...s.csv, [a.kind]: idleCsv },
      };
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

// BSSIDs as the tools print them; letter case may differ between readings.
export const sameBssid = (a: string, b: string) => a !== '' && a.toLowerCase() === b.toLowerCase();

// The access point the PC is connected to, as listed; else the strongest.
export function defaultFollowed(result: WifiScanResult): string {
  const connected = result.connectedBssid ?? '';
  const listed = result.networks.find((n) => sameBssid(n.bssid, connected));
  return listed?.bssid ?? result.networks[0]?.bssid ?? '';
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
