// The visit kept across a reload of the page (F5, a renderer restart): what
// the worker has measured, typed and chosen, saved in sessionStorage after
// each change. What was running comes back stopped; a stored state of another
// version or shape is dropped whole.
import { TABS } from './labels';
import { initialState, type AppState } from './state';

export const VISIT_KEY = 'korrin.visit';
export const VISIT_VERSION = 1;

type Check = (v: unknown) => boolean;

const isObject = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);
const str: Check = (v) => typeof v === 'string';
const num: Check = (v) => typeof v === 'number' && Number.isFinite(v);
const bool: Check = (v) => typeof v === 'boolean';
const nullOr = (c: Check): Check => (v) => v === null || c(v);
const optional = (c: Check): Check => (v) => v === undefined || c(v);
const arrayOf = (c: Check): Check => (v) => Array.isArray(v) && v.every(c);
const oneOf = (...values: readonly unknown[]): Check => (v) => values.includes(v);
const shape = (fields: Record<string, Check>): Check => (v) =>
  isObject(v) && Object.entries(fields).every(([key, c]) => c(v[key]));
const texts = (...keys: string[]) => Object.fromEntries(keys.map((k) => [k, str]));

const result = shape({
  ...texts('id', 'title', 'status', 'summary', 'details', 'suggestion', 'ranAt'),
  evidence: arrayOf(shape(texts('label', 'value'))),
  cause: optional(nullOr(str)),
});
const results = arrayOf(result);
const sample = shape({ sequence: num, success: bool, elapsedMs: num, message: str });
const network = shape(texts('ssid', 'bssid', 'signal', 'channel', 'band', 'radioType', 'authentication'));

// Every field saved, with the shape it must have to be used.
const SAVED: { [K in keyof AppState]?: Check } = {
  view: oneOf(...TABS.map((t) => t.key)),
  health: nullOr(shape(texts('status', 'app', 'platform', 'message'))),
  results,
  before: nullOr(results),
  selectedId: str,
  scan: nullOr(
    shape({
      count: num,
      networks: arrayOf(network),
      channelSummary: arrayOf(shape({ channel: str, count: num, strongestSignal: str })),
      message: str,
      cause: optional(nullOr(str)),
    }),
  ),
  selectedBssid: str,
  autoRefresh: bool,
  monitor: bool,
  history: arrayOf(shape(texts('time', 'signal', 'channel', 'radioType'))),
  lastFreshScanAt: num,
  pingInput: str,
  pingRunning: bool,
  pingTarget: str,
  pingAsked: str,
  pingSamples: arrayOf(sample),
  nextSequence: num,
  stability: nullOr(
    shape({ target: str, sent: num, received: num, lossPercent: num, averageMs: nullOr(num), samples: arrayOf(sample) }),
  ),
  lan: nullOr(shape({ count: num, devices: arrayOf(shape(texts('ipAddress', 'macAddress', 'entryType', 'interface'))), message: str })),
  portTarget: str,
  portConfirmed: bool,
  port: nullOr(
    shape({
      target: str,
      checkedCount: num,
      ports: arrayOf(shape({ port: num, label: str, open: bool, status: str, elapsedMs: num })),
      message: str,
    }),
  ),
  maskReport: bool,
  reportKind: oneOf('diagnosis', 'work'),
  vendors: (v) => isObject(v) && Object.values(v).every(nullOr(str)),
};
const SAVED_KEYS = Object.keys(SAVED) as Array<keyof AppState>;

export function saveVisit(storage: Storage, s: AppState): void {
  const state = Object.fromEntries(SAVED_KEYS.map((k) => [k, s[k]]));
  try {
    storage.setItem(VISIT_KEY, JSON.stringify({ version: VISIT_VERSION, state }));
  } catch {
    // A full or refused storage leaves the page working, only without the copy.
  }
}

// The saved fields over the initial state, or null when nothing usable is
// stored (an unreadable entry is removed, so it is not tried again).
export function restoreVisit(storage: Storage): AppState | null {
  let text: string | null;
  try {
    text = storage.getItem(VISIT_KEY);
  } catch {
    return null;
  }
  if (text === null) return null;
  const saved = decode(text);
  if (saved === null) {
    try {
      storage.removeItem(VISIT_KEY);
    } catch {
      // Nothing more to do: the entry is ignored either way.
    }
    return null;
  }
  return stopRunning({ ...initialState, ...saved });
}

function decode(text: string): Partial<AppState> | null {
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return null;
  }
  if (!isObject(parsed) || parsed.version !== VISIT_VERSION || !isObject(parsed.state)) return null;
  const state = parsed.state;
  if (!SAVED_KEYS.every((k) => SAVED[k]?.(state[k]))) return null;
  return Object.fromEntries(SAVED_KEYS.map((k) => [k, state[k]])) as Partial<AppState>;
}

// No call survives a reload, so nothing comes back running; the message line
// names what the worker had on.
function stopRunning(s: AppState): AppState {
  const stopped: string[] = [];
  if (s.pingRunning) stopped.push('継続 ping');
  if (s.view === 'wifi' && s.autoRefresh) stopped.push('Wi-Fi の自動更新');
  if (s.monitor) stopped.push('信号監視');
  const kept =
    s.results.length > 0 || s.scan !== null || s.stability !== null || s.lan !== null || s.port !== null || s.pingSamples.length > 0;
  let message = kept ? '再読み込み前の結果を復元しました。' : '';
  if (stopped.length > 0) message += `${stopped.join('、')}は停止しています。必要なら開始し直してください。`;
  return {
    ...s,
    pingRunning: false,
    autoRefresh: s.view === 'wifi' ? false : s.autoRefresh,
    monitor: false,
    message,
    linesAt: 'page',
  };
}
