import { useEffect, useState } from 'preact/hooks';
import { changeSince, statusClass, statusWord } from '../status';
import { useApp } from '../store/context';
import { DIAGNOSIS_CHECKS, DIAGNOSIS_IDS } from '../store/labels';
import { ranAtText, selectedItem, verdict, worstItem } from '../store/selectors';
import type { AppState } from '../store/state';
import type { DiagnosticResult } from '../types';
import { EmptyState, Lines, SectionHeading, StatusDot } from './common';
import { itemNeedsLocation, LocationSettingsButton } from './LocationSettings';
import './DiagnosisView.css';

const CHANGE_CLASS = { 改善: 'better', 悪化: 'worse', 変化なし: 'same' } as const;

// Whole seconds since the running diagnosis started, counted on while it runs.
function useElapsed(running: boolean, since: number): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    if (!running) return;
    setNow(Date.now());
    const timer = setInterval(() => setNow(Date.now()), 1000);
    return () => clearInterval(timer);
  }, [running, since]);
  return Math.max(0, Math.floor((now - since) / 1000));
}

function ChangeMark({ before, item }: { before: DiagnosticResult[] | null; item: DiagnosticResult }) {
  const change = changeSince(before, item);
  if (!change) return null;
  return (
    <span class={`change ${CHANGE_CLASS[change]}`} title="作業前の診断との比較">
      {change}
    </span>
  );
}

// The rows of a run in progress: one per check in the native order, finished
// ones with their status as they come, the others marked as running.
function ProgressList({ progress }: { progress: DiagnosticResult[] }) {
  const extra = progress.filter((p) => !DIAGNOSIS_IDS.includes(p.id));
  const rows = [
    ...DIAGNOSIS_CHECKS.map((c) => ({ title: c.title, item: progress.find((p) => p.id === c.id) ?? null })),
    ...extra.map((item) => ({ title: item.title, item })),
  ];
  return (
    <div class="diagnosis-table progress-list" role="list" aria-label="診断の進み具合" aria-busy="true">
      {rows.map(({ title, item }, i) =>
        item ? (
          <div key={i} role="listitem" class={`progress-row done ${statusClass(item.status)}`}>
            <StatusDot status={item.status} />
            <strong class="cell cell-title">{item.title}</strong>
            <span class="cell cell-status">{statusWord(item.status)}</span>
          </div>
        ) : (
          <div key={i} role="listitem" class="progress-row running">
            <span class="dot running" aria-hidden="true" />
            <span class="cell cell-title">{title}</span>
            <span class="cell cell-status">確認中</span>
          </div>
        ),
      )}
    </div>
  );
}

function toolbarNote(state: AppState, elapsed: number): string {
  if (state.busy.diagnosis) return `診断中 ${elapsed} 秒（${state.progress.length}/${DIAGNOSIS_IDS.length} 件完了）`;
  const when = ranAtText(state.results);
  if (when !== '') return `実行: ${when}`;
  return '接続状態、IP、ルーター、DNS、Wi-Fi を確認';
}

export function DiagnosisView() {
  const { state, actions } = useApp();
  const { results, before } = state;
  const busy = state.busy.diagnosis;
  const selected = selectedItem(state);
  const elapsed = useElapsed(busy, state.runStartedAt);

  // A list box: up and down (Home, End) move the selection and the focus
  // with it; Enter and Space select the focused row, as a click does.
  const onListKey = (e: KeyboardEvent) => {
    const at = results.findIndex((r) => r === selected);
    const last = results.length - 1;
    const next = { ArrowDown: Math.min(at + 1, last), ArrowUp: Math.max(at - 1, 0), Home: 0, End: last }[e.key];
    if (next === undefined) return;
    e.preventDefault();
    actions.dispatch({ type: 'selectItem', id: results[next].id });
    (e.currentTarget as HTMLElement).querySelectorAll<HTMLElement>('.diagnosis-row')[next]?.focus();
  };

  let body;
  if (busy) {
    body = <ProgressList progress={state.progress} />;
  } else if (selected) {
    const worst = worstItem(results)?.status ?? '';
    body = (
      <>
        <p class={`verdict ${statusClass(worst)}`}>
          <StatusDot status={worst} />
          <span>{verdict(results)}</span>
        </p>
        <div class="diagnosis-workbench">
          <div class="diagnosis-table" role="listbox" aria-label="診断項目一覧" onKeyDown={onListKey}>
            {results.map((item, i) => {
              const isSelected = item === selected;
              return (
                <button
                  key={i}
                  type="button"
                  class={`diagnosis-row ${statusClass(item.status)}${isSelected ? ' selected' : ''}`}
                  role="option"
                  aria-selected={isSelected}
                  tabIndex={isSelected ? 0 : -1}
                  title={`${item.title}: ${item.summary}`}
                  onClick={() => actions.dispatch({ type: 'selectItem', id: item.id })}
                >
                  <StatusDot status={item.status} />
                  <strong class="cell cell-title">{item.title}</strong>
                  <span class="cell cell-status">{statusWord(item.status)}</span>
                  <ChangeMark before={before} item={item} />
                </button>
              );
            })}
          </div>
          <article class="panel diagnosis-detail" aria-label="診断詳細">
            <div class="detail-top">
              <StatusDot status={selected.status} />
              <div>
                <h3>{selected.title}</h3>
                <p class="result-status">{statusWord(selected.status)}</p>
              </div>
              <ChangeMark before={before} item={selected} />
            </div>
            <p class="summary">{selected.summary}</p>
            <section class="detail-section next-step">
              <h4>次にすること</h4>
              <p>{selected.suggestion}</p>
              {itemNeedsLocation(selected) && <LocationSettingsButton />}
            </section>
            <section class="detail-section">
              <h4>詳細</h4>
              <p>{selected.details}</p>
            </section>
            {selected.evidence.length > 0 && (
              <dl class="evidence-list">
                {selected.evidence.map((e, i) => (
                  <div key={i} class="evidence-entry">
                    <dt>{e.label}</dt>
                    <dd>{e.value}</dd>
                  </div>
                ))}
              </dl>
            )}
          </article>
        </div>
      </>
    );
  } else {
    body = (
      <EmptyState>
        診断開始で 8 項目を確認し、総合判定の下に、左に項目一覧、右に選択した項目の詳細と次にすることを表示します。
      </EmptyState>
    );
  }

  return (
    <section class="view-panel diagnosis-view" aria-labelledby="view-diagnosis">
      <SectionHeading id="view-diagnosis" title="基本診断" note={results.length > 0 ? `${results.length} 件` : busy ? '診断中' : '未実行'} />
      <div class="toolbar-row">
        <button type="button" class="button" disabled={busy} onClick={() => void actions.startDiagnosis()}>
          {busy ? '診断中…' : '診断開始'}
        </button>
        <span class="toolbar-note">{toolbarNote(state, elapsed)}</span>
      </div>
      <Lines at="diagnosis" />
      {body}
    </section>
  );
}
