import { fireEvent, screen, waitFor } from '@testing-library/preact';
import { describe, expect, it } from 'vitest';
import { answeringInvoke, item, renderApp } from '../testUtils';

describe('diagnosis view', () => {
  it('runs a diagnosis and shows the sorted rows, the selection and its details', async () => {
    const results = [
      item('dns', 'ok', { title: 'DNS', evidence: [{ label: 'DNS', value: '192.168.1.1' }, { label: '確認方法', value: 'Get-NetIPConfiguration' }] }),
      item('wifi', 'warning', { title: 'Wi-Fi' }),
      item('gateway', 'error', { title: 'ゲートウェイ', summary: 'ゲートウェイがありません' }),
    ];
    const { invoke } = answeringInvoke({
      health_check: () => ({ status: 'ok', app: 'Korrin', platform: 'windows', message: 'ready' }),
      run_basic_diagnosis: () => results,
    });
    const { container } = renderApp(invoke);
    expect(screen.getByText('未実行')).toBeTruthy();
    expect(screen.getByText('接続状態、IP、ルーター、DNS、Wi-Fiを確認')).toBeTruthy();
    expect(container.querySelector('.empty-state')?.textContent).toBe('診断開始後、左に項目一覧、右に選択項目の詳細を表示します。');

    fireEvent.click(screen.getByText('診断開始'));
    expect((screen.getByText('診断中...') as HTMLButtonElement).disabled).toBe(true);
    await waitFor(() => screen.getByText('3件'));
    expect(screen.getByText('状態: ok / windows')).toBeTruthy();

    const rows = [...container.querySelectorAll('.diagnosis-row')];
    expect(rows.map((r) => r.querySelector('strong')?.textContent)).toEqual(['ゲートウェイ', 'Wi-Fi', 'DNS']);
    expect(rows[0].className).toBe('diagnosis-row error selected');
    const detail = screen.getByRole('article', { name: '診断詳細' });
    expect(detail.querySelector('h3')?.textContent).toBe('ゲートウェイ');
    expect(detail.querySelector('.result-status')?.textContent).toBe('問題あり');
    expect(detail.querySelector('.evidence-list')).toBeNull();

    fireEvent.click(rows[2]);
    expect(rows[2].classList.contains('selected')).toBe(true);
    const entries = [...detail.querySelectorAll('.evidence-list dt, .evidence-list dd')].map((e) => e.textContent);
    expect(entries).toEqual(['DNS', '192.168.1.1', '確認方法', 'Get-NetIPConfiguration']);
  });
});
