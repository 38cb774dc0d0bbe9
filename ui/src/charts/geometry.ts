// Pure geometry of the charts: what is drawn where, in SVG user units.
import type { PingSample, WifiNetwork } from '../types';
import type { SignalEntry } from '../store/state';
import { replyTime } from '../store/pingFigures';

export const LATENCY_WINDOW = 120;
export const SIGNAL_WINDOW = 60;
// The levels of the Wi-Fi item: 70 % and up is ok, 40 % and up a warning.
export const SIGNAL_OK = 70;
export const SIGNAL_WARNING = 40;

export type Level = 'ok' | 'warning' | 'error';

export interface Frame {
  width: number;
  height: number;
  left: number;
  right: number;
  top: number;
  bottom: number;
}

export interface Tick {
  at: number;
  label: string;
}

export const plotLeft = (f: Frame) => f.left;
export const plotRight = (f: Frame) => f.width - f.right;
export const plotTop = (f: Frame) => f.top;
export const baseline = (f: Frame) => f.height - f.bottom;

const r1 = (v: number) => Math.round(v * 10) / 10;

export function linear(d0: number, d1: number, r0: number, r1: number): (v: number) => number {
  const k = d1 === d0 ? 0 : (r1 - r0) / (d1 - d0);
  return (v) => r0 + (v - d0) * k;
}

// Axis values from 0 in steps of 1, 2 or 5 times a power of ten, at most two
// steps, so the axis carries two or three round labels and reaches the maximum.
export function roundAxis(max: number): number[] {
  const top = Math.max(max, 1);
  for (let power = 1; ; power *= 10) {
    for (const m of [1, 2, 5]) {
      const step = m * power;
      const steps = Math.ceil(top / step);
      if (steps <= 2) return Array.from({ length: steps + 1 }, (_, i) => i * step);
    }
  }
}

// x of slot i of n, the first at the left edge and the last at the right.
function slotX(f: Frame, i: number, slots: number): number {
  const w = plotRight(f) - plotLeft(f);
  return r1(slots <= 1 ? plotLeft(f) + w / 2 : plotLeft(f) + (i * w) / (slots - 1));
}

export interface Point {
  key: number;
  x: number;
  y: number;
  value: number;
}

// A path through consecutive points, broken where a sample is missing.
function brokenLine(points: (Point | null)[]): string {
  let d = '';
  let joined = false;
  for (const p of points) {
    if (p === null) {
      joined = false;
      continue;
    }
    d += `${joined ? 'L' : 'M'}${p.x} ${p.y}`;
    joined = true;
  }
  return d;
}

export interface LatencyGeometry {
  points: Point[];
  losses: { key: number; x: number }[];
  line: string;
  yTicks: Tick[];
  count: number;
}

// The latest `slots` samples, oldest at the left; each new sample moves the
// older ones one slot to the left once the window is full.
export function latencyGeometry(samples: readonly PingSample[], f: Frame, slots = LATENCY_WINDOW): LatencyGeometry {
  const shown = samples.slice(-slots);
  const times = shown.map(replyTime);
  const axis = roundAxis(Math.max(0, ...times.filter((t): t is number => t !== null)));
  const y = linear(0, axis[axis.length - 1], baseline(f), plotTop(f));
  const losses: { key: number; x: number }[] = [];
  const slotted = shown.map((s, i) => {
    const x = slotX(f, i, slots);
    const t = times[i];
    if (!s.success) losses.push({ key: s.sequence, x });
    // A reply without a time is no loss, but has no height either: a gap.
    return t === null ? null : { key: s.sequence, x, y: r1(y(t)), value: t };
  });
  const points = slotted.filter((p): p is Point => p !== null);
  return {
    points,
    losses,
    line: brokenLine(slotted),
    yTicks: axis.map((v) => ({ at: r1(y(v)), label: `${v} ms` })),
    count: shown.length,
  };
}

// The signal field as a percent from 0 to 100; null when it cannot be read (不明).
export function signalPercent(text: string): number | null {
  const m = /^\s*([+-]?\d{1,9})\s*$/.exec(text.replace(/%+$/, ''));
  return m ? Math.min(100, Math.max(0, Number(m[1]))) : null;
}

export const levelOf = (percent: number): Level =>
  percent >= SIGNAL_OK ? 'ok' : percent >= SIGNAL_WARNING ? 'warning' : 'error';

const signalTicks = (y: (v: number) => number): Tick[] =>
  [0, SIGNAL_WARNING, SIGNAL_OK, 100].map((v) => ({ at: r1(y(v)), label: `${v}%` }));

export interface SignalGeometry {
  points: (Point & { level: Level })[];
  line: string;
  yTicks: Tick[];
  okY: number;
  warningY: number;
  count: number;
}

export function signalGeometry(history: readonly SignalEntry[], f: Frame): SignalGeometry {
  const shown = history.slice(-SIGNAL_WINDOW);
  const y = linear(0, 100, baseline(f), plotTop(f));
  const slotted = shown.map((h, i) => {
    const v = signalPercent(h.signal);
    return v === null ? null : { key: i, x: slotX(f, i, SIGNAL_WINDOW), y: r1(y(v)), value: v, level: levelOf(v) };
  });
  return {
    points: slotted.filter((p): p is NonNullable<typeof p> => p !== null),
    line: brokenLine(slotted),
    yTicks: signalTicks(y),
    okY: r1(y(SIGNAL_OK)),
    warningY: r1(y(SIGNAL_WARNING)),
    count: shown.length,
  };
}

export const BANDS = ['2.4 GHz', '5 GHz', '6 GHz'] as const;
export type Band = (typeof BANDS)[number];

// The band field names the band with or without a space before the unit.
export function bandOf(text: string): Band | null {
  const m = /^\s*(2\.4|5|6)\s*GHz\s*$/i.exec(text);
  return m ? (`${m[1]} GHz` as Band) : null;
}

export interface ApShape {
  key: string;
  points: string;
  level: Level;
  monitored: boolean;
  label: string | null;
  labelX: number;
  labelY: number;
  title: string;
}

export interface BandGraph {
  band: Band;
  shapes: ApShape[];
  xTicks: Tick[];
  yTicks: Tick[];
}

export interface ChannelGraphs {
  bands: BandGraph[];
  excluded: number;
}

// A 20 MHz channel covers its neighbours two channel numbers either side:
// in 2.4 GHz it overlaps them, in 5 and 6 GHz it just reaches the next channel.
export const CHANNEL_REACH = 2;
const LABEL_CHARS = 12;
const LABEL_HEIGHT = 14;

// Rough width of a label at the chart's label size; wide for non-ASCII.
export const labelWidth = (text: string) => [...text].reduce((w, c) => w + (c.charCodeAt(0) < 128 ? 6.6 : 11), 4);

function shortLabel(ssid: string): string {
  const chars = [...(ssid === '' ? '(非公開)' : ssid)];
  return chars.length <= LABEL_CHARS ? chars.join('') : `${chars.slice(0, LABEL_CHARS - 1).join('')}…`;
}

function channelDomain(band: Band, channels: number[]): [number, number] {
  const lo = Math.min(...channels);
  const hi = Math.max(...channels);
  if (band === '2.4 GHz') return [1 - CHANNEL_REACH - 1, Math.max(13, hi) + CHANNEL_REACH + 1];
  // Wide enough that a lone channel is not drawn across the whole graph.
  const pad = Math.max(CHANNEL_REACH + 4, (24 - (hi - lo)) / 2);
  return [lo - pad, hi + pad];
}

function channelTicks(band: Band, channels: number[], x: (v: number) => number): Tick[] {
  const all = band === '2.4 GHz' ? Array.from({ length: Math.max(13, ...channels) }, (_, i) => i + 1) : channels;
  const ticks: Tick[] = [];
  for (const c of [...new Set(all)].sort((a, b) => a - b)) {
    const at = r1(x(c));
    // Labels closer than their own width would run into each other.
    if (ticks.length > 0 && at - ticks[ticks.length - 1].at < 24) continue;
    ticks.push({ at, label: String(c) });
  }
  return ticks;
}

export function channelGraphs(networks: readonly WifiNetwork[], monitoredBssid: string, f: Frame): ChannelGraphs {
  let excluded = 0;
  const byBand = new Map<Band, { n: WifiNetwork; channel: number; signal: number }[]>();
  for (const n of networks) {
    const channel = /^\s*\d{1,3}\s*$/.test(n.channel) ? Number(n.channel) : null;
    const signal = signalPercent(n.signal);
    const band = bandOf(n.band);
    if (channel === null || signal === null || band === null) {
      excluded++;
      continue;
    }
    byBand.set(band, [...(byBand.get(band) ?? []), { n, channel, signal }]);
  }
  const y = linear(0, 100, baseline(f), plotTop(f));
  const bands = BANDS.filter((b) => byBand.has(b)).map((band) => {
    const aps = byBand.get(band)!;
    const [d0, d1] = channelDomain(band, aps.map((a) => a.channel));
    const x = linear(d0, d1, plotLeft(f), plotRight(f));
    const placed: { x0: number; x1: number; y0: number; y1: number }[] = [];
    const shapes = aps.map(({ n, channel, signal }, i): ApShape => {
      const top = r1(y(signal));
      const bottom = baseline(f);
      const xs = [channel - CHANNEL_REACH, channel - 1, channel + 1, channel + CHANNEL_REACH].map((c) => r1(x(c)));
      return {
        key: `${n.bssid}-${i}`,
        points: `${xs[0]},${bottom} ${xs[1]},${top} ${xs[2]},${top} ${xs[3]},${bottom}`,
        level: levelOf(signal),
        monitored: monitoredBssid !== '' && n.bssid === monitoredBssid,
        label: null,
        labelX: r1(x(channel)),
        labelY: r1(top - 4),
        title: `${n.ssid === '' ? '(非公開)' : n.ssid} ch ${channel} ${signal}%`,
      };
    });
    // Strongest first get their SSID; a label that would overlap one already
    // placed, or leave the graph, is left out.
    const order = shapes.map((_, i) => i).sort((a, b) => shapes[a].labelY - shapes[b].labelY);
    for (const i of order) {
      const s = shapes[i];
      const text = shortLabel(aps[i].n.ssid);
      const w = labelWidth(text);
      // Near an edge the label slides inwards rather than leave the graph.
      const cx = r1(Math.min(Math.max(s.labelX, plotLeft(f) + w / 2), plotRight(f) - w / 2));
      const box = { x0: cx - w / 2, x1: cx + w / 2, y0: s.labelY - LABEL_HEIGHT + 3, y1: s.labelY + 3 };
      if (w <= plotRight(f) - plotLeft(f) && !placed.some((p) => box.x0 < p.x1 && p.x0 < box.x1 && box.y0 < p.y1 && p.y0 < box.y1)) {
        placed.push(box);
        s.label = text;
        s.labelX = cx;
      }
    }
    return { band, shapes, xTicks: channelTicks(band, aps.map((a) => a.channel), x), yTicks: signalTicks(y) };
  });
  return { bands, excluded };
}
