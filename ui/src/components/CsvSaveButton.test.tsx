import { fireEvent, screen, waitFor, within } from '@testing-library/preact';
import { describe, expect, it } from 'vitest';
import type { AppState, CsvKind } from '../store/state';
import { network, pendingInvoke, renderApp, sample, scan } from '../testUtils';
import type { LanNeighborsResult, PortCheckResult, StabilityCheckResult } from '../types';

const stability: StabilityCheckResult = {
  target: '192.168.1.1',
  sent: 5,
  received: 4,
  lossPercent: 20,
  averageMs: 31,
  samples: [sample(1, true, 30), sample(2, false, 2012)],
};
const lan: LanNeighborsResult = {
  count: 1,
  devices: [{ ipAddress: '192.168.1.20', macAddress: '00-11-22-33-44-55', entryType: 'dynamic', interface: '192.168.1.5' }],
  message: 'lan ok',
};
const port: PortCheckResult = {
  target: '192.168.1.20',
  checkedCount: 1,
  ports: [{ port: 80, label: 'Web', open: true, status: 'open', elapsedMs: 3 }],
  message: 'ports ok',
};
const pingSamples = [
  { ...sample(1, true, 4), takenAt: 1797425858000 },
  { ...sample(2, false, 1000), takenAt: 1797425859500 },
];

// Per panel: the view it is in, a state with something to save and the record save_csv must get.
const PANELS: ReadonlyArray<{ kind: CsvKind; view: AppState['view']; state: Partial<AppState>; data: object }> = [
  { kind: 'ping', view: 'command', state: { pingTarget: '10.0.0.1', pingSamples }, data: { target: '10.0.0.1', samples: pingSamples } },
  { kind: 'stability', view: 'router', state: { stability }, data: stability },
  { kind: 'wifi', view: 'wifi', state: { scan: scan([network('aa:bb:cc:dd:ee:01')]), autoRefresh: false }, data: scan([network('aa:bb:cc:dd:ee:01')]) },
  { kind: 'lan', view: 'lan', state: { lan }, data: lan },
  { kind: 'ports', view: 'lan', state: { port }, data: port },
];

const csvButton = (container: Element, kind: CsvKind) =>
  container.querySelector(`button[data-csv="${kind}"]`) as HTMLButtonElement;

describe('CSV 保存', () => {
  it('is in each tool panel and stays disabled while the panel has nothing to save', () => {
    for (const { kind, view } of PANELS) {
      const { container, unmount } = renderApp(pendingInvoke().invoke, { view, autoRefresh: false });
      const button = csvButton(container, kind);
      expect(button?.textContent, kind).toBe('CSV 保存');
      expect(button.disabled, kind).toBe(true);
      unmount();
    }
    // A scan or a neighbour table without rows has nothing either.
    const { container } = renderApp(pendingInvoke().invoke, { view: 'lan', lan: { ...lan, count: 0, devices: [] } });
    expect(csvButton(container, 'lan').disabled).toBe(true);
  });

  it('sends one save_csv per click with the view’s record and shows the saved path', async () => {
    for (const { kind, view, state, data } of PANELS) {
      const fake = pendingInvoke();
      const { container, store, unmount } = renderApp(fake.invoke, { view, maskReport: kind !== 'lan', ...state });
      const button = csvButton(container, kind);
      expect(button.disabled, kind).toBe(false);
      fireEvent.click(button);
      fireEvent.click(button);
      expect(fake.of('save_csv').map((c) => c.args), kind).toEqual([{ kind, masked: kind !== 'lan', data }]);
      expect(button.disabled, kind).toBe(true);
      expect(button.textContent, kind).toBe('保存中…');
      expect(button.getAttribute('aria-busy'), kind).toBe('true');

      fake.of('save_csv')[0].resolve({ path: `C:\\Users\\w\\Documents\\korrin-reports\\korrin-${kind}-20261217-140305.csv` });
      await waitFor(() => expect(store.getState().csv[kind].busy).toBe(false));
      expect(screen.getByRole('status').textContent).toBe(
        `CSV を保存しました: C:\\Users\\w\\Documents\\korrin-reports\\korrin-${kind}-20261217-140305.csv`,
      );
      expect(button.textContent).toBe('CSV 保存');
      expect(button.disabled).toBe(false);
      unmount();
    }
  });

  it('names both folders when the file went to the fallback folder', async () => {
    const fake = pendingInvoke();
    const { container, store } = renderApp(fake.invoke, { view: 'lan', lan });
    fireEvent.click(csvButton(container, 'lan'));
    fake.of('save_csv')[0].resolve({
      path: 'C:\\Users\\w\\AppData\\Local\\korrin\\reports\\korrin-lan-20261217-140305.csv',
      fallbackFrom: 'C:\\Users\\w\\Documents\\korrin-reports',
    });
    await waitFor(() => expect(store.getState().csv.lan.busy).toBe(false));
    expect(screen.getByRole('status').textContent).toBe(
      'ドキュメント フォルダー（C:\\Users\\w\\Documents\\korrin-reports）に保存できなかったため、' +
        'CSV を C:\\Users\\w\\AppData\\Local\\korrin\\reports\\korrin-lan-20261217-140305.csv に保存しました。',
    );
  });

  it('shows a failure beside its own button, not in the error line, and clears it on the next try', async () => {
    const fake = pendingInvoke();
    const { container, store } = renderApp(fake.invoke, { view: 'lan', lan, port, message: 'old' });
    fireEvent.click(csvButton(container, 'ports'));
    expect(store.getState().message).toBe('');
    fake.of('save_csv')[0].reject('アクセスが拒否されました。 (os error 5)');
    const ports = csvButton(container, 'ports').parentElement as HTMLElement;
    await waitFor(() => within(ports).getByRole('alert'));
    expect(within(ports).getByRole('alert').textContent).toBe('CSV を保存できませんでした: アクセスが拒否されました。 (os error 5)');
    expect(container.querySelector('.error-message')).toBeNull();
    // The other panel's button knows nothing of it.
    expect(within(csvButton(container, 'lan').parentElement as HTMLElement).queryByRole('alert')).toBeNull();

    fireEvent.click(csvButton(container, 'ports'));
    expect(within(ports).queryByRole('alert')).toBeNull();
    expect(fake.of('save_csv')).toHaveLength(2);
  });
});
