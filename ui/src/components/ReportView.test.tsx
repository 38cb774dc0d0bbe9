import { fireEvent, screen, waitFor } from '@testing-library/preact';
import { describe, expect, it, vi } from 'vitest';
import { answeringInvoke, item, renderApp } from '../testUtils';

describe('report view', () => {
  it('is unavailable before the first diagnosis with the mask box ticked', () => {
    renderApp(answeringInvoke({}).invoke, { view: 'report' });
    const box = screen.getByLabelText('共有用にSSID/IPなどをマスク') as HTMLInputElement;
    expect(box.checked).toBe(true);
    expect(box.disabled).toBe(true);
    expect((screen.getByText('コピー') as HTMLButtonElement).disabled).toBe(true);
    expect((screen.getByText('保存') as HTMLButtonElement).disabled).toBe(true);
    expect(screen.getByText('診断後に作成')).toBeTruthy();
    expect(screen.getByText('先に基本診断を実行してください。')).toBeTruthy();
  });

  it('copies and saves the report with the mask setting', async () => {
    const writeClipboard = vi.fn().mockResolvedValue(undefined);
    const { invoke, calls } = answeringInvoke({
      build_report: (args) => `report masked=${String(args.masked)}`,
      save_report: () => ({ path: '/home/w/Documents/korrin-reports/korrin-report-1.txt' }),
    });
    const results = [item('a', 'ok')];
    renderApp(invoke, { view: 'report', results, selectedId: 'a' }, { writeClipboard });
    expect(screen.getByRole('toolbar', { name: 'レポート操作' })).toBeTruthy();
    expect(screen.getByText('作成可能')).toBeTruthy();

    fireEvent.click(screen.getByLabelText('共有用にSSID/IPなどをマスク'));
    fireEvent.click(screen.getByText('コピー'));
    await waitFor(() => screen.getByText('レポートをクリップボードにコピーしました。'));
    expect(writeClipboard).toHaveBeenCalledWith('report masked=false');

    fireEvent.click(screen.getByText('保存'));
    await waitFor(() => screen.getByText('レポートを保存しました: /home/w/Documents/korrin-reports/korrin-report-1.txt'));
    expect(calls.map((c) => [c.command, c.args])).toEqual([
      ['build_report', { results, masked: false }],
      ['save_report', { results, masked: false }],
    ]);
  });
});
