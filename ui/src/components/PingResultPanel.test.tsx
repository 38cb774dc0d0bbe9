import { render } from '@testing-library/preact';
import { describe, expect, it } from 'vitest';
import { sample } from '../testUtils';
import { PingResultPanel } from './PingResultPanel';

const base = { title: 't', target: 'x', sent: 1, received: 0, lossPercent: 100, averageMs: null, samples: [] };
const tiles = (c: Element) => [...c.querySelectorAll('.figure-tile')].map((t) => t.textContent);

describe('ping result panel', () => {
  it.each([
    ['left out', {}, ['送信先x', '応答0 / 1', '損失100%', '平均未取得']],
    ['none', { maxMs: null }, ['送信先x', '応答0 / 1', '損失100%', '平均未取得', '最大未取得']],
    ['a value', { maxMs: 12, averageMs: 9 }, ['送信先x', '応答0 / 1', '損失100%', '平均9 ms', '最大12 ms']],
  ])('with the maximum %s', (_, extra, expected) => {
    const { container } = render(<PingResultPanel {...base} {...extra} />);
    expect(tiles(container)).toEqual(expected);
  });

  it('labels the placeholder sample and numbered samples', () => {
    const { container } = render(<PingResultPanel {...base} samples={[sample(0, false, 0), sample(3, true, 7)]} />);
    const text = [...container.querySelectorAll('.ping-samples dt, .ping-samples dd')].map((e) => e.textContent);
    expect(text).toEqual(['結果', '応答なし / 0 ms / timeout', '3回目', '応答あり / 7 ms / reply']);
  });
});
