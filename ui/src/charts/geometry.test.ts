import { describe, expect, it } from 'vitest';
import { network, sample } from '../testUtils';
import { channelGraphs, latencyGeometry, roundAxis, signalGeometry, signalPercent, type Frame } from './geometry';

// Plot from x 10 to 110 and y 10 (top) to 110 (baseline).
const FRAME: Frame = { width: 110, height: 110, left: 10, right: 0, top: 10, bottom: 0 };

describe('roundAxis', () => {
  it.each([
    [0, [0, 1]],
    [1, [0, 1]],
    [3, [0, 2, 4]],
    [5, [0, 5]],
    [12, [0, 10, 20]],
    [20, [0, 10, 20]],
    [21, [0, 20, 40]],
    [88, [0, 50, 100]],
    [250, [0, 200, 400]],
    [1000, [0, 500, 1000]],
  ])('a maximum of %i gives %j', (max, axis) => {
    expect(roundAxis(max)).toEqual(axis);
  });
});

describe('latencyGeometry', () => {
  it('places replies by time and losses as ticks, slot by slot', () => {
    const g = latencyGeometry([sample(1, true, 10), sample(2, false, 1000), sample(3, true, 20)], FRAME, 5);
    expect(g.points).toEqual([
      { key: 1, x: 10, y: 60, value: 10 },
      { key: 3, x: 60, y: 10, value: 20 },
    ]);
    expect(g.losses).toEqual([{ key: 2, x: 35 }]);
    // The line breaks at the loss.
    expect(g.line).toBe('M10 60M60 10');
    expect(g.yTicks).toEqual([
      { at: 110, label: '0 ms' },
      { at: 60, label: '10 ms' },
      { at: 10, label: '20 ms' },
    ]);
    expect(g.count).toBe(3);
  });

  it('plots the replies own time, never the wall time; a reply without one is a gap, not a loss', () => {
    const g = latencyGeometry(
      [sample(1, true, 900, 10), sample(2, true, 700, null), sample(3, true, 40, 20), sample(4, true, 30, 0)],
      FRAME,
      5,
    );
    expect(g.points).toEqual([
      { key: 1, x: 10, y: 60, value: 10 },
      { key: 3, x: 60, y: 10, value: 20 },
      { key: 4, x: 85, y: 110, value: 0 },
    ]);
    expect(g.losses).toEqual([]);
    expect(g.line).toBe('M10 60M60 10L85 110');
    expect(g.yTicks.map((t) => t.label)).toEqual(['0 ms', '10 ms', '20 ms']);
  });

  it('keeps the latest 120 samples; each new one moves the rest one slot left', () => {
    const run = (n: number) => latencyGeometry(Array.from({ length: n }, (_, i) => sample(i + 1, true, 5)), FRAME);
    const full = run(130);
    expect(full.count).toBe(120);
    expect(full.points.map((p) => p.key)).toEqual(Array.from({ length: 120 }, (_, i) => i + 11));
    expect([full.points[0].x, full.points[119].x]).toEqual([10, 110]);
    const before = run(125).points.find((p) => p.key === 125)!;
    const after = run(126).points.find((p) => p.key === 125)!;
    expect(before.x - after.x).toBeCloseTo(100 / 119, 1);
    // Before the window is full the samples start at the left.
    expect(run(2).points.map((p) => p.x)).toEqual([10, 10.8]);
  });

  it('draws only ticks when every sample was lost', () => {
    const g = latencyGeometry([sample(1, false, 1000), sample(2, false, 1000)], FRAME);
    expect([g.points.length, g.losses.length, g.line]).toEqual([0, 2, '']);
    expect(g.yTicks.map((t) => t.label)).toEqual(['0 ms', '1 ms']);
  });
});

describe('signalPercent', () => {
  it.each([
    ['88%', 88],
    ['88 %', 88],
    ['100%%', 100],
    ['0%', 0],
    ['120%', 100],
    ['-5%', 0],
    ['5.5%', null],
    ['不明', null],
    ['', null],
  ])('%j reads %j', (text, value) => {
    expect(signalPercent(text)).toBe(value);
  });
});

describe('signalGeometry', () => {
  const entry = (signal: string) => ({ time: 't', signal, channel: '6', radioType: 'n' });

  it('draws the latest 60 polls over the 70 % and 40 % levels, a gap for an unreadable signal', () => {
    const g = signalGeometry([entry('10%'), ...Array.from({ length: 60 }, (_, i) => entry(i === 1 ? '不明' : '70%'))], FRAME);
    expect(g.count).toBe(60);
    expect(g.points).toHaveLength(59);
    expect([g.okY, g.warningY]).toEqual([40, 70]);
    expect(g.points[0]).toMatchObject({ x: 10, y: 40, level: 'ok' });
    expect(g.line.startsWith('M10 40M')).toBe(true);
    expect(g.yTicks.map((t) => t.label)).toEqual(['0%', '40%', '70%', '100%']);
  });

  it.each([
    ['70%', 'ok'],
    ['69%', 'warning'],
    ['40%', 'warning'],
    ['39%', 'error'],
  ])('%s is %s', (signal, level) => {
    expect(signalGeometry([entry(signal)], FRAME).points[0].level).toBe(level);
  });
});

describe('channelGraphs', () => {
  // 2.4 GHz spans channels -2 to 16 over x 0 to 180: channel c at 10 (c + 2).
  const WIDE: Frame = { width: 180, height: 100, left: 0, right: 0, top: 0, bottom: 0 };

  it('draws a 2.4 GHz access point over its channel and two either side, as high as its signal', () => {
    const { bands } = channelGraphs([network('a', { channel: '6', signal: '50%' })], '', WIDE);
    expect(bands.map((b) => b.band)).toEqual(['2.4 GHz']);
    expect(bands[0].shapes[0]).toMatchObject({ points: '60,100 70,50 90,50 100,100', level: 'warning', monitored: false });
    // Channels 10 units apart are labelled every third, so labels keep apart.
    expect(bands[0].xTicks.map((t) => t.label)).toEqual(['1', '4', '7', '10', '13']);
    const roomy = channelGraphs([network('a')], '', { ...WIDE, width: 720 }).bands[0].xTicks;
    expect(roomy.map((t) => t.label)).toEqual(['1', '2', '3', '4', '5', '6', '7', '8', '9', '10', '11', '12', '13']);
  });

  it('leaves out and counts access points whose channel, signal or band is unknown, bands in fixed order', () => {
    const g = channelGraphs(
      [
        network('a', { channel: '36', band: '5 GHz' }),
        network('b', { channel: '不明' }),
        network('c', { signal: '不明' }),
        network('d', { band: '不明' }),
        network('e', { channel: '1', band: '2.4GHz' }),
        network('f', { channel: '5', band: '6 GHz' }),
      ],
      '',
      WIDE,
    );
    expect(g.excluded).toBe(3);
    expect(g.bands.map((b) => [b.band, b.shapes.length])).toEqual([
      ['2.4 GHz', 1],
      ['5 GHz', 1],
      ['6 GHz', 1],
    ]);
  });

  it('highlights only the monitored access point and labels what has room, strongest first', () => {
    const g = channelGraphs(
      [
        network('weak', { ssid: 'weak', channel: '6', signal: '40%' }),
        network('strong', { ssid: 'strong', channel: '6', signal: '41%' }),
        network('apart', { ssid: '', channel: '12', signal: '90%' }),
      ],
      'weak',
      FRAME,
    );
    const shapes = g.bands[0].shapes;
    expect(shapes.map((s) => [s.monitored, s.label])).toEqual([
      [true, null],
      [false, 'strong'],
      [false, '(非公開)'],
    ]);
    expect(channelGraphs([network('x')], '', FRAME).bands[0].shapes[0].monitored).toBe(false);
  });
});
