import { fireEvent, screen, waitFor, within } from '@testing-library/preact';
import { describe, expect, it } from 'vitest';
import { answeringInvoke, item, renderApp } from '../testUtils';

const ports = [
  { port: 22, label: 'SSH', open: false, status: '閉じている、または応答がありません', elapsedMs: 301 },
  { port: 80, label: 'Web', open: true, status: '開いている可能性があります', elapsedMs: 2 },
];

const CONSENT = '確認 この PC から対象へ 6 つのポートの接続を試します';
const cells = (row: Element) => [...row.querySelectorAll('td')].map((c) => c.textContent);

function setup() {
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
  return {
    calls,
    container,
    button: screen.getByText('ポート確認', { selector: 'button' }) as HTMLButtonElement,
    field: screen.getByLabelText('対象 IPv4') as HTMLInputElement,
    box: screen.getByLabelText(CONSENT) as HTMLInputElement,
    missing: () => [...container.querySelectorAll('#port-missing li')].map((l) => l.textContent),
  };
}

describe('lan view', () => {
  it('reads the neighbours and fills the port target from a row', async () => {
    const { calls, container, button, field, box, missing } = setup();
    expect(field.placeholder).toBe('192.168.1.1');
    expect(button.disabled).toBe(true);
    expect(missing()).toEqual(['対象の IPv4 アドレスを入力してください', '確認にチェックを入れてください']);
    expect(button.getAttribute('aria-describedby')).toBe('port-missing');

    fireEvent.click(screen.getByText('LAN を確認'));
    await waitFor(() => screen.getByText('端末 1 件'));
    const table = container.querySelector('.lan-table') as HTMLTableElement;
    expect([...table.querySelectorAll('th')].map((h) => h.textContent)).toEqual(['IP アドレス / 種別', 'MAC アドレス / ベンダー', 'ポート確認']);
    expect(table.caption?.textContent).toBe('インターフェイス 192.168.1.10 — 端末 1 件');
    const row = container.querySelector('.lan-row') as HTMLElement;
    expect(row.title).toBe('ダブルクリックでポート確認の対象にします');
    await waitFor(() => screen.getByText('Example Networks, Inc.'));
    expect(cells(row)).toEqual(['192.168.1.20動的', '00-1a-2b-3c-4d-5eExample Networks, Inc.', '対象にする']);

    // The row's button, named for what it does, as Enter and Space press it; a double click does the same.
    fireEvent.click(screen.getByRole('button', { name: '192.168.1.20 をポート確認の対象にする' }));
    expect(field.value).toBe('192.168.1.20');
    expect(box.checked).toBe(true);
    expect(missing()).toEqual([]);
    fireEvent.input(field, { target: { value: '' } });
    fireEvent.dblClick(row);
    expect(field.value).toBe('192.168.1.20');
    expect(calls.map((c) => c.command)).toEqual(['read_lan_neighbors', 'lookup_vendors']);
  });

  it('checks the ports once the target and the consent are given, and says what an open port means', async () => {
    const { calls, container, button, field, box, missing } = setup();
    fireEvent.click(box);
    // Blanks alone or an unticked box keep the button disabled, and say so.
    fireEvent.input(field, { target: { value: '   ' } });
    expect([button.disabled, missing()]).toEqual([true, ['対象の IPv4 アドレスを入力してください']]);
    fireEvent.input(field, { target: { value: ' 192.168.1.20 ' } });
    expect([button.disabled, button.hasAttribute('aria-describedby')]).toEqual([false, false]);
    fireEvent.click(box);
    expect([button.disabled, missing()]).toEqual([true, ['確認にチェックを入れてください']]);
    fireEvent.click(box);
    expect(button.disabled).toBe(false);

    fireEvent.click(button);
    await waitFor(() => screen.getByText('2 件'));
    expect(calls[0]).toEqual({ command: 'check_common_ports', args: { target: ' 192.168.1.20 ', confirmed: true } });
    const portRows = [...container.querySelectorAll('.port-row')];
    expect(portRows.map((r) => r.className)).toEqual(['port-row closed', 'port-row open']);
    // The service and what an open port means, beside the native status.
    expect(portRows.map(cells)).toEqual([
      ['22', 'SSH (遠隔ログイン)', '閉じている、または応答がありません', '301 ms'],
      ['80', 'Web (HTTP)', '開いている可能性がありますWeb 画面があります。ルーターやプリンターの設定画面のことがあります。', '2 ms'],
    ]);

    // The result names its target, and says so once the field names another.
    const target = () => container.querySelector('.port-list')?.parentElement?.querySelector('.result-target');
    expect([target()?.textContent, target()?.className]).toEqual(['対象: 192.168.1.20', 'result-target']);
    fireEvent.input(field, { target: { value: '192.168.1.30' } });
    expect([target()?.textContent, target()?.className]).toEqual(['対象: 192.168.1.20（入力中の 192.168.1.30 の結果ではありません）', 'result-target stale']);
  });

  it('folds broadcast and multicast per interface, shows the interface once and marks the router', async () => {
    const entry = (ipAddress: string, macAddress: string, iface = '192.168.10.24') => ({ ipAddress, macAddress, entryType: 'static', interface: iface });
    const { invoke } = answeringInvoke({
      read_lan_neighbors: () => ({
        count: 6,
        devices: [
          entry('192.168.10.1', '02-1a-7c-4e-00-01'),
          entry('192.168.10.12', '3e-a1-55-09-7b-c2'),
          entry('192.168.10.255', 'ff-ff-ff-ff-ff-ff'),
          entry('224.0.0.22', '01-00-5e-00-00-16'),
          entry('172.22.175.255', 'ff-ff-ff-ff-ff-ff', '172.22.160.1'),
          entry('239.255.255.250', '01-00-5e-7f-ff-fa', '172.22.160.1'),
        ],
        message: 'ok',
      }),
      lookup_vendors: () => ({ vendors: [] }),
    });
    const results = [item('gateway', 'ok', { evidence: [{ label: 'ゲートウェイ', value: '192.168.10.1' }] })];
    const { container } = renderApp(invoke, { view: 'lan', results });
    fireEvent.click(screen.getByText('LAN を確認'));
    await waitFor(() => screen.getByText('端末 2 件'));

    const groups = [...container.querySelectorAll('.lan-group')];
    expect(groups.map((g) => g.querySelector('caption:not(.sr-caption), .lan-caption')?.textContent)).toEqual([
      'インターフェイス 192.168.10.24 — 端末 2 件',
      'インターフェイス 172.22.160.1 — 端末は見つかっていません',
    ]);
    expect(groups.map((g) => g.querySelector('summary')?.textContent)).toEqual(['ブロードキャスト / マルチキャスト 2 件', 'ブロードキャスト / マルチキャスト 2 件']);
    // The folded entries are no devices and are not offered as a port target.
    const folded = groups[0].querySelector('details') as HTMLDetailsElement;
    expect(folded.open).toBe(false);
    expect([...folded.querySelectorAll('tbody tr')].map(cells)).toEqual([
      ['192.168.10.255', 'ff-ff-ff-ff-ff-ff', 'ブロードキャスト'],
      ['224.0.0.22', '01-00-5e-00-00-16', 'マルチキャスト'],
    ]);
    expect(within(folded).queryAllByRole('button')).toEqual([]);

    const rows = [...container.querySelectorAll('.lan-row')];
    expect(rows.map((r) => [r.querySelector('.lan-ip')?.textContent, r.querySelector('.router-mark')?.textContent ?? null])).toEqual([
      ['192.168.10.1', ' ルーター'],
      ['192.168.10.12', null],
    ]);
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
    fireEvent.click(screen.getByText('LAN を確認'));
    await waitFor(() => screen.getByText('LAN 内の端末情報は取得できませんでした。'));
    expect(screen.getByText('基本診断後、LAN 関連の状態をここに表示します。')).toBeTruthy();
  });
});
