import { describe, expect, it } from 'vitest';
import { sample } from '../testUtils';
import { pingFigures, roundHalfUp } from './pingFigures';

describe('pingFigures', () => {
  it('counts 10 ms, 11 ms and one failure as 2 of 3, loss 33, average 11 (10.5 up), max 11', () => {
    const f = pingFigures([sample(1, true, 10), sample(2, true, 11), sample(3, false, 1000)]);
    expect(f).toMatchObject({ sent: 3, received: 2, lossPercent: 33, averageMs: 11, maxMs: 11 });
  });

  it('gives no average or maximum and a loss of 100 when every ping failed', () => {
    const f = pingFigures([sample(1, false, 1000), sample(2, false, 1001)]);
    expect(f).toMatchObject({ sent: 2, received: 0, lossPercent: 100, averageMs: null, maxMs: null });
  });

  it('is all zero and none for no samples', () => {
    expect(pingFigures([])).toMatchObject({ sent: 0, received: 0, lossPercent: 0, averageMs: null, maxMs: null });
  });

  it('counts over the last 120 samples and lists the last 30 oldest first', () => {
    // The first ten fail, so they must fall out of the figures.
    const samples = Array.from({ length: 130 }, (_, i) => sample(i + 1, i >= 10, i + 1));
    const f = pingFigures(samples);
    expect(f.sent).toBe(120);
    expect(f.received).toBe(120);
    expect(f.lossPercent).toBe(0);
    expect(f.maxMs).toBe(130);
    expect(f.shown.map((s) => s.sequence)).toEqual(Array.from({ length: 30 }, (_, i) => 101 + i));
  });
});

describe('roundHalfUp', () => {
  it.each([
    [21, 2, 11],
    [1, 3, 0],
    [2, 3, 1],
    [100, 8, 13], // 12.5
    [300, 8, 38], // 37.5
    [0, 5, 0],
    [200, 3, 67],
  ])('%i / %i → %i', (n, d, r) => {
    expect(roundHalfUp(n, d)).toBe(r);
  });
});
