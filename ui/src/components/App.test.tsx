import { fireEvent, screen } from '@testing-library/preact';
import { describe, expect, it } from 'vitest';
import { answeringInvoke, renderApp } from '../testUtils';

describe('page frame', () => {
  it('shows the header, six tabs in order and only the current view', () => {
    const { container } = renderApp(answeringInvoke({}).invoke);
    expect(screen.getByText('メンテナンスPC用ネットワーク診断')).toBeTruthy();
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('現場診断ツール');
    expect(screen.getByText('作業員向け').className).toBe('status-pill');

    const tabs = screen.getByRole('navigation', { name: '表示切り替え' }).querySelectorAll('button');
    expect([...tabs].map((t) => t.textContent)).toEqual(['基本診断', 'Wi-Fi', 'ルーター', 'LAN', 'コマンド', 'レポート']);
    expect(tabs[0].classList.contains('active')).toBe(true);

    fireEvent.click(tabs[2]);
    expect(tabs[2].classList.contains('active')).toBe(true);
    expect(tabs[0].classList.contains('active')).toBe(false);
    expect(container.querySelectorAll('.view-panel')).toHaveLength(1);
    expect(screen.getByRole('heading', { level: 2 }).textContent).toBe('ルーター');
  });

  it('keeps the message and error lines across tab changes', () => {
    renderApp(answeringInvoke({}).invoke, { message: '保存しました', error: 'Command x not found' });
    fireEvent.click(screen.getByText('LAN'));
    fireEvent.click(screen.getByText('レポート'));
    expect(screen.getByRole('status').textContent).toBe('保存しました');
    expect(screen.getByRole('alert').textContent).toBe('エラー: Command x not found');
    expect(screen.getByRole('alert').className).toBe('error-message');
  });
});
