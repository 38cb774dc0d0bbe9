import type { ComponentChildren } from 'preact';
import { PingPictures } from '../charts/PingChart';
import { pingVerdict } from '../store/pingVerdict';
import type { PingSample } from '../types';
import './PingResultPanel.css';

export interface PingResultPanelProps {
  title: string;
  target: string;
  sent: number;
  received: number;
  lossPercent: number;
  averageMs: number | null;
  // Left out (undefined) hides the tile; null shows it as not measured.
  maxMs?: number | null;
  // The rows listed, oldest first as they arrived; shown newest first.
  samples: PingSample[];
  // The samples the chart, the verdict and the further figures are drawn
  // from, in `slots` places; the rows when left out.
  held?: PingSample[];
  slots?: number;
  // Under the title: what the result was about.
  note?: ComponentChildren;
}

const msText = (value: number | null) => (value === null ? '未取得' : `${value} ms`);

// One text per row: the round and the echo reply's own time, or what went
// wrong. A reply under 1 ms is reported as 0 by the system.
export function sampleText(s: PingSample): string {
  const round = s.sequence === 0 ? '結果' : `${s.sequence}回目`;
  if (!s.success) return `${round} ${s.message || '応答なし'}`;
  if (typeof s.replyMs !== 'number') return `${round} 応答あり`;
  return `${round} ${s.replyMs === 0 ? '<1' : s.replyMs} ms`;
}

// Half-width characters a row's place holds beside its mark; a full-width one counts two.
const PLACE_WIDTH = 16;
const textWidth = (text: string) => [...text].reduce((n, c) => n + (c.charCodeAt(0) > 0xff ? 2 : 1), 0);

function Tile({ label, value, kind }: { label: string; value: string; kind?: string }) {
  return (
    <div class={kind ? `figure-tile ${kind}` : 'figure-tile'}>
      <span class="figure-label">{label}</span>
      <strong class="figure-value">{value}</strong>
    </div>
  );
}

// Losses in colour and with a mark, so they do not hang on hue alone.
const lossKind = (lossPercent: number, sent: number) =>
  sent === 0 || lossPercent === 0 ? 'loss-none' : lossPercent === 100 ? 'loss-all' : 'loss-some';

export function PingResultPanel(props: PingResultPanelProps) {
  const { title, target, sent, received, lossPercent, averageMs, maxMs, samples, held, slots, note } = props;
  const verdict = pingVerdict(held ?? samples);
  return (
    <article class="panel stability-result" aria-label={title}>
      <h3 class="small-heading">{title}</h3>
      {note}
      {verdict && (
        <p class={`ping-verdict ${verdict.status}`}>
          <strong class="verdict-word">{verdict.word}</strong>
          <span class="verdict-reason">{verdict.reason}</span>
        </p>
      )}
      {/* The chart comes first on screen; the stylesheet orders it above the tiles. */}
      {held && <PingPictures samples={held} slots={slots} />}
      <div class="stability-summary">
        <Tile label="送信先" value={target} />
        <Tile label="応答" value={`${received} / ${sent}`} />
        <Tile label="損失" value={`${lossPercent}%`} kind={`loss-tile ${lossKind(lossPercent, sent)}`} />
        <Tile label="平均" value={msText(averageMs)} />
        {maxMs !== undefined && <Tile label="最大" value={msText(maxMs)} />}
      </div>
      {samples.length > 0 && (
        <ul class="ping-samples" aria-label="各回の結果 (新しい順)">
          {samples
            .map((s, i) => {
              const text = sampleText(s);
              // A long message of the system gets two places, so it rarely wraps.
              const kind = s.success ? 'sample ok' : textWidth(text) > PLACE_WIDTH ? 'sample failed wide' : 'sample failed';
              return (
                <li key={s.sequence === 0 ? `at${i}` : s.sequence} class={kind}>
                  {text}
                </li>
              );
            })
            .reverse()}
        </ul>
      )}
    </article>
  );
}
