import { describe, expect, it } from 'vitest';
import { item, network, sample, scan } from '../testUtils';
import { initialState, type AppState } from './state';
import { restoreVisit, saveVisit, VISIT_KEY, VISIT_VERSION } from './visit';

function memoryStorage(entries: Record<string, string> = {}): Storage {
  const map = new Map(Object.entries(entries));
  return {
    get length() {
      return map.size;
    },
    clear: () => map.clear(),
    getItem: (k) => map.get(k) ?? null,
    key: (i) => [...map.keys()][i] ?? null,
    removeItem: (k) => void map.delete(k),
    setItem: (k, v) => void map.set(k, String(v)),
  };
}

const visit: AppState = {
  ...initialState,
  view: 'wifi',
  results: [item('wifi', 'warning', { evidence: [{ label: 'SSID', value: 'office' }], cause: 'location-permission' })],
  before: [item('wifi', 'error')],
  selectedId: 'wifi',
  scan: scan([network('aa')]),
  selectedBssid: 'aa',
  autoRefresh: true,
  monitor: true,
  history: [{ time: '10:00:00', signal: '80%', channel: '6', radioType: 'n' }],
  lastFreshScanAt: 1_797_500_000_000,
  pingInput: '192.168.1.40',
  pingRunning: true,
  pingRun: 3,
  pingTarget: '192.168.1.40',
  pingAsked: '192.168.1.40',
  pingSamples: [sample(1, true, 4), sample(2, false, 1000)],
  nextSequence: 3,
  stability: { target: '192.168.1.1', sent: 5, received: 4, lossPercent: 20, averageMs: null, samples: [sample(0, true, 3)] },
  lan: { count: 1, devices: [{ ipAddress: '192.168.1.1', macAddress: 'aa-bb', entryType: 'dynamic', interface: 'x' }], message: 'm' },
  portTarget: '192.168.1.1',
  portConfirmed: true,
  port: { target: '192.168.1.1', checkedCount: 1, ports: [{ port: 80, label: 'Web', open: true, status: 's', elapsedMs: 2 }], message: 'm' },
  maskReport: false,
  reportKind: 'work',
  vendors: { 'aa-bb': 'Example', 'ff-ff': null },
  // Not kept: calls in flight and lines of the moment.
  busy: { ...initialState.busy, lan: true },
  progress: [item('dns', 'ok')],
  error: 'old',
};

describe('visit across a reload', () => {
  it('comes back with its results and inputs, with what was running stopped and named', () => {
    const storage = memoryStorage();
    saveVisit(storage, visit);
    const back = restoreVisit(storage);
    expect(back).toEqual({
      ...visit,
      pingRunning: false,
      pingRun: 0,
      autoRefresh: false,
      monitor: false,
      busy: initialState.busy,
      progress: [],
      error: '',
      message: '再読み込み前の結果を復元しました。継続 ping、Wi-Fi の自動更新、信号監視は停止しています。必要なら開始し直してください。',
      linesAt: 'page',
    });
  });

  it('says nothing when nothing was measured or running, and keeps auto-refresh of a view not shown', () => {
    const storage = memoryStorage();
    saveVisit(storage, { ...initialState, view: 'lan', pingInput: 'typed' });
    expect(restoreVisit(storage)).toMatchObject({ view: 'lan', pingInput: 'typed', autoRefresh: true, message: '' });
    expect(restoreVisit(memoryStorage())).toBeNull();
  });

  const saved = (state: unknown, version: unknown = VISIT_VERSION) => JSON.stringify({ version, state });
  const good = JSON.parse(saved(visit)).state;
  it.each([
    ['text that is not JSON', '{"version":1,'],
    ['another version', saved(good, 2)],
    ['no version', JSON.stringify({ state: good })],
    ['a list for the state', saved([])],
    ['a field missing', saved({ ...good, results: undefined })],
    ['an unknown view', saved({ ...good, view: 'settings' })],
    ['an item without evidence', saved({ ...good, results: [{ ...good.results[0], evidence: null }] })],
    ['a sample with a text for a number', saved({ ...good, pingSamples: [{ ...good.pingSamples[0], elapsedMs: '4' }] })],
    ['a vendor that is a number', saved({ ...good, vendors: { 'aa-bb': 1 } })],
    ['a port result without its ports', saved({ ...good, port: { ...good.port, ports: undefined } })],
  ])('drops a stored visit with %s and removes it', (_name, text) => {
    const storage = memoryStorage({ [VISIT_KEY]: text });
    expect(restoreVisit(storage)).toBeNull();
    expect(storage.getItem(VISIT_KEY)).toBeNull();
  });

  it('leaves the page working when the storage refuses', () => {
    const refusing = { ...memoryStorage(), setItem: () => { throw new DOMException('full', 'QuotaExceededError'); }, getItem: () => { throw new DOMException('no', 'SecurityError'); } };
    expect(() => saveVisit(refusing, visit)).not.toThrow();
    expect(restoreVisit(refusing)).toBeNull();
  });
});
