import { render } from '@testing-library/preact';
import { describe, expect, it } from 'vitest';
import { sample } from '../testUtils';
import { PingPictures } from './PingChart';

const tiles = (c: Element) => [...c.querySelectorAll('.more-tile')].map((t) => t.textContent);
const label = (c: Element) => c.querySelector('[aria-label]')?.getAttribute('aria-label');

describe('ping pictures', () => {
  it('shows the replies own times, 0 as <1 ms, whatever the attempts took', () => {
    const samples = [sample(1, true, 48, 0), sample(2, true, 35, 2), sample(3, false, 1000), sample(4, true, 60, 1)];
    const { container } = render(<PingPictures samples={samples} />);
    expect(tiles(container)).toEqual(['最小<1 ms', 'ジッター2 ms', 'p952 ms']);
    expect(label(container)).toBe('応答時間グラフ: 4回中 応答3回, 損失1回, 最小 <1 ms, ジッター 2 ms, p95 2 ms');
  });

  it('counts a reply without a time as a reply with no figure', () => {
    const { container } = render(<PingPictures samples={[sample(1, true, 48, null), sample(2, false, 1000)]} />);
    expect(tiles(container)).toEqual(['最小未取得', 'p95未取得']);
    expect(label(container)).toBe('応答時間グラフ: 2回中 応答1回, 損失1回, 最小 未取得, p95 未取得');
  });
});
