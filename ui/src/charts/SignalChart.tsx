import type { SignalEntry } from '../store/state';
import { Chart } from './Chart';
import { plotLeft, plotRight, plotTop, baseline, signalGeometry, SIGNAL_WINDOW, type Frame } from './geometry';
import { useChartWidth } from './useChartWidth';

const FRAME: Frame = { width: 720, height: 150, left: 40, right: 10, top: 8, bottom: 22 };

// The monitored access point's signal over the latest polls, over the
// ok / warning / error zones of the Wi-Fi check.
export function SignalChart({ history }: { history: SignalEntry[] }) {
  const { box, width } = useChartWidth(FRAME.width);
  const frame = { ...FRAME, width };
  const g = signalGeometry(history, frame);
  const values = g.points.map((p) => p.value);
  const latest = history.length > 0 ? history[history.length - 1].signal : '';
  const label =
    `信号の履歴グラフ: 直近 ${g.count} 回 (最大 ${SIGNAL_WINDOW} 回), 最新 ${latest}` +
    (values.length > 0 ? `, 最小 ${Math.min(...values)}%, 最大 ${Math.max(...values)}%` : '');
  const left = plotLeft(frame);
  const plotWidth = plotRight(frame) - left;
  const zones: [string, number, number][] = [
    ['ok', plotTop(frame), g.okY],
    ['warning', g.okY, g.warningY],
    ['error', g.warningY, baseline(frame)],
  ];
  return (
    <div class="signal-chart-box" ref={box}>
      <Chart kind="signal-chart" label={label} frame={frame} yTicks={g.yTicks} xNote={`${g.count} / ${SIGNAL_WINDOW} 回`}>
        {zones.map(([level, y0, y1]) => (
          <rect key={level} class={`zone ${level}`} x={left} y={y0} width={plotWidth} height={y1 - y0} />
        ))}
        <line class="level-line ok" x1={left} x2={left + plotWidth} y1={g.okY} y2={g.okY} />
        <line class="level-line warning" x1={left} x2={left + plotWidth} y1={g.warningY} y2={g.warningY} />
        <path class="chart-line" d={g.line} />
        {g.points.map((p) => (
          <circle key={p.key} class={`chart-point ${p.level}`} cx={p.x} cy={p.y} r={2.5} />
        ))}
      </Chart>
    </div>
  );
}
