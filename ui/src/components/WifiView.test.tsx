import { fireEvent, screen } from '@testing-library/preact';
import { describe, expect, it } from 'vitest';
import { initialState } from '../store/state';
import { item, network, pendingInvoke, renderApp, scan } from '../testUtils';

const hostile = '<img src=x onerror=alert(1)>';

describe('wi-fi view', () => {
  it('renders tool output as text, never as markup', () => {
    const { container } = renderApp(pendingInvoke().invoke, {
      view: 'wifi',
      autoRefresh: false,
      results: [item('wifi', 'warning', { title: 'Wi-Fi', summary: hostile })],
      selectedId: 'wifi',
      selectedBssid: 'aa:bb',
      scan: {
        ...scan([network('aa:bb', { ssid: hostile, authentication: '<b>x</b>' }), network('cc:dd', { ssid: '' })]),
        channelSummary: [{ channel: '<i>6</i>', count: 2, strongestSignal: '80%' }],
      },
    });
    expect(container.querySelector('img, b, i')).toBeNull();
    expect(screen.getAllByText(hostile).length).toBeGreaterThanOrEqual(2);
    expect(screen.getByText(`対象: ${hostile} / aa:bb`)).toBeTruthy();
    expect(screen.getByText('(非公開)')).toBeTruthy();
  });

  it('lists the scan, selects a row and follows it with the monitor', () => {
    const history = Array.from({ length: 14 }, (_, i) => ({ time: `10:00:${i}`, signal: `${50 + i}%`, channel: '36', radioType: '802.11ac' }));
    const { container, store } = renderApp(pendingInvoke().invoke, {
      view: 'wifi',
      autoRefresh: false,
      selectedBssid: 'aa',
      monitor: true,
      history,
      scan: { ...scan([network('aa'), network('bb', { signal: '40%', band: '5 GHz', radioType: '802.11ac' })]), message: '周辺Wi-Fiを取得しました' },
    });
    expect(screen.getByText('基本診断後、Wi-Fi関連の状態をここに表示します。')).toBeTruthy();
    expect(screen.getByText('自動更新開始').className).toBe('button secondary-button');
    expect(screen.getByText('電波監視停止').className).toBe('button danger-button');
    expect(screen.getByText('2件')).toBeTruthy();
    expect(screen.getByText('10:00:13 / ch 36 / 802.11ac')).toBeTruthy();
    expect(container.querySelectorAll('.history-tile')).toHaveLength(12);
    expect(container.querySelector('.history-tile')?.textContent).toBe('10:00:252%ch 36');

    const rows = container.querySelectorAll('.wifi-row:not(.list-header)');
    expect([...rows[1].querySelectorAll('.cell')].map((c) => c.textContent)).toEqual([
      'net-bb', 'bb', 'ch 6', '40%', '802.11ac / 5 GHz', 'WPA2-Personal', '',
    ]);
    fireEvent.click(rows[1]);
    expect(store.getState()).toMatchObject({ selectedBssid: 'bb', history: [] });
    expect(rows[1].classList.contains('selected')).toBe(true);
    expect(container.querySelector('.monitor-panel')).toBeNull();
  });

  it('shows the empty texts and keeps the monitor switch disabled without a selection', () => {
    const { container } = renderApp(pendingInvoke().invoke, { ...initialState, view: 'wifi', autoRefresh: false });
    expect(screen.getByText('Wi-Fiビューを開くと自動更新を開始します。')).toBeTruthy();
    expect((screen.getByText('電波監視開始') as HTMLButtonElement).disabled).toBe(true);
    expect(screen.getByText('一覧から対象を選択')).toBeTruthy();
    expect(container.querySelector('.wifi-list')).toBeNull();
  });
});
