import { jitterMs, latencyText, minMs, p95Ms, replyTimes } from '../store/pingFigures';
import type { PingSample } from '../types';
import { Chart } from './Chart';
import { baseline, latencyGeometry, LATENCY_WINDOW, type Frame } from './geometry';

const FRAME: Frame = { width: 720, height: 160, left: 52, right: 10, top: 10, bottom: 22 };
const TICK = 10;

// Minimum, jitter and p95 beside the panel's tiles, then the latency chart.
export function PingPictures({ samples, slots = LATENCY_WINDOW }: { samples: PingSample[]; slots?: number }) {
  const shown = samples.slice(-slots);
  const times = replyTimes(shown);
  const jitter = jitterMs(times);
  const g = latencyGeometry(shown, FRAME, slots);
  const figures: [string, string][] = [['最小', latencyText(minMs(times))]];
  // Jitter needs two replies to mean anything.
  if (jitter !== null) figures.push(['ジッター', latencyText(jitter)]);
  figures.push(['p95', latencyText(p95Ms(times))]);
  const label =
    `応答時間グラフ: ${g.count}回中 応答${g.count - g.losses.length}回, 損失${g.losses.length}回, ` +
    figures.map(([k, v]) => `${k} ${v}`).join(', ');
  const bottom = baseline(FRAME);
  return (
    <>
      <div class="more-figures">
        {figures.map(([k, v]) => (
          <div key={k} class="more-tile">
            <span class="more-label">{k}</span>
            <strong class="more-value">{v}</strong>
          </div>
        ))}
      </div>
      <Chart kind="latency-chart" label={label} frame={FRAME} yTicks={g.yTicks} xNote={`${g.count}回`}>
        <path class="chart-line" d={g.line} />
        {g.points.map((p) => (
          <circle key={p.key} class="chart-point" cx={p.x} cy={p.y} r={2.5} />
        ))}
        {g.losses.map((l) => (
          <line key={l.key} class="loss-tick" x1={l.x} x2={l.x} y1={bottom} y2={bottom - TICK} />
        ))}
      </Chart>
    </>
  );
}
