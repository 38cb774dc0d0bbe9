import { describe, expect, it } from 'vitest';
import { sample } from '../testUtils';
import casesText from '../../../tests/fixtures/ping-figures/cases.json?raw';
import type { PingSample } from '../types';
import { jitterMs, latencyText, minMs, p95Ms, pingFigures, replyTimes, roundHalfUp } from './pingFigures';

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

type CaseSample = number | null | { success: boolean; elapsedMs: number; replyMs: number | null };

interface FigureCase {
  name: string;
  samples: CaseSample[];
  received: number;
  lossPercent: number;
  minMs: number | null;
  averageMs: number | null;
  maxMs: number | null;
  p95Ms: number | null;
  jitterMs: number | null;
}

// The table the work report is tested against too.
const shared: FigureCase[] = JSON.parse(casesText).cases;

// A number is a reply of that time whose wall time is set apart from it.
const samplesOf = (c: FigureCase): PingSample[] =>
  c.samples.map((s, i) =>
    s === null
      ? sample(i + 1, false, 1000)
      : typeof s === 'number'
        ? sample(i + 1, true, s + 40, s)
        : { sequence: i + 1, message: '', ...s },
  );

describe('the figures of the shared table', () => {
  it('reads the shared table', () => {
    expect(shared.length).toBeGreaterThan(0);
  });

  it.each(shared.map((c) => [c.name, c]))('%s', (_, c) => {
    const samples = samplesOf(c);
    const times = replyTimes(samples);
    const { received, lossPercent, averageMs, maxMs } = pingFigures(samples);
    const figures = { received, lossPercent, averageMs, maxMs, minMs: minMs(times), p95Ms: p95Ms(times), jitterMs: jitterMs(times) };
    const { name, samples: _s, ...expected } = c;
    expect(figures).toEqual(expected);
  });
});

describe('minimum, p95 and jitter', () => {
  it.each([
    // 20 replies: rank 19 of the sorted times, so the single spike is not p95.
    ['20 replies', Array.from({ length: 20 }, (_, i) => (i === 19 ? 900 : i + 1)), 19],
    ['21 replies', Array.from({ length: 21 }, (_, i) => i + 1), 20],
    ['unsorted', [9, 1, 5, null, 3], 9],
  ])('p95 rank of %s', (_, times, p95) => {
    expect(p95Ms(times)).toBe(p95);
  });

  it('takes reply times from samples, a lost sample as none whatever its elapsed time', () => {
    const times = replyTimes([sample(1, true, 12), sample(2, false, 1000), sample(3, true, 0)]);
    expect(times).toEqual([12, null, 0]);
    expect(minMs(times)).toBe(0);
    expect(jitterMs(times)).toBe(12);
  });

  it('takes a reply without replyMs, as an older answer has it, as one without a time', () => {
    const older: PingSample = { sequence: 1, success: true, elapsedMs: 9, message: '応答あり' };
    expect(replyTimes([older, sample(2, true, 30, 3)])).toEqual([null, 3]);
    expect(pingFigures([older])).toMatchObject({ received: 1, averageMs: null, maxMs: null });
  });
});

describe('latencyText', () => {
  it.each([
    [null, '未取得'],
    [0, '<1 ms'],
    [1, '1 ms'],
    [250, '250 ms'],
  ])('%s → %s', (value, text) => {
    expect(latencyText(value)).toBe(text);
  });
});
