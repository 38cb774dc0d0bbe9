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
      <SectionHeading id="view-command" title="コマンド" note="任意の対象への継続 ping" />
      <article class="panel tool-panel" aria-labelledby="ping-heading">
        <h3 id="ping-heading" class="small-heading">継続 ping</h3>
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
          <button
            type="button"
            class={running ? 'button danger-button' : 'button secondary-button'}
            onClick={() => actions.dispatch({ type: running ? 'pingStop' : 'pingStart' })}
          >
            {running ? 'ping 停止' : 'ping 開始'}
          </button>
          <CsvSaveButton kind="ping" />
        </div>
        <Lines at="ping" />
      </article>
      {figures.sent > 0 && (
        <PingResultPanel
          note={state.pingTarget === '' ? undefined : <ResultTarget target={state.pingTarget} asked={state.pingAsked} typed={running ? state.pingAsked : state.pingInput} />}
          title="継続 ping"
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
