import { fireEvent, screen } from '@testing-library/preact';
import { describe, expect, it } from 'vitest';
import { initialState } from '../store/state';
import { flush, item, network, pendingInvoke, renderApp, scan } from '../testUtils';
import type { WifiScanResult } from '../types';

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
      scan: { ...scan([network('aa'), network('bb', { signal: '40%', band: '5 GHz', radioType: '802.11ac' })]), message: '周辺 Wi-Fi を取得しました' },
    });
    expect(screen.getByText('基本診断後、Wi-Fi 関連の状態をここに表示します。')).toBeTruthy();
    // The switches change their label and carry no pressed state; the state is a neutral line.
    const auto = screen.getByText('自動更新を再開');
    expect(auto.className).toBe('button secondary-button');
    expect(auto.hasAttribute('aria-pressed')).toBe(false);
    expect(screen.getByText('自動更新: 停止中').className).toBe('state-note');
    expect(screen.getByText('信号監視を止める').hasAttribute('aria-pressed')).toBe(false);
    expect(screen.getByText('2 件')).toBeTruthy();
    // The chart first, then the latest reading; no tiles that repeat the chart.
    const monitor = container.querySelector('.monitor-panel')!;
    expect([...monitor.children].map((c) => c.className)).toEqual(['signal-chart-box', 'monitor-latest']);
    expect(monitor.querySelector('.signal-chart-box svg.signal-chart')).not.toBeNull();
    expect(monitor.querySelector('.monitor-latest')?.textContent).toBe('最新63%10:00:13 / チャンネル 36 / 802.11ac');
    expect(container.querySelector('.history-tile')).toBeNull();

    const table = container.querySelector('table.wifi-table')!;
    expect([...table.querySelectorAll('th')].map((h) => [h.textContent, h.getAttribute('scope')])).toEqual(
      ['SSID', 'BSSID', 'チャンネル', '信号', '規格 / 帯域', '認証', 'ベンダー'].map((t) => [t, 'col']),
    );
    const rows = table.querySelectorAll('tbody tr');
    expect([...rows[1].querySelectorAll('td')].map((c) => c.textContent)).toEqual([
      'net-bb', 'bb', '6', '40%', '802.11ac 5 GHz', 'WPA2-Personal', '',
    ]);
    fireEvent.click(rows[1]);
    expect(store.getState()).toMatchObject({ selectedBssid: 'bb', history: [] });
    expect(rows[1].classList.contains('selected')).toBe(true);
    expect(rows[1].textContent).toContain('選択中');
    expect(container.querySelector('.monitor-panel')).toBeNull();
  });

  it('shows the empty texts and keeps the monitor switch disabled without a selection', () => {
    const { container } = renderApp(pendingInvoke().invoke, { ...initialState, view: 'wifi', autoRefresh: false });
    expect(screen.getByText('Wi-Fi ビューを開くと自動更新を開始します。')).toBeTruthy();
    expect((screen.getByText('信号監視を開始') as HTMLButtonElement).disabled).toBe(true);
    expect(screen.getByText('一覧から対象を選択')).toBeTruthy();
    expect(container.querySelector('.wifi-table')).toBeNull();
  });

  it('keys rows by BSSID: a reordered answer keeps the focus, the selection and the row element on their access point', async () => {
    const { container, store } = renderApp(pendingInvoke().invoke, {
      view: 'wifi',
      autoRefresh: false,
      selectedBssid: 'bb',
      scan: scan([network('aa', { signal: '90%' }), network('bb', { signal: '60%' }), network('cc', { signal: '30%' })]),
    });
    const rowOf = (key: string) => container.querySelector<HTMLElement>(`tr[data-key="${key}"]`)!;
    const order = () => [...container.querySelectorAll<HTMLElement>('tbody tr')].map((r) => r.dataset.key);
    const bb = rowOf('bb');
    const cc = rowOf('cc');
    cc.querySelector<HTMLElement>('.row-button')!.focus();
    // Another reading: the letter case of one address differs and the order is reversed.
    store.dispatch({
      type: 'scanPolled',
      time: 't',
      result: scan([network('CC', { signal: '95%' }), network('aa', { signal: '70%' }), network('bb', { signal: '60%' })]),
    });
    await flush();
    expect(order()).toEqual(['cc', 'aa', 'bb']);
    expect(rowOf('bb')).toBe(bb);
    expect(rowOf('cc')).toBe(cc);
    expect(document.activeElement?.closest('tr')?.dataset.key).toBe('cc');
    expect(container.querySelector('tr.selected')?.getAttribute('data-key')).toBe('bb');
    expect(cc.textContent).toContain('95%');
  });

  it('holds the order while the pointer is over the list, so the row under it stays its access point', async () => {
    const { container, store } = renderApp(pendingInvoke().invoke, {
      view: 'wifi',
      autoRefresh: false,
      scan: scan([network('aa', { signal: '90%' }), network('bb', { signal: '60%' })]),
    });
    const order = () => [...container.querySelectorAll<HTMLElement>('tbody tr')].map((r) => r.dataset.key);
    fireEvent.pointerEnter(container.querySelector('.wifi-table-wrap')!);
    store.dispatch({ type: 'scanPolled', time: 't', result: scan([network('cc'), network('bb', { signal: '95%' }), network('aa', { signal: '10%' })]) });
    await flush();
    expect(order()).toEqual(['aa', 'bb', 'cc']);
    fireEvent.pointerLeave(container.querySelector('.wifi-table-wrap')!);
    await flush();
    expect(order()).toEqual(['cc', 'bb', 'aa']);
  });

  it('marks the connected access point in words, and says so in the row name with what Enter does', () => {
    const { container, store } = renderApp(pendingInvoke().invoke, {
      view: 'wifi',
      autoRefresh: false,
      selectedBssid: 'aa',
      scan: { ...scan([network('aa'), network('bb', { ssid: '' })]), connectedBssid: 'BB' },
    });
    const connected = container.querySelectorAll('tr.connected');
    expect(connected).toHaveLength(1);
    expect(connected[0].getAttribute('data-key')).toBe('bb');
    expect(connected[0].querySelector('.mark-connected')?.textContent).toBe('接続中');
    const button = connected[0].querySelector('.row-button')!;
    expect(button.getAttribute('aria-label')).toBe('(非公開) (bb)、接続中: Enter で信号監視の対象に選ぶ');
    expect(container.querySelector('tr[data-key="aa"] .row-button')?.getAttribute('aria-label')).toBe(
      'net-aa (aa)、選択中: Enter で信号監視の対象に選ぶ',
    );
    // Enter on the row's button is its click.
    fireEvent.click(button);
    expect(store.getState().selectedBssid).toBe('bb');
    expect(screen.getByText('対象: (非公開) / bb (接続中)')).toBeTruthy();
  });

  it('says how many were seen when the list was cut, and when the last fresh scan answered', () => {
    const networks = Array.from({ length: 30 }, (_, i) => network(`aa:${i}`, { ageSeconds: i === 0 ? 3 : i === 1 ? 125 : null }));
    const at = new Date(2026, 0, 5, 12, 3, 15).getTime();
    const { container } = renderApp(pendingInvoke().invoke, {
      view: 'wifi',
      autoRefresh: false,
      lastFreshScanAt: at,
      scan: { ...scan(networks), totalSeen: 40 },
    });
    expect(screen.getByText('上位 30 件 (全 40 件)')).toBeTruthy();
    expect(screen.getByText('最終スキャン 12:03:15')).toBeTruthy();
    expect(container.querySelector('th:last-child')?.textContent).toBe('確認');
    const ages = [...container.querySelectorAll('tbody tr td:last-child')].slice(0, 3).map((c) => c.textContent);
    expect(ages).toEqual(['3 秒前', '2 分前', '']);
  });

  it('counts without 全 when nothing was cut, and shows no age column on the tool path', () => {
    const cases: [Partial<WifiScanResult>, string][] = [
      [{ totalSeen: 2 }, '2 件'],
      [{}, '2 件'],
      [{ totalSeen: 0 }, '2 件'],
    ];
    for (const [extra, text] of cases) {
      const { container, unmount } = renderApp(pendingInvoke().invoke, {
        view: 'wifi',
        autoRefresh: false,
        scan: { ...scan([network('aa'), network('bb')]), ...extra },
      });
      expect(container.querySelector('.wifi-result strong')?.textContent).toBe(text);
      expect(container.querySelector('.scan-time')).toBeNull();
      expect([...container.querySelectorAll('th')].map((h) => h.textContent)).not.toContain('確認');
      unmount();
    }
  });

  it('leaves out channel-graph names that would overlap and says how many', () => {
    // Ten access points on one channel at nearly the same height.
    const crowded = Array.from({ length: 10 }, (_, i) =>
      network(`aa:${i}`, { ssid: `crowded-${i}`, channel: '36', band: '5 GHz', signal: `${70 + (i % 2)}%` }),
    );
    const { container } = renderApp(pendingInvoke().invoke, { view: 'wifi', autoRefresh: false, scan: scan(crowded) });
    const labels = container.querySelectorAll('.channel-chart text.ap-label').length;
    expect(labels).toBeGreaterThan(0);
    expect(labels).toBeLessThan(10);
    expect(container.querySelector('.band-graph .chart-note')?.textContent).toBe(
      `重なるため ${10 - labels} 件の名前を省略しました (名前は一覧で確認できます)。`,
    );
    expect(screen.getByText('5 GHz (縦軸: 信号 %, 横軸: チャンネル)')).toBeTruthy();
  });
});
