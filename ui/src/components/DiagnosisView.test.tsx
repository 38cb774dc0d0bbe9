import { act, fireEvent, screen, waitFor } from '@testing-library/preact';
import { describe, expect, it } from 'vitest';
import { answeringInvoke, item, pendingInvoke, renderApp } from '../testUtils';

const titles = (container: Element, selector: string) => [...container.querySelectorAll(`${selector} .cell-title`)].map((e) => e.textContent);

describe('diagnosis view', () => {
  it('runs a diagnosis and shows the verdict, the sorted rows, the selection and its details with the next step', async () => {
    const results = [
      item('dns', 'ok', { title: 'DNS', evidence: [{ label: 'DNS', value: '192.168.1.1' }, { label: '確認方法', value: 'Get-NetIPConfiguration' }] }),
      item('wifi', 'warning', { title: 'Wi-Fi' }),
      item('gateway', 'error', { title: 'ゲートウェイ', summary: 'ゲートウェイがありません', suggestion: 'ケーブルを確認してください。' }),
    ];
    const { invoke } = answeringInvoke({
      health_check: () => ({ status: 'ok', app: 'Korrin', platform: 'windows', message: 'ready' }),
      run_basic_diagnosis: () => results,
    });
    const { container } = renderApp(invoke);
    expect(screen.getByText('未実行')).toBeTruthy();
    expect(screen.getByText('接続状態、IP、ルーター、DNS、Wi-Fi を確認')).toBeTruthy();
    expect(container.querySelector('.empty-state')?.textContent).toBe(
      '診断開始で 8 項目を確認し、総合判定の下に、左に項目一覧、右に選択した項目の詳細と次にすることを表示します。',
    );

    fireEvent.click(screen.getByText('診断開始'));
    expect((screen.getByText('診断中…') as HTMLButtonElement).disabled).toBe(true);
    await waitFor(() => screen.getByText('3 件'));
    // The health answer is not shown; the run time is.
    expect(container.textContent).not.toContain('状態:');
    expect(container.querySelector('.diagnosis-view .toolbar-note')?.textContent).toMatch(/^実行: \d{4}\/\d\d\/\d\d \d\d:\d\d:\d\d$/);
    expect(container.querySelector('.verdict')?.textContent).toBe('問題あり: ゲートウェイ — ゲートウェイがありません');

    const rows = [...container.querySelectorAll<HTMLElement>('.diagnosis-row')];
    expect(rows.map((r) => r.querySelector('strong')?.textContent)).toEqual(['ゲートウェイ', 'Wi-Fi', 'DNS']);
    expect(rows[0].className).toBe('diagnosis-row error selected');
    const detail = screen.getByRole('article', { name: '診断詳細' });
    expect(detail.querySelector('h3')?.textContent).toBe('ゲートウェイ');
    expect(detail.querySelector('.result-status')?.textContent).toBe('問題あり');
    expect([...detail.querySelectorAll('.next-step h4, .next-step p')].map((e) => e.textContent)).toEqual(['次にすること', 'ケーブルを確認してください。']);
    expect(detail.querySelector('.evidence-list')).toBeNull();
    expect(container.querySelector('.change')).toBeNull();

    fireEvent.click(rows[2]);
    expect(rows[2].classList.contains('selected')).toBe(true);
    const entries = [...detail.querySelectorAll('.evidence-list dt, .evidence-list dd')].map((e) => e.textContent);
    expect(entries).toEqual(['DNS', '192.168.1.1', '確認方法', 'Get-NetIPConfiguration']);
  });

  it('moves the selection and the focus with the arrow keys, Home and End, within the list', () => {
    const results = [item('a', 'error'), item('b', 'warning'), item('c', 'ok')];
    const { container } = renderApp(answeringInvoke({}).invoke, { results, selectedId: 'a' });
    const heading = () => container.querySelector('.diagnosis-detail h3')?.textContent;
    const list = screen.getByRole('listbox', { name: '診断項目一覧' });
    for (const [key, title] of [['ArrowDown', 'title b'], ['ArrowDown', 'title c'], ['ArrowDown', 'title c'], ['Home', 'title a'], ['ArrowUp', 'title a'], ['End', 'title c'], ['ArrowUp', 'title b']]) {
      fireEvent.keyDown(document.activeElement === document.body ? list.querySelector('.selected')! : document.activeElement!, { key });
      expect(heading()).toBe(title);
      expect(document.activeElement?.classList.contains('selected')).toBe(true);
    }
    // Only the selected row is in the tab order.
    expect([...list.querySelectorAll<HTMLElement>('.diagnosis-row')].map((r) => r.tabIndex)).toEqual([-1, 0, -1]);
  });

  it('shows the eight checks running, the finished ones as they come and the seconds gone', async () => {
    const fake = pendingInvoke();
    const { container } = renderApp(fake.invoke);
    fireEvent.click(screen.getByText('診断開始'));
    expect(container.querySelectorAll('.progress-list .dot.running')).toHaveLength(8);
    const report = fake.of('run_basic_diagnosis')[0].onProgress!;
    act(() => report(item('gateway', 'error', { title: 'ゲートウェイ' })));
    act(() => report(item('adapter', 'ok', { title: 'アダプター' })));
    expect(titles(container, '.progress-list .done')).toEqual(['アダプター', 'ゲートウェイ']);
    expect(container.querySelectorAll('.progress-list .dot.running')).toHaveLength(6);
    expect(container.querySelector('.diagnosis-view .toolbar-note')?.textContent).toMatch(/^診断中 \d+ 秒（2\/8 件完了）$/);
    act(() => {
      fake.of('health_check')[0].resolve({ status: 'ok', app: '', platform: '', message: '' });
      fake.of('run_basic_diagnosis')[0].resolve([item('adapter', 'ok'), item('gateway', 'error')]);
    });
    await waitFor(() => expect(container.querySelector('.progress-list')).toBeNull());
    expect(container.querySelectorAll('.diagnosis-table .diagnosis-row')).toHaveLength(2);
  });

  it('marks each item against the run before', () => {
    const results = [item('gw', 'ok'), item('dns', 'warning'), item('new', 'ok')];
    const before = [item('gw', 'error'), item('dns', 'ok')];
    const { container } = renderApp(answeringInvoke({}).invoke, { results, before, selectedId: 'gw' });
    const marks = [...container.querySelectorAll('.diagnosis-table .diagnosis-row')].map((r) => r.querySelector('.change')?.textContent ?? null);
    expect(marks).toEqual(['改善', '悪化', null]);
    expect(container.querySelector('.diagnosis-detail .change')?.textContent).toBe('改善');
    expect(container.querySelector('.verdict')?.textContent).toBe('注意: title dns — summary dns');
  });
});
