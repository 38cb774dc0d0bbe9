import { fireEvent, screen, waitFor } from '@testing-library/preact';
import { describe, expect, it } from 'vitest';
import { answeringInvoke, item, renderApp, sample } from '../testUtils';

describe('router view', () => {
  it('shows the router items and the stability result without a maximum', async () => {
    const { invoke, calls } = answeringInvoke({
      run_gateway_stability_check: () => ({
        target: '192.168.1.1',
        sent: 5,
        received: 4,
        lossPercent: 20,
        averageMs: 31,
        samples: [{ ...sample(1, true, 30), replyMs: 30 }, sample(2, false, 2012)],
      }),
    });
    const results = [item('gateway', 'ok'), item('dns', 'ok'), item('gateway-ping', 'error')];
    const { container } = renderApp(invoke, { view: 'router', results, selectedId: 'gateway' });
    const summaryRows = [...container.querySelectorAll('.result-summary-row')];
    expect(summaryRows.map((r) => r.className)).toEqual(['result-summary-row ok', 'result-summary-row error']);

    fireEvent.click(screen.getByText('安定性を確認'));
    expect((screen.getByText('確認中…') as HTMLButtonElement).disabled).toBe(true);
    await waitFor(() => screen.getByText('ルーター安定性'));
    expect(calls.map((c) => c.command)).toEqual(['run_gateway_stability_check']);
    const tiles = [...container.querySelectorAll('.figure-tile')].map((t) => t.textContent);
    expect(tiles).toEqual(['送信先192.168.1.1', '応答4 / 5', '損失20%', '平均31 ms']);
    expect([...container.querySelectorAll('.ping-samples li')].map((r) => r.textContent)).toEqual(['2回目 timeout', '1回目 30 ms']);
    expect(container.querySelector('.ping-verdict')?.textContent).toBe('不安定直近 2 回中 1 回 応答がありません');
  });

  it('shows only the empty text before a diagnosis', () => {
    const { container } = renderApp(answeringInvoke({}).invoke, { view: 'router' });
    expect(container.querySelector('.result-summary-panel')).toBeNull();
    expect(screen.getByText('基本診断後、ルーター関連の状態をここに表示します。').className).toBe('empty-state');
  });
});
