import { failureText, type Invoke } from '../invoke';
import type { PingOnceResult, WifiScanResult } from '../types';
import type { AppState, Store } from './state';

export const WIFI_POLL_MS = 3000;
export const PING_TICK_MS = 1500;

export type TimeOfDay = () => string;
export const localTimeOfDay: TimeOfDay = () => new Date().toLocaleTimeString();

// Runs `start` whenever the key of the state changes, after stopping what the
// previous start returned; a null key means nothing should run.
function follow(store: Store, keyOf: (s: AppState) => string | null, start: () => () => void): () => void {
  let key: string | null = null;
  let stop: (() => void) | null = null;
  const check = () => {
    const next = keyOf(store.getState());
    if (next === key) return;
    key = next;
    stop?.();
    stop = next === null ? null : start();
  };
  const unsubscribe = store.subscribe(check);
  check();
  return () => {
    unsubscribe();
    stop?.();
    stop = null;
  };
}

// Scans while the Wi-Fi view is shown with auto-refresh on; any change of the
// view, auto-refresh, the monitor or the selection starts a fresh poll. The
// first survey of each visit to the view asks for a new scan; the 3 s polls
// read the system's last one, since scanning disturbs the link being measured.
export function startWifiPolling(
  store: Store,
  invoke: Invoke,
  timeOfDay: TimeOfDay = localTimeOfDay,
  now: () => number = Date.now,
) {
  const keyOf = (s: AppState) =>
    s.view === 'wifi' && s.autoRefresh ? JSON.stringify([s.monitor, s.selectedBssid]) : null;
  let freshDue = true;
  const unsubscribeVisits = store.subscribe(() => {
    if (store.getState().view !== 'wifi') freshDue = true;
  });

  const stopPolling = follow(store, keyOf, () => {
    let cancelled = false;
    let waiting = false;
    const tick = () => {
      if (waiting) return;
      waiting = true;
      const fresh = freshDue;
      freshDue = false;
      invoke<WifiScanResult>('scan_nearby_wifi', { fresh }).then(
        (result) => {
          waiting = false;
          if (!cancelled) {
            store.dispatch({ type: 'scanPolled', result, time: timeOfDay(), ...(fresh ? { freshAt: now() } : {}) });
          }
        },
        (err) => {
          waiting = false;
          if (!cancelled) store.dispatch({ type: 'scanPollFailed', text: failureText(err) });
        },
      );
    };
    const timer = setInterval(tick, WIFI_POLL_MS);
    tick();
    return () => {
      cancelled = true;
      clearInterval(timer);
    };
  });
  return () => {
    unsubscribeVisits();
    stopPolling();
  };
}

// One ping at once and every 1.5 s while the continuous ping runs, whatever
// view is shown. At most one ping waits for its answer at a time; each
// answer is stamped with `now()` as it arrives.
export function startContinuousPing(store: Store, invoke: Invoke, now: () => number = Date.now) {
  let waiting = false;
  const keyOf = (s: AppState) => (s.pingRunning ? String(s.pingRun) : null);

  return follow(store, keyOf, () => {
    const tick = () => {
      if (waiting) return;
      const s = store.getState();
      const run = s.pingRun;
      // The target is read once per run: the first answer names it (the
      // router when the field was blank), and the later pings send that, so
      // the native side does not look the router up on every tick.
      const target = s.pingTarget !== '' ? s.pingTarget : s.pingAsked;
      waiting = true;
      invoke<PingOnceResult>('ping_once', { target: target === '' ? null : target, sequence: s.nextSequence }).then(
        (result) => {
          waiting = false;
          store.dispatch({ type: 'pingAnswered', run, result, at: now() });
        },
        (err) => {
          waiting = false;
          store.dispatch({ type: 'pingFailed', run, text: failureText(err) });
        },
      );
    };
    const timer = setInterval(tick, PING_TICK_MS);
    tick();
    return () => clearInterval(timer);
  });
}
