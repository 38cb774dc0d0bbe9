import { describe, expect, it } from 'vitest';
import type { PingSample } from '../types';
import { pingVerdict } from './pingVerdict';

// One sample per entry: a number is a reply of that many ms, null a reply
// without a readable time, 'lost' no reply.
const run = (...times: Array<number | null | 'lost'>): PingSample[] =>
  times.map((t, i) => ({
    sequence: i + 1,
    success: t !== 'lost',
    // elapsedMs is the whole call's time, never the latency judged.
    elapsedMs: 900,
    message: t === 'lost' ? '要求がタイムアウトしました。' : '応答あり',
    replyMs: t === 'lost' ? null : t,
  }));

const steady = (n: number, ms = 8) => Array.from({ length: n }, () => ms);

describe('ping verdict', () => {
  it.each([
    ['no samples', [], null],
    ['every reply', run(8, 9, 7, 8), ['安定', 'ok', '直近 4 回すべて応答あり']],
    ['one loss', run(8, 'lost', 8), ['不安定', 'warning', '直近 3 回中 1 回 応答がありません']],
    ['no reply at all', run('lost', 'lost'), ['応答なし', 'error', '直近 2 回すべて応答がありません']],
    // 20 replies: p95 is the 19th, the spike of 30 ms over a median of 8.
    ['spikes above three times the median', run(...steady(18), 30, 30), ['不安定', 'warning', '応答時間のばらつきが大きい (p95 30 ms, 中央値 8 ms)']],
    ['a p95 of exactly three times the median', run(...steady(18), 24, 24), ['安定', 'ok', '直近 20 回すべて応答あり']],
    ['replies under 1 ms with one of 1 ms', run(...steady(18, 0), 1, 1), ['安定', 'ok', '直近 20 回すべて応答あり']],
    ['replies without a readable time', run(null, null, 8), ['安定', 'ok', '直近 3 回すべて応答あり']],
  ])('%s', (_, samples, expected) => {
    const v = pingVerdict(samples);
    expect(v && [v.word, v.status, v.reason]).toEqual(expected);
  });

  it('judges the latest 120 samples only, by the reply time and not the call time', () => {
    // A loss 121 samples back no longer counts.
    expect(pingVerdict(run('lost', ...steady(120)))?.word).toBe('安定');
    expect(pingVerdict(run('lost', ...steady(119)))?.word).toBe('不安定');
    // Steady reply times under slow calls.
    const slowCalls = run(...steady(20)).map((s, i) => ({ ...s, elapsedMs: i % 2 === 0 ? 40 : 2000 }));
    expect(pingVerdict(slowCalls)?.word).toBe('安定');
  });
});
