import { statusClass } from '../status';
import type { DiagnosticResult } from '../types';
import { EmptyState, ResultCells } from './common';

export function ResultSummaryPanel({ results, emptyText }: { results: DiagnosticResult[]; emptyText: string }) {
  if (results.length === 0) return <EmptyState>{emptyText}</EmptyState>;
  return (
    <article class="panel result-summary-panel" aria-label="診断要約">
      <div class="summary-heading">
        <h3>診断要約</h3>
        <span>{`${results.length} 件`}</span>
      </div>
      {results.map((item, i) => (
        <div key={i} class={`result-summary-row ${statusClass(item.status)}`}>
          <ResultCells item={item} />
        </div>
      ))}
    </article>
  );
}
