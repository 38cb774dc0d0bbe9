import type { PingSample } from '../types';

export const PING_SAMPLES_HELD = 120;
export const PING_SAMPLES_SHOWN = 30;

export interface PingFigures {
  sent: number;
  received: number;
  lossPercent: number;
  averageMs: number | null;
  maxMs: number | null;
  shown: PingSample[];
}

// Nearest integer of a / b with halves upward, in integer arithmetic so that
// 10.5 never becomes 10 through a binary fraction.
export function roundHalfUp(numerator: number, denominator: number): number {
  return Math.floor((2 * numerator + denominator) / (2 * denominator));
}

// The reply's own round-trip time (replyMs), the one latency every figure
// and the chart take; null for a lost sample and for a reply without a
// readable time. elapsedMs is the attempt's wall time, a tool's start-up
// included, and never a latency.
export const replyTime = (s: PingSample): number | null =>
  s.success && typeof s.replyMs === 'number' ? s.replyMs : null;

// A latency figure as the page prints it: a reply under a millisecond is
// read as 0, shown as 「<1 ms」.
export const latencyText = (value: number | null): string =>
  value === null ? '未取得' : value === 0 ? '<1 ms' : `${value} ms`;

const replies = (times: readonly (number | null)[]) => times.filter((t): t is number => t !== null);

export function pingFigures(samples: readonly PingSample[]): PingFigures {
  const held = samples.slice(-PING_SAMPLES_HELD);
  const sent = held.length;
  const received = held.filter((s) => s.success).length;
  const times = replies(replyTimes(held));
  const total = times.reduce((sum, t) => sum + t, 0);
  return {
    sent,
    received,
    lossPercent: sent === 0 ? 0 : roundHalfUp((sent - received) * 100, sent),
    averageMs: times.length === 0 ? null : roundHalfUp(total, times.length),
    maxMs: times.length === 0 ? null : Math.max(...times),
    shown: held.slice(-PING_SAMPLES_SHOWN),
  };
}

// Reply times in sample order, null for a lost sample or a reply without a
// time: the input of the figures below, which the work report computes by
// the same rules.
export const replyTimes = (samples: readonly PingSample[]): (number | null)[] => samples.map(replyTime);

export function minMs(times: readonly (number | null)[]): number | null {
  const ok = replies(times);
  return ok.length === 0 ? null : Math.min(...ok);
}

// Nearest rank: the value at rank ceil(0.95 n) of the sorted times.
export function p95Ms(times: readonly (number | null)[]): number | null {
  const ok = replies(times).sort((a, b) => a - b);
  if (ok.length === 0) return null;
  // Integer form of ceil(0.95 n), so 20 replies give rank 19, not 20 by a binary fraction.
  const rank = Math.ceil((95 * ok.length) / 100);
  return ok[Math.max(rank, 1) - 1];
}

// Mean absolute difference of consecutive replies, losses skipped.
export function jitterMs(times: readonly (number | null)[]): number | null {
  const ok = replies(times);
  if (ok.length < 2) return null;
  let total = 0;
  for (let i = 1; i < ok.length; i++) total += Math.abs(ok[i] - ok[i - 1]);
  return roundHalfUp(total, ok.length - 1);
}
