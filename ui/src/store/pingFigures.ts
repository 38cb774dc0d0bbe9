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

export function pingFigures(samples: readonly PingSample[]): PingFigures {
  const held = samples.slice(-PING_SAMPLES_HELD);
  const ok = held.filter((s) => s.success);
  const sent = held.length;
  const received = ok.length;
  const total = ok.reduce((sum, s) => sum + s.elapsedMs, 0);
  return {
    sent,
    received,
    lossPercent: sent === 0 ? 0 : roundHalfUp((sent - received) * 100, sent),
    averageMs: received === 0 ? null : roundHalfUp(total, received),
    maxMs: received === 0 ? null : Math.max(...ok.map((s) => s.elapsedMs)),
    shown: held.slice(-PING_SAMPLES_SHOWN),
  };
}
