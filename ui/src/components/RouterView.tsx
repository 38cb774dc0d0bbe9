import { useApp } from '../store/context';
import { ROUTER_IDS } from '../store/labels';
import { itemsWithIds } from '../store/selectors';
import { Lines, SectionHeading } from './common';
import { CsvSaveButton } from './CsvSaveButton';
import { PingResultPanel } from './PingResultPanel';
import { ResultSummaryPanel } from './ResultSummaryPanel';

export function RouterView() {
  const { state, actions } = useApp();
  const busy = state.busy.stability;
  const result = state.stability;

  return (
    <section class="view-panel" aria-labelledby="view-router">
      <SectionHeading id="view-router" title="ルーター" note="ルーターの応答の確認" />
      <ResultSummaryPanel
        results={itemsWithIds(state, ROUTER_IDS)}
        emptyText="基本診断後、ルーター関連の状態をここに表示します。"
      />
      <div class="toolbar-row">
        <button type="button" class="button" disabled={busy} onClick={() => void actions.checkStability()}>
          {busy ? '確認中…' : '安定性を確認'}
        </button>
        <CsvSaveButton kind="stability" />
        <span class="toolbar-note">
          ルーターへ短時間 ping します。任意の対象への ping は「継続 ping」タブで実行します。
        </span>
      </div>
      <Lines at="stability" />
      {result && (
        <PingResultPanel
          title="ルーター安定性"
          target={result.target}
          sent={result.sent}
          received={result.received}
          lossPercent={result.lossPercent}
          averageMs={result.averageMs}
          samples={result.samples}
          held={result.samples}
          slots={result.samples.length}
        />
      )}
    </section>
  );
}
