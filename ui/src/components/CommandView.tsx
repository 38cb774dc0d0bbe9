import { useApp } from '../store/context';
import { pingFigures } from '../store/pingFigures';
import { Lines, SectionHeading } from './common';
import { ResultTarget } from './ResultTarget';
import { CsvSaveButton } from './CsvSaveButton';
import { PingResultPanel } from './PingResultPanel';

export function CommandView() {
  const { state, actions } = useApp();
  const running = state.pingRunning;
  const figures = pingFigures(state.pingSamples);

  return (
    <section class="view-panel" aria-labelledby="view-command">
      <SectionHeading id="view-command" title="継続 ping" note="任意の対象へ 1.5 秒ごとに ping します" />
      {/* No heading of its own: the section's names it, and the rows stay in the window. */}
      <article class="panel tool-panel" aria-label="ping の対象">
        <div class="field-row">
          <label for="ping-target">対象の IPv4 アドレスまたはホスト名</label>
          <input
            id="ping-target"
            type="text"
            class="text-input"
            placeholder="空欄ならルーター"
            value={state.pingInput}
            disabled={running}
            autocomplete="off"
            spellcheck={false}
            onInput={(e) => actions.dispatch({ type: 'setPingInput', text: e.currentTarget.value })}
          />
          {/* The label says what a press does; no pressed state besides it. */}
          <button
            type="button"
            class="button secondary-button"
            onClick={() => actions.dispatch({ type: running ? 'pingStop' : 'pingStart' })}
          >
            {running ? 'ping 停止' : 'ping 開始'}
          </button>
          {running && <span class="toolbar-note">実行中</span>}
          <CsvSaveButton kind="ping" />
        </div>
        <Lines at="ping" />
      </article>
      {figures.sent > 0 && (
        <PingResultPanel
          note={state.pingTarget === '' ? undefined : <ResultTarget target={state.pingTarget} asked={state.pingAsked} typed={running ? state.pingAsked : state.pingInput} />}
          title="継続 ping の結果"
          target={state.pingTarget === '' ? '確認中' : state.pingTarget}
          sent={figures.sent}
          received={figures.received}
          lossPercent={figures.lossPercent}
          averageMs={figures.averageMs}
          maxMs={figures.maxMs}
          samples={figures.shown}
          held={state.pingSamples}
        />
      )}
    </section>
  );
}
