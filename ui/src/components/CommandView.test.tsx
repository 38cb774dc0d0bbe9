import { fireEvent, screen } from '@testing-library/preact';
import { describe, expect, it } from 'vitest';
import { pendingInvoke, renderApp, sample } from '../testUtils';

describe('command view', () => {
  it('starts and stops the continuous ping and shows the running figures', async () => {
    const fake = pendingInvoke();
    const { container } = renderApp(fake.invoke, { view: 'command' });
    const field = screen.getByLabelText('対象の IPv4 アドレスまたはホスト名') as HTMLInputElement;
    expect(field.placeholder).toBe('空欄ならルーター');

    fireEvent.click(screen.getByText('ping 開始'));
    expect(field.disabled).toBe(true);
    // A toggle that says what a press does, and no pressed state besides.
    const stop = screen.getByRole('button', { name: 'ping 停止' });
    expect([stop.className, stop.hasAttribute('aria-pressed')]).toEqual(['button secondary-button', false]);
    expect(screen.getByText('実行中')).toBeTruthy();
    expect(fake.of('ping_once')[0].args).toEqual({ target: null, sequence: 1 });

    fake.of('ping_once')[0].resolve({ target: '192.168.1.1', sample: { ...sample(1, true, 10), replyMs: 10 } });
    await screen.findByText('継続 ping の結果', { selector: '.stability-result h3' });
    const tiles = [...container.querySelectorAll('.figure-tile')].map((t) => t.textContent);
    expect(tiles).toEqual(['送信先192.168.1.1', '応答1 / 1', '損失0%', '平均10 ms', '最大10 ms']);
    expect(container.querySelector('.ping-samples li')?.textContent).toBe('1回目 10 ms');
    expect(container.querySelector('.verdict-word')?.textContent).toBe('安定');

    fireEvent.click(screen.getByText('ping 停止'));
    expect(field.disabled).toBe(false);
    expect(container.querySelector('.stability-result')).not.toBeNull();
  });

  it('names the target of its result, and says so when the input has since changed', () => {
    const target = () => document.querySelector('.result-target');
    // The run asked for the router (blank input); the answer named it.
    const ran = { view: 'command' as const, pingSamples: [sample(1, true, 5)], pingTarget: '192.168.1.1', pingAsked: '' };
    for (const [pingInput, text, className] of [
      ['', '対象: 192.168.1.1', 'result-target'],
      ['  ', '対象: 192.168.1.1', 'result-target'],
      ['10.0.0.5', '対象: 192.168.1.1（入力中の 10.0.0.5 の結果ではありません）', 'result-target stale'],
    ]) {
      const { unmount } = renderApp(pendingInvoke().invoke, { ...ran, pingInput });
      expect([target()?.textContent, target()?.className]).toEqual([text, className]);
      unmount();
    }
    // A typed target, then the field emptied: the router is what it would ask now.
    renderApp(pendingInvoke().invoke, { ...ran, pingTarget: '10.0.0.5', pingAsked: '10.0.0.5', pingInput: '' });
    expect(target()?.textContent).toBe('対象: 10.0.0.5（入力中の ルーター の結果ではありません）');
  });

  it('shows 確認中 as target until the first answer', () => {
    renderApp(pendingInvoke().invoke, { view: 'command', pingSamples: [sample(1, false, 1000)], pingTarget: '' });
    expect(screen.getByText('確認中')).toBeTruthy();
  });
});
