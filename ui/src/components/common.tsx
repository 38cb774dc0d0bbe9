import type { ComponentChildren } from 'preact';
import { statusClass, statusWord } from '../status';
import { useApp } from '../store/context';
import type { LinePlace } from '../store/state';
import type { DiagnosticResult } from '../types';

export function SectionHeading({ id, title, note }: { id: string; title: string; note: ComponentChildren }) {
  return (
    <div class="section-heading">
      <h2 id={id}>{title}</h2>
      <span class="section-note">{note}</span>
    </div>
  );
}

export function StatusDot({ status }: { status: string }) {
  return <span class={`dot ${statusClass(status)}`} aria-hidden="true" />;
}

// The four cells shared by the item table and the summary panel.
export function ResultCells({ item }: { item: DiagnosticResult }) {
  return (
    <>
      <StatusDot status={item.status} />
      <strong class="cell cell-title">{item.title}</strong>
      <span class="cell cell-status">{statusWord(item.status)}</span>
      <span class="cell cell-summary">{item.summary}</span>
    </>
  );
}

export function EmptyState({ children }: { children: ComponentChildren }) {
  return <p class="empty-state">{children}</p>;
}

// A list's vendor cell: cut with an ellipsis, whole on hover.
export function VendorCell({ text }: { text: string }) {
  return (
    <span class="cell cell-vendor" title={text || undefined}>
      {text}
    </span>
  );
}

// The message and error lines, shown beside the control that wrote them.
export function Lines({ at }: { at: LinePlace | readonly LinePlace[] }) {
  const { state } = useApp();
  const places: readonly LinePlace[] = typeof at === 'string' ? [at] : at;
  if (!places.includes(state.linesAt)) return null;
  return (
    <>
      {state.message !== '' && (
        <p class="report-message" role="status">
          {state.message}
        </p>
      )}
      {state.error !== '' && (
        <p class="error-message" role="alert">
          {'エラー: ' + state.error}
        </p>
      )}
    </>
  );
}
