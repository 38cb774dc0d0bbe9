import { describe, expect, it, vi } from 'vitest';
import { item, pendingInvoke } from '../testUtils';
import { createActions } from './actions';
import { createStore, initialState, type AppState } from './state';

const health = { status: 'ok', app: 'Korrin', platform: 'windows', message: 'ready' };

function setup(state: Partial<AppState> = {}, writeClipboard = vi.fn().mockResolvedValue(undefined)) {
  const fake = pendingInvoke();
  const store = createStore({ ...initialState, ...state });
  const actions = createActions(store, fake.invoke, writeClipboard);
  return { fake, store, actions, writeClipboard };
}

describe('start diagnosis', () => {
  it('sends both calls together and applies them only when both have answered', async () => {
    const { fake, store, actions } = setup({ message: 'old message', error: 'old error' });
    const done = actions.startDiagnosis();
    expect(fake.calls.map((c) => [c.command, c.args])).toEqual([
      ['health_check', {}],
      ['run_basic_diagnosis', {}],
    ]);
    expect(store.getState()).toMatchObject({ message: '', error: '', busy: { diagnosis: true } });

    // A second press while busy sends nothing.
    void actions.startDiagnosis();
    expect(fake.calls).toHaveLength(2);

    fake.calls[0].resolve(health);
    await Promise.resolve();
    expect(store.getState().health).toBeNull();
    fake.calls[1].resolve([item('a', 'ok'), item('b', 'error')]);
    await done;
    expect(store.getState()).toMatchObject({ health, selectedId: 'b', busy: { diagnosis: false } });
  });

  it('on the first failure shows its text and changes nothing else', async () => {
    const prior = { health, results: [item('x', 'warning')], selectedId: 'x', stability: { target: 'g', sent: 5, received: 5, lossPercent: 0, averageMs: 3, samples: [] } };
    const { fake, store, actions } = setup(prior);
    const done = actions.startDiagnosis();
    fake.calls[1].reject('diagnosis broke');
    await done;
    // The late answer of the other call must not apply anything either.
    fake.calls[0].resolve({ ...health, platform: 'other' });
    await Promise.resolve();
    expect(store.getState()).toMatchObject({ ...prior, error: 'diagnosis broke', busy: { diagnosis: false } });
  });
});

describe('diagnosis progress', () => {
  it('lists each finished item the host reports before the answer, and skips what is no item', async () => {
    const { fake, store, actions } = setup();
    const done = actions.startDiagnosis();
    const onProgress = fake.of('run_basic_diagnosis')[0].onProgress;
    expect(onProgress).toBeTypeOf('function');
    expect(fake.of('health_check')[0].onProgress).toBeUndefined();
    onProgress?.(item('adapter', 'ok'));
    onProgress?.({ id: 'dns' });
    onProgress?.('text');
    onProgress?.(item('dns', 'warning'));
    expect(store.getState().progress.map((p) => p.id)).toEqual(['adapter', 'dns']);
    expect(store.getState().busy.diagnosis).toBe(true);
    fake.calls[0].resolve(health);
    fake.calls[1].resolve([item('adapter', 'ok'), item('dns', 'warning')]);
    await done;
    expect(store.getState()).toMatchObject({ progress: [], busy: { diagnosis: false } });
    expect(store.getState().results.map((r) => r.id)).toEqual(['dns', 'adapter']);
  });

  it('works from the answer alone when the host reports no progress', async () => {
    const { fake, store, actions } = setup();
    const done = actions.startDiagnosis();
    fake.calls[0].resolve(health);
    fake.calls[1].resolve([item('a', 'ok')]);
    await done;
    expect(store.getState().results).toEqual([item('a', 'ok')]);
  });
});

describe('tool actions', () => {
  it('sends the port target as typed with the confirmation, and only when allowed', async () => {
    const { fake, store, actions } = setup({ portTarget: ' 192.168.1.9 ', portConfirmed: false });
    await actions.checkPorts();
    expect(fake.calls).toHaveLength(0);
    store.dispatch({ type: 'setPortConfirmed', confirmed: true });
    const done = actions.checkPorts();
    expect(store.getState().busy.port).toBe(true);
    expect(fake.calls[0]).toMatchObject({ command: 'check_common_ports', args: { target: ' 192.168.1.9 ', confirmed: true } });
    fake.calls[0].reject('対象はローカルIPv4アドレスのみです');
    await done;
    expect(store.getState()).toMatchObject({ error: '対象はローカルIPv4アドレスのみです', busy: { port: false } });
  });

  it('copies the report text and reports it in the message line', async () => {
    const results = [item('a', 'ok')];
    const { fake, store, actions, writeClipboard } = setup({ results, selectedId: 'a', error: 'old' });
    const done = actions.copyReport();
    expect(fake.calls[0]).toMatchObject({ command: 'build_report', args: { results, masked: true } });
    fake.calls[0].resolve('ネットワーク診断レポート\r\n');
    await done;
    expect(writeClipboard).toHaveBeenCalledWith('ネットワーク診断レポート\r\n');
    expect(store.getState()).toMatchObject({ message: 'レポートをクリップボードにコピーしました。', error: '' });
  });

  it('treats a refused clipboard as a failure', async () => {
    const { fake, store, actions } = setup(
      { results: [item('a', 'ok')], selectedId: 'a' },
      vi.fn().mockRejectedValue(new DOMException('Write permission denied.', 'NotAllowedError')),
    );
    const done = actions.copyReport();
    fake.calls[0].resolve('text');
    await done;
    expect(store.getState()).toMatchObject({ message: '', error: 'Write permission denied.' });
  });

  it('saves with the mask setting and shows the path', async () => {
    const { fake, store, actions } = setup({ results: [item('a', 'ok')], selectedId: 'a', maskReport: false });
    const done = actions.saveReport();
    expect(fake.calls[0].args).toMatchObject({ masked: false });
    fake.calls[0].resolve({ path: 'C:\\Users\\w\\Documents\\korrin-reports\\korrin-report-1700000000.txt' });
    await done;
    expect(store.getState().message).toBe(
      'レポートを保存しました: C:\\Users\\w\\Documents\\korrin-reports\\korrin-report-1700000000.txt',
    );
  });

  it('names both folders when the report went to the fallback folder', async () => {
    const { fake, store, actions } = setup({ results: [item('a', 'ok')], selectedId: 'a' });
    const done = actions.saveReport();
    fake.calls[0].resolve({
      path: 'C:\\Users\\w\\AppData\\Local\\korrin\\reports\\korrin-report-1700000000-masked.txt',
      fallbackFrom: 'C:\\Users\\w\\Documents\\korrin-reports',
    });
    await done;
    expect(store.getState().message).toBe(
      'ドキュメント フォルダー（C:\\Users\\w\\Documents\\korrin-reports）に保存できなかったため、' +
        'レポートを C:\\Users\\w\\AppData\\Local\\korrin\\reports\\korrin-report-1700000000-masked.txt に保存しました。',
    );
  });

  it('names the Documents folder when the save is refused', async () => {
    const { fake, store, actions } = setup({ results: [item('a', 'ok')], selectedId: 'a' });
    const done = actions.saveReport();
    fake.calls[0].reject(new Error('Access is denied. (os error 5)'));
    await done;
    expect(store.getState()).toMatchObject({
      message: '',
      error: 'レポートを保存できませんでした（保存先: ドキュメント\\korrin-reports）: Access is denied. (os error 5)',
      busy: { save: false },
    });
  });

  it('sends no report before the first diagnosis', async () => {
    const { fake, actions } = setup();
    await actions.copyReport();
    await actions.saveReport();
    expect(fake.calls).toHaveLength(0);
  });
});
