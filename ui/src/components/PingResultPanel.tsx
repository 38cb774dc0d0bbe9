import type { ComponentChildren } from 'preact';
import { PingPictures } from '../charts/PingChart';
import type { PingSample } from '../types';

export interface PingResultPanelProps {
  title: string;
  target: string;
  sent: number;
  received: number;
  lossPercent: number;
  averageMs: number | null;
  // Left out (undefined) hides the tile; null shows it as not measured.
  maxMs?: number | null;
  samples: PingSample[];
  // The samples the chart and the further figures are drawn from, in `slots` places.
  held?: PingSample[];
  slots?: number;
  // Under the title: what the result was about.
  note?: ComponentChildren;
}

const msText = (value: number | null) => (value === null ? '未取得' : `${value} ms`);

function Tile({ label, value }: { label: string; value: string }) {
  return (
    <div class="figure-tile">
      <span class="figure-label">{label}</span>
      <strong class="figure-value">{value}</strong>
    </div>
  );
}

export function PingResultPanel(props: PingResultPanelProps) {
  const { title, target, sent, received, lossPercent, averageMs, maxMs, samples, held, slots, note } = props;
  return (
    <article class="panel stability-result" aria-label={title}>
      <h3 class="small-heading">{title}</h3>
      {note}
      <div class="stability-summary">
        <Tile label="送信先" value={target} />
        <Tile label="応答" value={`${received} / ${sent}`} />
        <Tile label="損失" value={`${lossPercent}%`} />
        <Tile label="平均" value={msText(averageMs)} />
        {maxMs !== undefined && <Tile label="最大" value={msText(maxMs)} />}
      </div>
      <dl class="ping-samples">
        {samples.map((s, i) => (
          <div key={i} class={s.success ? 'sample ok' : 'sample failed'}>
            <dt>{s.sequence === 0 ? '結果' : `${s.sequence}回目`}</dt>
            <dd>{`${s.success ? '応答あり' : '応答なし'} / ${s.elapsedMs} ms / ${s.message}`}</dd>
          </div>
        ))}
      </dl>
      {held && <PingPictures samples={held} slots={slots} />}
    </article>
  );
}
