// The one-line verdict over a ping run, for the worker who glances at the
// view: 安定, 不安定 or 応答なし over the latest samples held.
import type { PingSample } from '../types';
import { p95Ms, PING_SAMPLES_HELD } from './pingFigures';

export type PingVerdictWord = '安定' | '不安定' | '応答なし';

export interface PingVerdict {
  word: PingVerdictWord;
  // The status class it is drawn with, as the diagnosis items are.
  status: 'ok' | 'warning' | 'error';
  // Why, in the worker's words.
  reason: string;
}

// A p95 this many times the median or more means spikes the worker feels.
export const SPIKE_FACTOR = 3;

function median(sorted: readonly number[]): number {
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 === 1 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

// Latency is the echo reply's own round-trip time: a reply without a
// readable one counts as answered but adds no time.
export function pingVerdict(samples: readonly PingSample[]): PingVerdict | null {
  const held = samples.slice(-PING_SAMPLES_HELD);
  if (held.length === 0) return null;
  const n = held.length;
  const lost = held.filter((s) => !s.success).length;
  if (lost === n) return { word: '応答なし', status: 'error', reason: `直近 ${n} 回すべて応答がありません` };
  if (lost > 0) return { word: '不安定', status: 'warning', reason: `直近 ${n} 回中 ${lost} 回 応答がありません` };
  const times = held.map((s) => (s.success && typeof s.replyMs === 'number' ? s.replyMs : null));
  const sorted = times.filter((t): t is number => t !== null).sort((a, b) => a - b);
  const p95 = p95Ms(times);
  if (p95 !== null && sorted.length > 0) {
    const mid = median(sorted);
    // A median of 0 (replies under 1 ms) with a p95 of 1 ms is no spike worth a warning.
    if (p95 > SPIKE_FACTOR * Math.max(mid, 1)) {
      return {
        word: '不安定',
        status: 'warning',
        reason: `応答時間のばらつきが大きい (p95 ${p95} ms, 中央値 ${mid} ms)`,
      };
    }
  }
  return { word: '安定', status: 'ok', reason: `直近 ${n} 回すべて応答あり` };
}
