import { describe, expect, it } from 'vitest';
import { item, network, sample, scan } from '../testUtils';
import { selectedItem } from './selectors';
import { initialState, reduce, type Action, type AppState } from './state';

const health = { status: 'ok', app: 'Korrin', platform: 'windows', message: 'ready' };
const run = (s: AppState, ...actions: Action[]) => actions.reduce(reduce, s);

describe('diagnosis', () => {
  it('sorts the answer, selects the most severe item and follows each new diagnosis', () => {
    let s = run(initialState, { type: 'diagnosisDone', health, results: [item('a', 'ok'), item('b', 'warning'), item('c', 'error')] });
    expect(s.results.map((r) => r.id)).toEqual(['c', 'b', 'a']);
    expect(s.selectedId).toBe('c');

    s = run(s, { type: 'selectItem', id: 'a' });
    expect(selectedItem(s)?.id).toBe('a');

    // A second run selects its own first row even though "a" is still there.
    s = run(s, { type: 'diagnosisDone', health, results: [item('a', 'ok'), item('d', 'unknown')] });
    expect(s.selectedId).toBe('d');
  });

  it('falls back to the first item when the selected id is not in the list', () => {
    const s = run(initialState, { type: 'diagnosisDone', health, results: [item('x', 'ok'), item('y', 'ok')] }, { type: 'selectItem', id: 'gone' });
    expect(s.selectedId).toBe('x');
    const empty = run(initialState, { type: 'diagnosisDone', health, results: [] });
    expect(empty.selectedId).toBe('');
    expect(selectedItem(empty)).toBeNull();
  });

  it('keeps the tool results, what the worker typed or chose, and the replaced run as the one before', () => {
    const first = [item('a', 'error'), item('b', 'ok')];
    const before: AppState = {
      ...initialState,
      view: 'lan',
      results: first,
      busy: { ...initialState.busy, diagnosis: true, port: true },
      progress: [item('a', 'ok')],
      scan: scan([network('aa')]),
      selectedBssid: 'aa',
      monitor: true,
      history: [{ time: 't', signal: '1%', channel: '1', radioType: 'n' }],
      pingInput: 'host',
      pingRunning: true,
      pingSamples: [sample(1, true, 1)],
      stability: { target: 'g', sent: 5, received: 5, lossPercent: 0, averageMs: 1, samples: [] },
      lan: { count: 0, devices: [], message: 'm' },
      portTarget: ' 192.168.1.5 ',
      port: { target: 'p', checkedCount: 6, ports: [], message: 'm' },
    };
    const { results, busy, progress, selectedId, ...rest } = before;
    const s = reduce(before, { type: 'diagnosisDone', health, results: [item('a', 'ok')] });
    expect(s).toMatchObject({ ...rest, before: first, progress: [], health, selectedId: 'a', busy: { ...busy, diagnosis: false } });
    expect(s.results.map((r) => r.status)).toEqual(['ok']);
    // A third run compares against the second; a first one has nothing to compare.
    expect(reduce(s, { type: 'diagnosisDone', health, results: [] }).before).toEqual([item('a', 'ok')]);
    expect(run(initialState, { type: 'diagnosisDone', health, results: first }).before).toBeNull();
  });

  it('lists the items of a running diagnosis once each, and only while it runs', () => {
    const started = reduce({ ...initialState, progress: [item('old', 'ok')] }, { type: 'diagnosisStarted', at: 5000 });
    expect(started).toMatchObject({ progress: [], runStartedAt: 5000, busy: { diagnosis: true } });
    const s = run(started, { type: 'diagnosisProgress', item: item('dns', 'ok') }, { type: 'diagnosisProgress', item: item('dns', 'error') }, { type: 'diagnosisProgress', item: item('adapter', 'warning') });
    expect(s.progress.map((p) => `${p.id}:${p.status}`)).toEqual(['dns:ok', 'adapter:warning']);
    const done = reduce(s, { type: 'diagnosisDone', health, results: [item('a', 'ok')] });
    expect(reduce(done, { type: 'diagnosisProgress', item: item('late', 'ok') })).toBe(done);
  });
});

describe('message and error lines', () => {
  it('stand where the action that wrote them started and go with a change of view', () => {
    let s = run(initialState, { type: 'setView', view: 'lan' }, { type: 'actionStarted', busy: 'port' }, { type: 'actionFailed', text: 'bad target', busy: 'port' });
    expect(s).toMatchObject({ error: 'bad target', linesAt: 'port' });
    // The same view again keeps them; another view clears them.
    expect(reduce(s, { type: 'setView', view: 'lan' })).toBe(s);
    s = reduce(s, { type: 'setView', view: 'report' });
    expect(s).toMatchObject({ error: '', message: '' });
    s = run(s, { type: 'actionStarted', busy: 'save' }, { type: 'reportDone', text: 'saved', busy: 'save' });
    expect(s).toMatchObject({ message: 'saved', linesAt: 'save' });
    // Starting again empties them.
    expect(reduce(s, { type: 'actionStarted', busy: 'save' })).toMatchObject({ message: '', error: '', linesAt: 'save' });
    const ping = run(initialState, { type: 'pingStart' });
    expect(reduce(ping, { type: 'pingFailed', run: ping.pingRun, text: 'x' })).toMatchObject({ error: 'x', linesAt: 'ping' });
    expect(reduce(initialState, { type: 'scanPollFailed', text: 'netsh' })).toMatchObject({ error: 'netsh', linesAt: 'refresh' });
  });
});

describe('wi-fi', () => {
  const entry = (s: AppState) => s.history.map((h) => h.signal);

  it('a poll follows the first network when nothing is selected and makes it the selection', () => {
    const s = reduce(initialState, { type: 'scanPolled', result: scan([network('aa'), network('bb')]), time: 't' });
    expect(s.selectedBssid).toBe('aa');
    expect(s.history).toEqual([]);
  });

  it('records the followed network only while the monitor is on and the network is listed', () => {
    let s: AppState = { ...initialState, selectedBssid: 'bb', monitor: true };
    s = reduce(s, { type: 'scanPolled', result: scan([network('aa'), network('bb', { signal: '55%' })]), time: '10:00:00' });
    expect(s.history).toEqual([{ time: '10:00:00', signal: '55%', channel: '6', radioType: '802.11n' }]);
    s = reduce(s, { type: 'scanPolled', result: scan([network('aa')]), time: '10:00:03' });
    expect(entry(s)).toEqual(['55%']);
    expect(s.selectedBssid).toBe('bb');
    s = run(s, { type: 'toggleMonitor' }, { type: 'scanPolled', result: scan([network('bb')]), time: 'x' });
    expect(s.monitor).toBe(false);
    expect(s.history).toEqual([]);
  });

  it('keeps the newest 60 history entries, what the signal chart draws', () => {
    let s: AppState = { ...initialState, selectedBssid: 'aa', monitor: true };
    for (let i = 1; i <= 61; i++) {
      s = reduce(s, { type: 'scanPolled', result: scan([network('aa', { signal: `${i}%` })]), time: `${i}` });
    }
    expect(s.history).toHaveLength(60);
    expect(s.history[0].signal).toBe('2%');
    expect(s.history[59].signal).toBe('61%');
  });

  it('a failed poll turns auto-refresh and the monitor off and keeps the history', () => {
    const history = [{ time: 't', signal: '1%', channel: '1', radioType: 'n' }];
    const s = reduce({ ...initialState, monitor: true, history }, { type: 'scanPollFailed', text: 'netsh failed' });
    expect(s).toMatchObject({ error: 'netsh failed', autoRefresh: false, monitor: false, history });
  });

  it('switching the monitor empties the error line and history, not the message, and turns auto-refresh on', () => {
    const history = [{ time: 't', signal: '1%', channel: '1', radioType: 'n' }];
    const base: AppState = { ...initialState, selectedBssid: 'aa', autoRefresh: false, history, error: 'e', message: 'm' };
    const s = reduce(base, { type: 'toggleMonitor' });
    expect(s).toMatchObject({ monitor: true, autoRefresh: true, history: [], error: '', message: 'm' });
    // Without a selection the switch does nothing.
    expect(reduce(initialState, { type: 'toggleMonitor' })).toBe(initialState);
  });

  it('a manual refresh selects the first network only when nothing is selected and adds no history', () => {
    const monitorOn: AppState = { ...initialState, monitor: true, selectedBssid: 'bb' };
    expect(reduce(monitorOn, { type: 'scanRefreshed', result: scan([network('aa'), network('bb')]), at: 5 })).toMatchObject({ selectedBssid: 'bb', history: [], lastFreshScanAt: 5 });
    expect(reduce(initialState, { type: 'scanRefreshed', result: scan([network('aa')]), at: 5 }).selectedBssid).toBe('aa');
    expect(reduce(initialState, { type: 'scanRefreshed', result: scan([]), at: 5 }).selectedBssid).toBe('');
  });

  it('follows the connected access point by default, the strongest only without a listed link', () => {
    const listed = [network('aa'), network('bb', { signal: '40%' })];
    const cases: [string | null | undefined, string][] = [
      ['bb', 'bb'],
      ['BB', 'bb'], // letter case of another reading
      ['cc', 'aa'], // connected but not among those listed
      [null, 'aa'],
      [undefined, 'aa'],
    ];
    for (const [connectedBssid, followed] of cases) {
      const result = { ...scan(listed), connectedBssid };
      expect(reduce(initialState, { type: 'scanPolled', result, time: 't' }).selectedBssid, String(connectedBssid)).toBe(followed);
      expect(reduce(initialState, { type: 'scanRefreshed', result, at: 1 }).selectedBssid, String(connectedBssid)).toBe(followed);
    }
    // A choice of the worker's stays.
    const chosen = { ...initialState, selectedBssid: 'aa' };
    expect(reduce(chosen, { type: 'scanPolled', result: { ...scan(listed), connectedBssid: 'bb' }, time: 't' }).selectedBssid).toBe('aa');
    // The monitor matches the followed one whatever the letter case.
    const watching = { ...initialState, selectedBssid: 'AA', monitor: true };
    expect(reduce(watching, { type: 'scanPolled', result: scan(listed), time: 't' }).history).toHaveLength(1);
  });
});

describe('continuous ping', () => {
  const answer = (run: number, seq: number, ok = true) =>
    ({ type: 'pingAnswered', run, result: { target: '10.0.0.1', sample: sample(seq, ok, 5) } }) as const;

  it('starts afresh at sequence 1 and appends answers while running', () => {
    const dirty: AppState = { ...initialState, nextSequence: 50, pingSamples: [sample(49, true, 1)], pingTarget: 'old', message: 'm', error: 'e' };
    let s = reduce(dirty, { type: 'pingStart' });
    expect(s).toMatchObject({ pingRunning: true, nextSequence: 1, pingSamples: [], pingTarget: '', message: '', error: '' });
    s = run(s, answer(s.pingRun, 1), answer(s.pingRun, 2, false));
    expect(s.nextSequence).toBe(3);
    expect(s.pingTarget).toBe('10.0.0.1');
    expect(s.pingSamples.map((p) => p.sequence)).toEqual([1, 2]);
  });

  it('advances the sequence for an answer that arrives after a stop but keeps its sample out', () => {
    let s = run(initialState, { type: 'pingStart' }, { type: 'pingStop' });
    s = reduce(s, answer(s.pingRun, 1));
    expect(s.nextSequence).toBe(2);
    expect(s.pingSamples).toEqual([]);
  });

  it('drops an answer or failure of an earlier run after a new start', () => {
    let s = reduce(initialState, { type: 'pingStart' });
    const old = s.pingRun;
    s = run(s, { type: 'pingStop' }, { type: 'pingStart' });
    const after = run(s, answer(old, 7), { type: 'pingFailed', run: old, text: 'late' });
    expect(after).toBe(s);
  });

  it('a failure stops the ping, shows the text and does not advance the sequence', () => {
    let s = run(initialState, { type: 'pingStart' });
    s = reduce(s, { type: 'pingFailed', run: s.pingRun, text: 'invalid args' });
    expect(s).toMatchObject({ pingRunning: false, error: 'invalid args', nextSequence: 1 });
    // After a stop a late failure leaves the lines alone.
    const stopped = run(initialState, { type: 'pingStart' }, { type: 'pingStop' });
    expect(reduce(stopped, { type: 'pingFailed', run: stopped.pingRun, text: 'x' }).error).toBe('');
  });
});

describe('lan and port', () => {
  it('a LAN row fills the port target and ticks the confirmation', () => {
    expect(reduce(initialState, { type: 'usePortTarget', ipAddress: '192.168.1.20' })).toMatchObject({
      portTarget: '192.168.1.20',
      portConfirmed: true,
      port: null,
    });
  });
});
