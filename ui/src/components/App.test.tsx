import { fireEvent, screen } from '@testing-library/preact';
import { describe, expect, it } from 'vitest';
import { answeringInvoke, renderApp } from '../testUtils';

describe('page frame', () => {
  it('shows the header, six tabs in order and only the current view', () => {
    const { container } = renderApp(answeringInvoke({}).invoke);
    expect(screen.getByText('メンテナンス PC 用ネットワーク診断')).toBeTruthy();
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('現場診断ツール');
    expect(screen.getByText('作業員向け').className).toBe('status-pill');

    const tabs = screen.getByRole('navigation', { name: '表示切り替え' }).querySelectorAll('button');
    expect([...tabs].map((t) => t.textContent)).toEqual(['基本診断', 'Wi-Fi', 'ルーター', 'LAN', '継続 ping', 'レポート']);
    expect(tabs[0].classList.contains('active')).toBe(true);

    fireEvent.click(tabs[2]);
    expect(tabs[2].classList.contains('active')).toBe(true);
    expect(tabs[0].classList.contains('active')).toBe(false);
    expect(container.querySelectorAll('.view-panel')).toHaveLength(1);
    expect(screen.getByRole('heading', { level: 2 }).textContent).toBe('ルーター');
  });

  it('shows the lines beside the control that wrote them and clears them with the view', () => {
    const { container } = renderApp(answeringInvoke({}).invoke, { view: 'lan', error: 'Command x not found', linesAt: 'port' });
    const alert = screen.getByRole('alert');
    expect(alert.textContent).toBe('エラー: Command x not found');
    expect(alert.className).toBe('error-message');
    expect(alert.closest('.tool-panel')?.getAttribute('aria-labelledby')).toBe('port-heading');
    fireEvent.click(screen.getByText('レポート'));
    fireEvent.click(screen.getByText('LAN'));
    expect(screen.queryByRole('alert')).toBeNull();
    expect(container.querySelector('.report-message')).toBeNull();
  });

  it('shows a line of the page itself above any view', () => {
    renderApp(answeringInvoke({}).invoke, { view: 'report', message: '再読み込み前の結果を復元しました。', linesAt: 'page' });
    const line = screen.getByRole('status');
    expect(line.textContent).toBe('再読み込み前の結果を復元しました。');
    expect(line.nextElementSibling?.classList.contains('view-panel')).toBe(true);
  });
});
