import { useApp } from '../store/context';
import { WORK_REPORT_SECTIONS } from '../store/labels';
import { reportReady, workReportArgs } from '../store/selectors';
import type { ReportKind } from '../store/state';
import { Lines, SectionHeading } from './common';

const KINDS: ReadonlyArray<{ kind: ReportKind; label: string }> = [
  { kind: 'diagnosis', label: '診断レポート' },
  { kind: 'work', label: '作業レポート' },
];

export function ReportView() {
  const { state, actions } = useApp();
  const work = state.reportKind === 'work';
  const ready = reportReady(state);
  const args = workReportArgs(state);

  return (
    <section class="view-panel" aria-labelledby="view-report">
      <SectionHeading id="view-report" title="レポート" note={ready ? '作成可能' : '診断後に作成'} />
      <div class="report-kind" role="radiogroup" aria-label="レポートの種類">
        {KINDS.map(({ kind, label }) => (
          <label key={kind} class="check-label">
            <input
              type="radio"
              name="report-kind"
              checked={state.reportKind === kind}
              onChange={() => actions.dispatch({ type: 'setReportKind', kind })}
            />
            {label}
          </label>
        ))}
      </div>
      <div class="toolbar-row" role="toolbar" aria-label="レポート操作">
        <label class="check-label">
          <input
            type="checkbox"
            checked={state.maskReport}
            disabled={!ready}
            onChange={(e) => actions.dispatch({ type: 'setMaskReport', masked: e.currentTarget.checked })}
          />
          共有用に SSID/IP などをマスク
        </label>
        <button
          type="button"
          class="button"
          disabled={!ready || state.busy.copy}
          aria-busy={state.busy.copy}
          onClick={() => void actions.copyReport()}
        >
          {state.busy.copy ? 'コピー中…' : 'コピー'}
        </button>
        <button
          type="button"
          class="button secondary-button"
          disabled={!ready || state.busy.save}
          aria-busy={state.busy.save}
          onClick={() => void actions.saveReport()}
        >
          {state.busy.save ? '保存中…' : '保存'}
        </button>
      </div>
      <Lines at={['copy', 'save']} />
      {work && (
        <ul class="report-sections" aria-label="含まれる項目">
          {WORK_REPORT_SECTIONS.map(({ key, label }) => {
            const included = args[key] !== null;
            return (
              <li key={key} class={included ? 'included' : 'left-out'}>
                {`${label}: ${included ? '含める' : '未実施'}`}
              </li>
            );
          })}
        </ul>
      )}
      {!ready && (
        <p class="toolbar-note report-note">
          {work ? '先にいずれかの確認を実行してください。' : '先に基本診断を実行してください。'}
        </p>
      )}
    </section>
  );
}
