import { statusClass, statusWord } from '../status';
import { useApp } from '../store/context';
import { selectedItem } from '../store/selectors';
import { EmptyState, ResultCells, SectionHeading, StatusDot } from './common';
import { itemNeedsLocation, LocationSettingsButton } from './LocationSettings';
import './DiagnosisView.css';

export function DiagnosisView() {
  const { state, actions } = useApp();
  const { results, health } = state;
  const busy = state.busy.diagnosis;
  const selected = selectedItem(state);

  return (
    <section class="view-panel" aria-labelledby="view-diagnosis">
      <SectionHeading id="view-diagnosis" title="基本診断" note={results.length > 0 ? `${results.length}件` : '未実行'} />
      <div class="toolbar-row">
        <button type="button" class="button" disabled={busy} onClick={() => void actions.startDiagnosis()}>
          {busy ? '診断中...' : '診断開始'}
        </button>
        <span class="toolbar-note">
          {health ? `状態: ${health.status} / ${health.platform}` : '接続状態、IP、ルーター、DNS、Wi-Fiを確認'}
        </span>
      </div>
      {selected ? (
        <div class="diagnosis-workbench">
          <div class="diagnosis-table" role="group" aria-label="診断項目一覧">
            {results.map((item, i) => {
              const isSelected = item === selected;
              return (
                <button
                  key={i}
                  type="button"
                  class={`diagnosis-row ${statusClass(item.status)}${isSelected ? ' selected' : ''}`}
                  aria-pressed={isSelected}
                  onClick={() => actions.dispatch({ type: 'selectItem', id: item.id })}
                >
                  <ResultCells item={item} />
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
            </div>
            <p class="summary">{selected.summary}</p>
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
            {itemNeedsLocation(selected) && <LocationSettingsButton />}
          </article>
        </div>
      ) : (
        <EmptyState>診断開始後、左に項目一覧、右に選択項目の詳細を表示します。</EmptyState>
      )}
    </section>
  );
}
