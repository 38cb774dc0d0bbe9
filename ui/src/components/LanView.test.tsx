import { fireEvent, screen, waitFor } from '@testing-library/preact';
import { describe, expect, it } from 'vitest';
import { answeringInvoke, renderApp } from '../testUtils';

const ports = [
  { port: 22, label: 'SSH', open: false, status: '閉じている、または応答がありません', elapsedMs: 301 },
  { port: 80, label: 'Web', open: true, status: '開いている可能性があります', elapsedMs: 2 },
];

describe('lan view', () => {
  it('reads the neighbours, fills the port target by double click and checks the ports', async () => {
    const { invoke, calls } = answeringInvoke({
      read_lan_neighbors: () => ({
        count: 1,
        devices: [{ ipAddress: '192.168.1.20', macAddress: '00-1a-2b-3c-4d-5e', entryType: 'dynamic', interface: '192.168.1.10' }],
        message: 'LAN 内で既に確認済みの端末情報を読み取りました。',
      }),
      lookup_vendors: () => ({ vendors: ['Example Networks, Inc.'] }),
      check_common_ports: (args) => ({ target: String(args.target).trim(), checkedCount: 2, ports, message: '代表ポートだけを確認しました。' }),
    });
    const { container } = renderApp(invoke, { view: 'lan' });
    const button = screen.getByText('ポート確認', { selector: 'button' }) as HTMLButtonElement;
    const field = screen.getByLabelText('対象IPv4') as HTMLInputElement;
    const box = screen.getByLabelText('代表ポートのみ確認') as HTMLInputElement;
    expect(field.placeholder).toBe('192.168.1.1');
    expect(button.disabled).toBe(true);

    fireEvent.click(screen.getByText('LANを確認'));
    await waitFor(() => screen.getByText('1件'));
    const row = container.querySelector('.lan-row:not(.list-header)') as HTMLElement;
    expect(row.title).toBe('ダブルクリックでポート確認対象にセット');
    await waitFor(() => screen.getByText('Example Networks, Inc.'));
    expect([...row.querySelectorAll('.cell')].map((c) => c.textContent)).toEqual([
      '192.168.1.20 / dynamic', '00-1a-2b-3c-4d-5e', '192.168.1.10', 'Example Networks, Inc.',
    ]);
    expect((row.querySelector('.cell-vendor') as HTMLElement).title).toBe('Example Networks, Inc.');

    fireEvent.dblClick(row);
    expect(field.value).toBe('192.168.1.20');
    expect(box.checked).toBe(true);
    expect(calls.map((c) => c.command)).toEqual(['read_lan_neighbors', 'lookup_vendors']);

    // Blanks alone or an unticked box keep the button disabled.
    fireEvent.input(field, { target: { value: '   ' } });
    expect(button.disabled).toBe(true);
    fireEvent.input(field, { target: { value: ' 192.168.1.20 ' } });
    expect(button.disabled).toBe(false);
    fireEvent.click(box);
    expect(button.disabled).toBe(true);
    fireEvent.click(box);

    fireEvent.click(button);
    await waitFor(() => screen.getByText('2件'));
    expect(calls[2]).toEqual({ command: 'check_common_ports', args: { target: ' 192.168.1.20 ', confirmed: true } });
    expect([...container.querySelectorAll('.port-row')].map((r) => r.className)).toEqual(['port-row closed', 'port-row open']);
    expect(container.querySelector('.port-row.open')?.textContent).toBe('80Web開いている可能性があります2 ms');

    // The result names its target, and says so once the field names another.
    const target = () => container.querySelector('.port-list')?.parentElement?.querySelector('.result-target');
    expect([target()?.textContent, target()?.className]).toEqual(['対象: 192.168.1.20', 'result-target']);
    fireEvent.input(field, { target: { value: '192.168.1.30' } });
    expect([target()?.textContent, target()?.className]).toEqual(['対象: 192.168.1.20（入力中の 192.168.1.30 の結果ではありません）', 'result-target stale']);
  });

  it('shows a failed port check beside its button, and clears it when the check starts again', async () => {
    let answer: Promise<unknown> = Promise.reject('対象はローカルIPv4アドレスのみです');
    const { invoke } = answeringInvoke({ check_common_ports: () => answer });
    const { container } = renderApp(invoke, { view: 'lan', portTarget: '8.8.8.8', portConfirmed: true });
    fireEvent.click(screen.getByText('ポート確認', { selector: 'button' }));
    await waitFor(() => screen.getByRole('alert'));
    expect(screen.getByRole('alert').closest('.tool-panel')?.querySelector('h3')?.textContent).toBe('ポート確認');
    answer = new Promise(() => {});
    fireEvent.click(screen.getByText('ポート確認', { selector: 'button' }));
    expect(container.querySelector('.error-message')).toBeNull();
  });

  it('says so when the table is empty', async () => {
    const { invoke } = answeringInvoke({ read_lan_neighbors: () => ({ count: 0, devices: [], message: 'arp を実行できませんでした' }) });
    renderApp(invoke, { view: 'lan' });
    fireEvent.click(screen.getByText('LANを確認'));
    await waitFor(() => screen.getByText('LAN内デバイス情報は取得できませんでした。'));
    expect(screen.getByText('基本診断後、LAN関連の状態をここに表示します。')).toBeTruthy();
  });
});
