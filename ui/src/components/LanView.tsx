import { portCheckEnabled } from '../store/actions';
import { useApp } from '../store/context';
import { LAN_IDS } from '../store/labels';
import { itemsWithIds } from '../store/selectors';
import { vendorText } from '../store/vendors';
import { EmptyState, Lines, SectionHeading, VendorCell } from './common';
import { CsvSaveButton } from './CsvSaveButton';
import { ResultSummaryPanel } from './ResultSummaryPanel';
import { ResultTarget } from './ResultTarget';
import './lists.css';

const ROW_HINT = 'ダブルクリックでポート確認対象にセット';

export function LanView() {
  const { state, actions } = useApp();
  const { lan, port } = state;
  const lanBusy = state.busy.lan;
  const portBusy = state.busy.port;
  const useTarget = (ipAddress: string) => actions.dispatch({ type: 'usePortTarget', ipAddress });

  return (
    <section class="view-panel" aria-labelledby="view-lan">
      <SectionHeading id="view-lan" title="LAN" note="同一ネットワーク内の確認" />
      <ResultSummaryPanel results={itemsWithIds(state, LAN_IDS)} emptyText="基本診断後、LAN関連の状態をここに表示します。" />
      <div class="toolbar-row">
        <button type="button" class="button" disabled={lanBusy} onClick={() => void actions.readLan()}>
          {lanBusy ? '確認中...' : 'LANを確認'}
        </button>
        <CsvSaveButton kind="lan" />
        <span class="toolbar-note">一覧行をダブルクリックするとポート確認対象にセットします。</span>
      </div>
      <Lines at="lan" />

      {lan && (
        <>
          <p class="result-line">
            <span class="cell wrap">{lan.message}</span>
            <strong>{`${lan.count}件`}</strong>
          </p>
          {lan.devices.length > 0 ? (
            <div class="list-scroll lan-list" role="group" aria-label="LAN内デバイス一覧">
              <div class="list-row lan-row list-header" aria-hidden="true">
                <span class="cell">IP / 種別</span>
                <span class="cell">MAC</span>
                <span class="cell">IF</span>
                <span class="cell">ベンダー</span>
              </div>
              {lan.devices.map((d, i) => (
                // Enter does for the keyboard what the double click does for the mouse.
                <div
                  key={i}
                  class="list-row lan-row"
                  title={ROW_HINT}
                  tabIndex={0}
                  onDblClick={() => useTarget(d.ipAddress)}
                  onKeyDown={(e) => {
                    if (e.key === 'Enter') useTarget(d.ipAddress);
                  }}
                >
                  <span class="cell">{`${d.ipAddress} / ${d.entryType}`}</span>
                  <span class="cell">{d.macAddress}</span>
                  <span class="cell">{d.interface}</span>
                  <VendorCell text={vendorText(state, d.macAddress)} />
                </div>
              ))}
            </div>
          ) : (
            <EmptyState>LAN内デバイス情報は取得できませんでした。</EmptyState>
          )}
        </>
      )}

      <article class="panel tool-panel" aria-labelledby="port-heading">
        <h3 id="port-heading" class="small-heading">ポート確認</h3>
        <div class="field-row">
          <label for="port-target">対象IPv4</label>
          <input
            id="port-target"
            type="text"
            class="text-input"
            placeholder="192.168.1.1"
            value={state.portTarget}
            autocomplete="off"
            spellcheck={false}
            onInput={(e) => actions.dispatch({ type: 'setPortTarget', text: e.currentTarget.value })}
          />
          <label class="check-label">
            <input
              type="checkbox"
              checked={state.portConfirmed}
              onChange={(e) => actions.dispatch({ type: 'setPortConfirmed', confirmed: e.currentTarget.checked })}
            />
            代表ポートのみ確認
          </label>
          <button
            type="button"
            class="button"
            disabled={!portCheckEnabled(state.portTarget, state.portConfirmed, portBusy)}
            onClick={() => void actions.checkPorts()}
          >
            {portBusy ? '確認中...' : 'ポート確認'}
          </button>
          <CsvSaveButton kind="ports" />
        </div>
        <Lines at="port" />
        {port && (
          <>
            <ResultTarget target={port.target} asked={port.target} typed={state.portTarget} />
            <p class="result-line">
              <span class="cell wrap">{port.message}</span>
              <strong>{`${port.checkedCount}件`}</strong>
            </p>
            <div class="port-list" role="group" aria-label={`ポート確認結果 ${port.target}`}>
              {port.ports.map((p, i) => (
                <div key={i} class={p.open ? 'port-row open' : 'port-row closed'}>
                  <span class="port-name">
                    <strong class="cell">{p.port}</strong>
                    <small class="cell">{p.label}</small>
                  </span>
                  <span class="cell">{p.status}</span>
                  <span class="cell port-ms">{`${p.elapsedMs} ms`}</span>
                </div>
              ))}
            </div>
          </>
        )}
      </article>
    </section>
  );
}
