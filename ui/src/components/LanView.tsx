import { portCheckEnabled } from '../store/actions';
import { useApp } from '../store/context';
import { lanGroups, PORT_SERVICES, PORTS_TRIED, portCheckMissing, routerAddresses, type LanGroup } from '../store/lan';
import { LAN_IDS } from '../store/labels';
import { itemsWithIds } from '../store/selectors';
import { vendorText } from '../store/vendors';
import type { AppState } from '../store/state';
import { EmptyState, Lines, SectionHeading } from './common';
import { CsvSaveButton } from './CsvSaveButton';
import { ResultSummaryPanel } from './ResultSummaryPanel';
import { ResultTarget } from './ResultTarget';
import './lists.css';

const ROW_HINT = 'ダブルクリックでポート確認の対象にします';

// arp prints the entry type in the system's language; English ones in the worker's words.
const ENTRY_TYPES: Record<string, string> = { dynamic: '動的', static: '静的' };
const entryTypeText = (t: string) => ENTRY_TYPES[t.trim().toLowerCase()] ?? t;

// One interface: its devices as a table, then the broadcast and multicast
// entries folded under one line.
function LanGroupTable({ group, state, routers, useTarget }: { group: LanGroup; state: AppState; routers: Set<string>; useTarget: (ip: string) => void }) {
  return (
    <div class="lan-group">
      {group.devices.length > 0 ? (
        <table class="lan-table lan-devices">
          <caption>{`インターフェイス ${group.interface} — 端末 ${group.devices.length} 件`}</caption>
          <thead>
            <tr>
              <th scope="col">IP アドレス / 種別</th>
              <th scope="col">MAC アドレス / ベンダー</th>
              <th scope="col">ポート確認</th>
            </tr>
          </thead>
          <tbody>
            {group.devices.map((d) => {
              const router = routers.has(d.ipAddress.trim());
              const vendor = vendorText(state, d.macAddress);
              return (
                <tr key={`${d.ipAddress}|${d.macAddress}`} class={router ? 'lan-row router' : 'lan-row'} title={ROW_HINT} onDblClick={() => useTarget(d.ipAddress)}>
                  <td>
                    <span class="lan-ip">{d.ipAddress}</span>
                    {router && <span class="router-mark"> ルーター</span>}
                    <small class="lan-sub">{entryTypeText(d.entryType)}</small>
                  </td>
                  <td>
                    <span class="lan-mac">{d.macAddress}</span>
                    <small class="lan-sub lan-vendor">{vendor}</small>
                  </td>
                  <td>
                    <button type="button" class="button secondary-button row-button" aria-label={`${d.ipAddress} をポート確認の対象にする`} onClick={() => useTarget(d.ipAddress)}>
                      対象にする
                    </button>
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
      ) : (
        <p class="lan-caption">{`インターフェイス ${group.interface} — 端末は見つかっていません`}</p>
      )}
      {group.others.length > 0 && (
        <details class="lan-others">
          <summary>{`ブロードキャスト / マルチキャスト ${group.others.length} 件`}</summary>
          <table class="lan-table">
            <caption class="sr-caption">{`インターフェイス ${group.interface} のブロードキャスト / マルチキャスト`}</caption>
            <thead>
              <tr>
                <th scope="col">IP アドレス</th>
                <th scope="col">MAC アドレス</th>
                <th scope="col">種類</th>
              </tr>
            </thead>
            <tbody>
              {group.others.map((d) => (
                <tr key={`${d.ipAddress}|${d.macAddress}`} class="other-row">
                  <td>{d.ipAddress}</td>
                  <td class="lan-mac">{d.macAddress}</td>
                  <td>{d.kind}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </details>
      )}
    </div>
  );
}

export function LanView() {
  const { state, actions } = useApp();
  const { lan, port } = state;
  const lanBusy = state.busy.lan;
  const portBusy = state.busy.port;
  const useTarget = (ipAddress: string) => actions.dispatch({ type: 'usePortTarget', ipAddress });
  const groups = lan ? lanGroups(lan.devices, state.results) : [];
  const routers = routerAddresses(state);
  const deviceCount = groups.reduce((n, g) => n + g.devices.length, 0);
  const missing = portBusy ? [] : portCheckMissing(state.portTarget, state.portConfirmed);

  return (
    <section class="view-panel" aria-labelledby="view-lan">
      <SectionHeading id="view-lan" title="LAN" note="同じネットワーク内の端末の確認" />
      <ResultSummaryPanel results={itemsWithIds(state, LAN_IDS)} emptyText="基本診断後、LAN 関連の状態をここに表示します。" />
      <div class="toolbar-row">
        <button type="button" class="button" disabled={lanBusy} onClick={() => void actions.readLan()}>
          {lanBusy ? '確認中…' : 'LAN を確認'}
        </button>
        <CsvSaveButton kind="lan" />
        <span class="toolbar-note">「対象にする」で、その端末をポート確認の対象に入れます。</span>
      </div>
      <Lines at="lan" />

      {lan && (
        <>
          <p class="result-line">
            <span class="cell wrap">{lan.message}</span>
            <strong>{`端末 ${deviceCount} 件`}</strong>
          </p>
          {groups.length > 0 ? (
            <div class="lan-list" role="group" aria-label="LAN 内の端末一覧">
              {groups.map((g) => (
                <LanGroupTable key={g.interface} group={g} state={state} routers={routers} useTarget={useTarget} />
              ))}
            </div>
          ) : (
            <EmptyState>LAN 内の端末情報は取得できませんでした。</EmptyState>
          )}
        </>
      )}

      <article class="panel tool-panel" aria-labelledby="port-heading">
        <h3 id="port-heading" class="small-heading">ポート確認</h3>
        <div class="field-row">
          <label for="port-target">対象 IPv4</label>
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
        </div>
        <div class="field-row">
          <label class="check-label consent">
            <input
              type="checkbox"
              checked={state.portConfirmed}
              onChange={(e) => actions.dispatch({ type: 'setPortConfirmed', confirmed: e.currentTarget.checked })}
            />
            <span>
              <strong>確認</strong>
              {` この PC から対象へ ${PORTS_TRIED} つのポートの接続を試します`}
            </span>
          </label>
        </div>
        <div class="field-row">
          <button
            type="button"
            class="button port-button"
            disabled={!portCheckEnabled(state.portTarget, state.portConfirmed, portBusy)}
            aria-describedby={missing.length > 0 ? 'port-missing' : undefined}
            onClick={() => void actions.checkPorts()}
          >
            {portBusy ? '確認中…' : 'ポート確認'}
          </button>
          <CsvSaveButton kind="ports" />
        </div>
        {missing.length > 0 && (
          <ul id="port-missing" class="missing-lines">
            {missing.map((m) => (
              <li key={m}>{m}</li>
            ))}
          </ul>
        )}
        <Lines at="port" />
        {port && (
          <>
            <ResultTarget target={port.target} asked={port.target} typed={state.portTarget} />
            <p class="result-line">
              <span class="cell wrap">{port.message}</span>
              <strong>{`${port.checkedCount} 件`}</strong>
            </p>
            <table class="port-list">
              <caption class="sr-caption">{`ポート確認結果 ${port.target}`}</caption>
              <thead>
                <tr>
                  <th scope="col">ポート</th>
                  <th scope="col">サービス</th>
                  <th scope="col">結果</th>
                  <th scope="col">時間</th>
                </tr>
              </thead>
              <tbody>
                {port.ports.map((p) => {
                  const known = PORT_SERVICES[p.port];
                  return (
                    <tr key={p.port} class={p.open ? 'port-row open' : 'port-row closed'}>
                      <td class="port-number">{p.port}</td>
                      <td>{known?.service ?? p.label}</td>
                      <td>
                        <span class="port-status">{p.status}</span>
                        {p.open && known && <small class="port-meaning">{known.meaning}</small>}
                      </td>
                      <td class="port-ms">{`${p.elapsedMs} ms`}</td>
                    </tr>
                  );
                })}
              </tbody>
            </table>
          </>
        )}
      </article>
    </section>
  );
}
