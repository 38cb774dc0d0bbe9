import type { ComponentChildren } from 'preact';
import { baseline, plotLeft, plotRight, plotTop, type Frame, type Tick } from './geometry';
import './charts.css';

export interface ChartProps {
  // The text alternative: what the chart shows, with its figures.
  label: string;
  frame: Frame;
  yTicks: Tick[];
  xTicks?: Tick[];
  // A note at the right end of the x axis.
  xNote?: string;
  kind: string;
  children: ComponentChildren;
}

// The frame shared by the charts: plot area, grid lines and axis labels.
// Drawn with presentation attributes and classes only, so the page's
// style policy has nothing to refuse.
export function Chart({ label, frame: f, yTicks, xTicks = [], xNote, kind, children }: ChartProps) {
  const left = plotLeft(f);
  const right = plotRight(f);
  const bottom = baseline(f);
  return (
    <svg class={`chart ${kind}`} viewBox={`0 0 ${f.width} ${f.height}`} role="img" aria-label={label}>
      <rect class="chart-plot" x={left} y={plotTop(f)} width={right - left} height={bottom - plotTop(f)} />
      {yTicks.map((t) => (
        <g key={`y${t.label}`}>
          <line class="chart-grid" x1={left} x2={right} y1={t.at} y2={t.at} />
          <text class="chart-axis" x={left - 6} y={t.at + 4} text-anchor="end">
            {t.label}
          </text>
        </g>
      ))}
      {xTicks.map((t) => (
        <text key={`x${t.label}`} class="chart-axis" x={t.at} y={bottom + 15} text-anchor="middle">
          {t.label}
        </text>
      ))}
      {xNote !== undefined && (
        <text class="chart-axis chart-note-x" x={right} y={f.height - 3} text-anchor="end">
          {xNote}
        </text>
      )}
      {children}
    </svg>
  );
}
