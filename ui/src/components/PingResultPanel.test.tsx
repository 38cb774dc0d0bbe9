import { render } from '@testing-library/preact';
import { describe, expect, it } from 'vitest';
import { sample } from '../testUtils';
import type { PingSample } from '../types';
import { PingResultPanel, sampleText } from './PingResultPanel';

const base = { title: 't', target: 'x', sent: 1, received: 0, lossPercent: 100, averageMs: null, samples: [] };
const tiles = (c: Element) => [...c.querySelectorAll('.figure-tile')].map((t) => t.textContent);
const reply = (sequence: number, replyMs: number | null | undefined, elapsedMs = 900): PingSample => ({ ...sample(sequence, true, elapsedMs), replyMs });

describe('ping result panel', () => {
  it.each([
    ['left out', {}, ['送信先x', '応答0 / 1', '損失100%', '平均未取得']],
    ['none', { maxMs: null }, ['送信先x', '応答0 / 1', '損失100%', '平均未取得', '最大未取得']],
    ['a value', { maxMs: 12, averageMs: 9 }, ['送信先x', '応答0 / 1', '損失100%', '平均9 ms', '最大12 ms']],
  ])('with the maximum %s', (_, extra, expected) => {
    const { container } = render(<PingResultPanel {...base} {...extra} />);
    expect(tiles(container)).toEqual(expected);
  });

  it.each([
    // The reply's own time, never the whole call's.
    ['a reply', reply(12, 8), '12回目 8 ms'],
    ['a reply under 1 ms', reply(12, 0), '12回目 <1 ms'],
    ['a reply without a readable time', reply(12, null), '12回目 応答あり'],
    ['a reply from a side without the time', reply(12, undefined), '12回目 応答あり'],
    ['a loss', { ...sample(13, false, 1000), message: '要求がタイムアウトしました。' }, '13回目 要求がタイムアウトしました。'],
    ['a loss without a message', { ...sample(13, false, 1000), message: '' }, '13回目 応答なし'],
    ['the placeholder', sample(0, false, 0), '結果 timeout'],
  ])('row text of %s', (_, s, expected) => {
    expect(sampleText(s)).toBe(expected);
  });

  it('lists the rows newest first as a list, the lost ones marked', () => {
    const samples = [reply(1, 8), sample(2, false, 1000), reply(3, 9), { ...sample(4, false, 1000), message: '要求がタイムアウトしました。' }];
    const { container } = render(<PingResultPanel {...base} sent={4} received={2} lossPercent={50} samples={samples} held={samples} />);
    const rows = [...container.querySelectorAll('ul.ping-samples > li')];
    expect(rows.map((r) => [r.textContent, r.className])).toEqual([
      ['4回目 要求がタイムアウトしました。', 'sample failed wide'],
      ['3回目 9 ms', 'sample ok'],
      ['2回目 timeout', 'sample failed'],
      ['1回目 8 ms', 'sample ok'],
    ]);
    expect(container.querySelector('.ping-samples')?.getAttribute('aria-label')).toBe('各回の結果 (新しい順)');
    // The loss tile and the verdict carry the loss as a state, not only a colour.
    expect(container.querySelector('.loss-tile')?.className).toBe('figure-tile loss-tile loss-some');
    expect(container.querySelector('.ping-verdict')?.textContent).toBe('不安定直近 4 回中 2 回 応答がありません');
  });

  it.each([
    [0, 1, 'loss-none', '安定'],
    [100, 0, 'loss-all', '応答なし'],
  ])('a loss of %i%% on the tile and the verdict', (lossPercent, received, kind, word) => {
    const samples = [received === 1 ? reply(1, 8) : sample(1, false, 1000)];
    const { container } = render(<PingResultPanel {...base} received={received} lossPercent={lossPercent} samples={samples} />);
    expect(container.querySelector('.loss-tile')?.classList.contains(kind)).toBe(true);
    expect(container.querySelector('.verdict-word')?.textContent).toBe(word);
  });
});
