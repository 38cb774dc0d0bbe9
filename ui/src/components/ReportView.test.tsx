import { fireEvent, screen, waitFor } from '@testing-library/preact';
import { describe, expect, it, vi } from 'vitest';
import { answeringInvoke, flush, item, pendingInvoke, renderApp, sample, scan, network } from '../testUtils';

describe('report view', () => {
  it('is unavailable before the first diagnosis with the mask box ticked', () => {
    renderApp(answeringInvoke({}).invoke, { view: 'report' });
    const box = screen.getByLabelText('共有用に SSID/IP などをマスク') as HTMLInputElement;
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

    fireEvent.click(screen.getByLabelText('共有用に SSID/IP などをマスク'));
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

  it('sends what each view holds for the work report and lists the sections', async () => {
    const writeClipboard = vi.fn().mockResolvedValue(undefined);
    const { invoke, calls } = answeringInvoke({ build_work_report: () => 'work report' });
    const samples = [sample(1, true, 5), sample(2, false, 1000)];
    const wifi = scan([network('aa:bb:cc:dd:ee:ff')]);
    renderApp(invoke, { view: 'report', pingTarget: '192.168.1.1', pingSamples: samples, scan: wifi }, { writeClipboard });
    // Nothing of the diagnosis yet: the diagnosis report is unavailable.
    expect((screen.getByText('コピー') as HTMLButtonElement).disabled).toBe(true);
    expect(screen.queryByRole('list', { name: '含まれる項目' })).toBeNull();

    fireEvent.click(screen.getByLabelText('作業レポート'));
    const list = screen.getByRole('list', { name: '含まれる項目' });
    expect([...list.querySelectorAll('li')].map((li) => li.textContent)).toEqual([
      '基本診断: 未実施',
      'ルーター安定性: 未実施',
      '継続 ping: 含める',
      '周辺 Wi-Fi: 含める',
      'LAN 端末: 未実施',
      'ポート確認: 未実施',
    ]);
    fireEvent.click(screen.getByText('コピー'));
    await waitFor(() => screen.getByText('レポートをクリップボードにコピーしました。'));
    expect(writeClipboard).toHaveBeenCalledWith('work report');
    // The survey in the store also asks for its vendors; only the report call matters here.
    expect(calls.filter((c) => c.command !== 'lookup_vendors')).toEqual([
      {
        command: 'build_work_report',
        args: {
          masked: true,
          diagnosis: null,
          diagnosisBefore: null,
          stability: null,
          ping: { target: '192.168.1.1', samples },
          wifi,
          lan: null,
          ports: null,
        },
      },
    ]);
  });

  it('saves once for a double click and shows the busy state', async () => {
    const { invoke, of } = pendingInvoke();
    renderApp(invoke, { view: 'report', results: [item('a', 'ok')], selectedId: 'a' });
    const save = screen.getByText('保存') as HTMLButtonElement;
    fireEvent.click(save);
    fireEvent.click(save);
    await flush();
    expect(of('save_report')).toHaveLength(1);
    expect((screen.getByText('保存中…') as HTMLButtonElement).disabled).toBe(true);
    of('save_report')[0].resolve({ path: '/r/korrin-report-1.txt' });
    await waitFor(() => screen.getByText('レポートを保存しました: /r/korrin-report-1.txt'));
    expect((screen.getByText('保存') as HTMLButtonElement).disabled).toBe(false);
    fireEvent.click(screen.getByText('保存'));
    await flush();
    expect(of('save_report')).toHaveLength(2);
  });
});
