import { useApp } from '../store/context';
import { SectionHeading } from './common';

export function ReportView() {
  const { state, actions } = useApp();
  const ready = state.results.length > 0;

  return (
    <section class="view-panel" aria-labelledby="view-report">
      <SectionHeading id="view-report" title="レポート" note={ready ? '作成可能' : '診断後に作成'} />
      <div class="toolbar-row" role="toolbar" aria-label="レポート操作">
        <label class="check-label">
          <input
            type="checkbox"
            checked={state.maskReport}
            disabled={!ready}
            onChange={(e) => actions.dispatch({ type: 'setMaskReport', masked: e.currentTarget.checked })}
          />
          共有用にSSID/IPなどをマスク
        </label>
        <button type="button" class="button" disabled={!ready} onClick={() => void actions.copyReport()}>
          コピー
        </button>
        <button type="button" class="button secondary-button" disabled={!ready} onClick={() => void actions.saveReport()}>
          保存
        </button>
      </div>
      {!ready && <p class="toolbar-note report-note">先に基本診断を実行してください。</p>}
    </section>
  );
}
