import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { network, pendingInvoke, sample, scan } from '../testUtils';
import { PING_TICK_MS, startContinuousPing, startWifiPolling, WIFI_POLL_MS } from './polling';
import { createStore, initialState, type AppState } from './state';

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

// Let settled promises run their handlers.
const settle = () => vi.advanceTimersByTimeAsync(0);

function setup(state: Partial<AppState> = {}) {
  const fake = pendingInvoke();
  const store = createStore({ ...initialState, ...state });
  let clock = 0;
  const stop = startWifiPolling(store, fake.invoke, () => `t${++clock}`);
  const scans = () => fake.of('scan_nearby_wifi');
  return { fake, store, stop, scans };
}

describe('wi-fi polling', () => {
  it('does nothing outside the Wi-Fi view or with auto-refresh off', async () => {
    const { store, scans } = setup();
    await vi.advanceTimersByTimeAsync(10_000);
    store.dispatch({ type: 'toggleAutoRefresh' });
    store.dispatch({ type: 'setView', view: 'wifi' });
    await vi.advanceTimersByTimeAsync(10_000);
    expect(scans()).toHaveLength(0);
  });

  it('scans at once, rescans at once after selecting the first network, then every 3 s', async () => {
    const { store, scans } = setup();
    store.dispatch({ type: 'setView', view: 'wifi' });
    expect(scans()).toHaveLength(1);

    scans()[0].resolve(scan([network('aa'), network('bb')]));
    await settle();
    expect(store.getState().selectedBssid).toBe('aa');
    expect(scans()).toHaveLength(2);

    scans()[1].resolve(scan([network('aa')]));
    await settle();
    await vi.advanceTimersByTimeAsync(WIFI_POLL_MS - 1);
    expect(scans()).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(1);
    expect(scans()).toHaveLength(3);
  });

  it('skips ticks while a scan is unanswered and does not make them up', async () => {
    const { store, scans } = setup({ selectedBssid: 'aa' });
    store.dispatch({ type: 'setView', view: 'wifi' });
    await vi.advanceTimersByTimeAsync(WIFI_POLL_MS * 3);
    expect(scans()).toHaveLength(1);
    scans()[0].resolve(scan([network('aa')]));
    await settle();
    expect(scans()).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(WIFI_POLL_MS);
    expect(scans()).toHaveLength(2);
  });

  it('drops the answer and the failure of a poll cancelled meanwhile', async () => {
    const { store, scans } = setup({ selectedBssid: 'aa', monitor: true });
    store.dispatch({ type: 'setView', view: 'wifi' });
    store.dispatch({ type: 'setView', view: 'router' });
    scans()[0].resolve(scan([network('aa')]));
    await settle();
    expect(store.getState().scan).toBeNull();
    expect(store.getState().history).toEqual([]);

    // A restart by a new selection: the older poll's failure must not switch anything off.
    store.dispatch({ type: 'setView', view: 'wifi' });
    store.dispatch({ type: 'selectNetwork', bssid: 'bb' });
    expect(scans()).toHaveLength(3);
    scans()[1].reject('old failure');
    scans()[2].resolve(scan([network('bb', { signal: '40%' })]));
    await settle();
    expect(store.getState()).toMatchObject({ error: '', autoRefresh: true, monitor: true });
    expect(store.getState().history.map((h) => [h.time, h.signal])).toEqual([['t1', '40%']]);
  });

  it('restarts on a change of the monitor and stops for good after a failed scan', async () => {
    const { store, scans } = setup({ selectedBssid: 'aa' });
    store.dispatch({ type: 'setView', view: 'wifi' });
    scans()[0].resolve(scan([network('aa')]));
    await settle();
    store.dispatch({ type: 'toggleMonitor' });
    expect(scans()).toHaveLength(2);

    scans()[1].reject('netsh is missing');
    await settle();
    expect(store.getState()).toMatchObject({ error: 'netsh is missing', autoRefresh: false, monitor: false });
    await vi.advanceTimersByTimeAsync(WIFI_POLL_MS * 3);
    expect(scans()).toHaveLength(2);
  });

  it('asks for a fresh scan on the first survey of each visit only, and stamps its answer', async () => {
    const fake = pendingInvoke();
    const store = createStore({ ...initialState, selectedBssid: 'aa' });
    let at = 1000;
    startWifiPolling(store, fake.invoke, () => 't', () => at++);
    const scans = () => fake.of('scan_nearby_wifi');
    store.dispatch({ type: 'setView', view: 'wifi' });
    scans()[0].resolve(scan([network('aa')]));
    await settle();
    expect(store.getState().lastFreshScanAt).toBe(1000);
    await vi.advanceTimersByTimeAsync(WIFI_POLL_MS);
    // A new selection restarts the poll but is no new visit.
    store.dispatch({ type: 'selectNetwork', bssid: 'bb' });
    scans()[1].resolve(scan([network('aa')]));
    scans()[2].resolve(scan([network('aa')]));
    await settle();
    expect(store.getState().lastFreshScanAt).toBe(1000);
    // Leaving and coming back is.
    store.dispatch({ type: 'setView', view: 'lan' });
    store.dispatch({ type: 'setView', view: 'wifi' });
    expect(scans().map((c) => c.args)).toEqual([{ fresh: true }, { fresh: false }, { fresh: false }, { fresh: true }]);
    scans()[3].resolve(scan([network('aa')]));
    await settle();
    expect(store.getState().lastFreshScanAt).toBe(1001);
  });

  it('stops its timer when disposed', async () => {
    const { store, scans, stop } = setup({ selectedBssid: 'aa' });
    store.dispatch({ type: 'setView', view: 'wifi' });
    scans()[0].resolve(scan([network('aa')]));
    await settle();
    stop();
    await vi.advanceTimersByTimeAsync(WIFI_POLL_MS * 3);
    expect(scans()).toHaveLength(1);
  });
});

describe('continuous ping', () => {
  function setupPing(state: Partial<AppState> = {}) {
    const fake = pendingInvoke();
    const store = createStore({ ...initialState, ...state });
    startContinuousPing(store, fake.invoke);
    const pings = () => fake.of('ping_once');
    const answerLast = async (ok = true) => {
      const call = pings()[pings().length - 1];
      call.resolve({ target: '192.168.1.1', sample: sample(call.args.sequence as number, ok, 10) });
      await settle();
    };
    return { store, pings, answerLast };
  }

  it('pings at once and every 1.5 s in any view, a blank field asking the router once per run', async () => {
    const { store, pings, answerLast } = setupPing({ view: 'report', pingInput: '  ' });
    store.dispatch({ type: 'pingStart' });
    expect(pings().map((c) => c.args)).toEqual([{ target: null, sequence: 1 }]);
    await answerLast();
    await vi.advanceTimersByTimeAsync(PING_TICK_MS);
    await answerLast();
    await vi.advanceTimersByTimeAsync(PING_TICK_MS);
    // The first answer's target goes with every later ping of the run.
    expect(pings().map((c) => c.args)).toEqual([
      { target: null, sequence: 1 },
      { target: '192.168.1.1', sequence: 2 },
      { target: '192.168.1.1', sequence: 3 },
    ]);
    // A new run reads the router again.
    await answerLast();
    store.dispatch({ type: 'pingStop' });
    store.dispatch({ type: 'pingStart' });
    expect(pings()[3].args).toEqual({ target: null, sequence: 1 });
  });

  it('sends the trimmed target and skips ticks while a ping waits', async () => {
    const { store, pings, answerLast } = setupPing({ pingInput: ' 8.8.8.8 ' });
    store.dispatch({ type: 'pingStart' });
    await vi.advanceTimersByTimeAsync(PING_TICK_MS * 4);
    expect(pings()).toHaveLength(1);
    expect(pings()[0].args).toEqual({ target: '8.8.8.8', sequence: 1 });
    await answerLast();
    await vi.advanceTimersByTimeAsync(PING_TICK_MS);
    expect(pings()).toHaveLength(2);
  });

  it('stops ticking after a stop or a failure, and goes on through a new diagnosis', async () => {
    const { store, pings, answerLast } = setupPing();
    store.dispatch({ type: 'pingStart' });
    await answerLast();
    store.dispatch({ type: 'pingStop' });
    await vi.advanceTimersByTimeAsync(PING_TICK_MS * 3);
    expect(pings()).toHaveLength(1);

    store.dispatch({ type: 'pingStart' });
    pings()[1].reject('ping failed to start');
    await settle();
    expect(store.getState()).toMatchObject({ pingRunning: false, error: 'ping failed to start' });
    await vi.advanceTimersByTimeAsync(PING_TICK_MS * 3);
    expect(pings()).toHaveLength(2);

    store.dispatch({ type: 'pingStart' });
    await answerLast();
    store.dispatch({ type: 'diagnosisDone', health: { status: 'ok', app: '', platform: '', message: '' }, results: [] });
    await vi.advanceTimersByTimeAsync(PING_TICK_MS);
    expect(pings()).toHaveLength(4);
    expect(store.getState()).toMatchObject({ pingRunning: true, pingSamples: [expect.objectContaining({ sequence: 1 })] });
  });

  it('stamps each sample with its local time of arrival, for the CSV', async () => {
    vi.setSystemTime(1797425858000);
    const { store, answerLast } = setupPing();
    store.dispatch({ type: 'pingStart' });
    await vi.advanceTimersByTimeAsync(700);
    await answerLast();
    await vi.advanceTimersByTimeAsync(PING_TICK_MS - 700);
    await vi.advanceTimersByTimeAsync(2000);
    await answerLast(false);
    expect(store.getState().pingSamples.map((p) => [p.sequence, p.takenAt])).toEqual([
      [1, 1797425858700],
      [2, 1797425861500],
    ]);
  });

  it('keeps 120 samples after 130 pings and begins again at 1 on a new start', async () => {
    const { store, pings, answerLast } = setupPing();
    store.dispatch({ type: 'pingStart' });
    for (let i = 0; i < 130; i++) {
      await answerLast();
      if (i < 129) await vi.advanceTimersByTimeAsync(PING_TICK_MS);
    }
    const s = store.getState();
    expect(pings()).toHaveLength(130);
    expect(pings()[129].args.sequence).toBe(130);
    expect(s.pingSamples).toHaveLength(120);
    expect(s.pingSamples[0].sequence).toBe(11);
    expect(s.nextSequence).toBe(131);

    store.dispatch({ type: 'pingStop' });
    store.dispatch({ type: 'pingStart' });
    expect(pings()[130].args.sequence).toBe(1);
    expect(store.getState().pingSamples).toEqual([]);
  });
});
