import { act, fireEvent, screen, waitFor } from '@testing-library/preact';
import { describe, expect, it } from 'vitest';
import { item, network, pendingInvoke, renderApp, scan } from '../testUtils';
import { announcement, watchAnnouncements } from './announce';
import { createStore, initialState, reduce, type Action, type AppState } from './state';

const at = (s: Partial<AppState>): AppState => ({ ...initialState, ...s });
const busy = (key: keyof AppState['busy']) => ({ ...initialState.busy, [key]: true });
const lan = { count: 2, devices: [], message: '' };

// Each case: the state before, the action that ends (or does not end) a command, the sentence.
const CASES: Array<[string, Partial<AppState>, Action, string | null]> = [
  ['diagnosis with one item not ok', { busy: busy('diagnosis') }, { type: 'diagnosisDone', health: { status: 'ok', app: '', platform: '', message: '' }, results: [item('a', 'ok'), item('b', 'unknown')] }, '診断が完了しました: 問題あり 1 件'],
  ['diagnosis all ok', { busy: busy('diagnosis') }, { type: 'diagnosisDone', health: { status: 'ok', app: '', platform: '', message: '' }, results: [item('a', 'ok')] }, '診断が完了しました: 問題なし'],
  ['diagnosis failed', { busy: busy('diagnosis') }, { type: 'actionFailed', text: 'x', busy: 'diagnosis' }, '診断に失敗しました'],
  ['survey asked for', { busy: busy('refresh') }, { type: 'scanRefreshed', result: scan([network('a'), network('b')]), at: 0 }, '周辺 Wi-Fi を更新しました: 2 件'],
  ['survey polled', {}, { type: 'scanPolled', result: scan([network('a')]), time: 't' }, null],
  ['poll failed', {}, { type: 'scanPollFailed', text: 'x' }, '周辺 Wi-Fi の自動更新に失敗しました'],
  ['router check', { busy: busy('stability') }, { type: 'stabilityDone', result: { target: 'g', sent: 1, received: 1, lossPercent: 0, averageMs: 1, samples: [] } }, 'ルーターの安定性確認が完了しました'],
  ['router check failed', { busy: busy('stability') }, { type: 'actionFailed', text: 'x', busy: 'stability' }, 'ルーターの安定性確認に失敗しました'],
  ['LAN list', { busy: busy('lan') }, { type: 'lanDone', result: { ...lan, devices: [{ ipAddress: '1', macAddress: 'm', entryType: 'dynamic', interface: 'i' }] } }, 'LAN の確認が完了しました: 端末 1 件'],
  ['port check failed', { busy: busy('port') }, { type: 'actionFailed', text: 'x', busy: 'port' }, 'ポート確認に失敗しました'],
  ['report copied', { busy: busy('copy') }, { type: 'reportDone', text: 'レポートをクリップボードにコピーしました。', busy: 'copy' }, 'レポートをコピーしました'],
  ['report saved', { busy: busy('save') }, { type: 'reportDone', text: 'レポートを保存しました: C:\\r.txt', busy: 'save' }, 'レポートを保存しました'],
  ['CSV saved', { csv: { ...initialState.csv, lan: { busy: true, error: '' } } }, { type: 'csvSaved', kind: 'lan', path: 'p' }, 'LAN の CSV を保存しました'],
  ['CSV failed', { csv: { ...initialState.csv, ping: { busy: true, error: '' } } }, { type: 'csvFailed', kind: 'ping', text: 'x' }, '継続 ping の CSV 保存に失敗しました'],
  ['vendors known', {}, { type: 'vendorsKnown', addresses: ['a', 'b'], vendors: ['X', null] }, 'ベンダーを 2 件確認しました'],
  ['continuous ping failed', { pingRunning: true, pingRun: 1 }, { type: 'pingFailed', run: 1, text: 'x' }, '継続 ping に失敗しました'],
  ['a view change', {}, { type: 'setView', view: 'lan' }, null],
];

describe('announcement of a finished command', () => {
  it.each(CASES)('%s', (_, before, action, said) => {
    const s = at(before);
    expect(announcement(s, reduce(s, action))).toBe(said);
  });

  it('reports every step of the store, once each', () => {
    const store = createStore(at({}));
    const said: string[] = [];
    const stop = watchAnnouncements(store, (t) => said.push(t));
    store.dispatch({ type: 'actionStarted', busy: 'lan' });
    store.dispatch({ type: 'lanDone', result: lan });
    store.dispatch({ type: 'actionStarted', busy: 'lan' });
    store.dispatch({ type: 'lanDone', result: lan });
    stop();
    store.dispatch({ type: 'actionStarted', busy: 'lan' });
    store.dispatch({ type: 'lanDone', result: lan });
    expect(said).toEqual(['LAN の確認が完了しました: 端末 0 件', 'LAN の確認が完了しました: 端末 0 件']);
  });

  it('is put in the page’s one polite region, again when the same sentence comes twice', async () => {
    const fake = pendingInvoke();
    const { container } = renderApp(fake.invoke);
    const regions = container.querySelectorAll('[aria-live]');
    expect(regions).toHaveLength(1);
    expect(regions[0].getAttribute('aria-live')).toBe('polite');
    const region = regions[0];
    const spoken: Array<Element | null> = [];
    for (const round of [0, 1]) {
      fireEvent.click(screen.getByText('診断開始'));
      act(() => {
        fake.of('health_check')[round].resolve({ status: 'ok', app: '', platform: '', message: '' });
        fake.of('run_basic_diagnosis')[round].resolve([item('a', 'error'), item('b', 'warning'), item('c', 'ok')]);
      });
      await waitFor(() => expect(region.textContent).toBe('診断が完了しました: 問題あり 2 件'));
      spoken.push(region.firstElementChild);
    }
    // A new node each time, which a reader announces even with the same words.
    expect(spoken[0]).not.toBeNull();
    expect(spoken[1]).not.toBe(spoken[0]);
  });
});
