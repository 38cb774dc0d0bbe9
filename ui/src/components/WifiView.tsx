import { useLayoutEffect, useRef, useState } from 'preact/hooks';
import { ChannelGraph } from '../charts/ChannelGraph';
import { SignalChart } from '../charts/SignalChart';
import { useApp } from '../store/context';
import { WIFI_IDS } from '../store/labels';
import { itemsWithIds } from '../store/selectors';
import { sameBssid } from '../store/state';
import { vendorText } from '../store/vendors';
import type { WifiNetwork, WifiScanResult } from '../types';
import { EmptyState, Lines, SectionHeading } from './common';
import { CsvSaveButton } from './CsvSaveButton';
import { itemNeedsLocation, LocationSettingsButton, scanNeedsLocation } from './LocationSettings';
import { ResultSummaryPanel } from './ResultSummaryPanel';
import './lists.css';
import './wifi.css';

// The row key: one access point, whatever letter case a reading printed.
export const rowKey = (n: WifiNetwork) => n.bssid.toLowerCase();

export const ssidText = (n: WifiNetwork) => (n.ssid === '' ? '(非公開)' : n.ssid);

// 「30 件」, or 「上位 30 件 (全 40 件)」 when the answer was cut to its cap.
export function countText(scan: WifiScanResult): string {
  const total = scan.totalSeen ?? 0;
  return total > scan.count ? `上位 ${scan.count} 件 (全 ${total} 件)` : `${scan.count} 件`;
}

// How long ago the system last saw the access point.
export function ageText(seconds: number | null | undefined): string {
  if (seconds === null || seconds === undefined) return '';
  if (seconds < 60) return `${seconds} 秒前`;
  if (seconds < 3600) return `${Math.floor(seconds / 60)} 分前`;
  return `${Math.floor(seconds / 3600)} 時間前`;
}

const two = (n: number) => String(n).padStart(2, '0');
export function clockText(at: number): string {
  const d = new Date(at);
  return `${two(d.getHours())}:${two(d.getMinutes())}:${two(d.getSeconds())}`;
}

// The rows in the answer's order (strongest first), except while the pointer
// is over the list: then the rows keep their places, so the row under the
// pointer stays on its access point; new ones come last.
function useRowOrder(networks: WifiNetwork[], held: boolean): WifiNetwork[] {
  const shown = useRef<string[]>([]);
  const byKey = new Map(networks.map((n) => [rowKey(n), n]));
  let keys = networks.map(rowKey);
  if (held) {
    const kept = shown.current.filter((k) => byKey.has(k));
    keys = [...kept, ...keys.filter((k) => !kept.includes(k))];
  }
  shown.current = keys;
  return keys.map((k) => byKey.get(k)!);
}

// A moved row may lose the keyboard focus (the browser blurs a node that is
// taken out and put back); it is given back to the row of the same access point.
function useFocusKept(table: { current: HTMLTableElement | null }) {
  const focused = table.current?.contains(document.activeElement)
    ? (document.activeElement as HTMLElement).closest('tr')?.dataset.key ?? null
    : null;
  useLayoutEffect(() => {
    if (focused === null || !table.current || table.current.contains(document.activeElement)) return;
    const row = [...table.current.querySelectorAll<HTMLElement>('tr[data-key]')].find((r) => r.dataset.key === focused);
    row?.querySelector<HTMLElement>('.row-button')?.focus();
  });
}

function NetworkTable({ scan }: { scan: WifiScanResult }) {
  const { state, actions } = useApp();
  const { selectedBssid } = state;
  const [pointerOver, setPointerOver] = useState(false);
  const table = useRef<HTMLTableElement>(null);
  useFocusKept(table);
  const rows = useRowOrder(scan.networks, pointerOver);
  const connected = scan.connectedBssid ?? '';
  const showAge = scan.networks.some((n) => typeof n.ageSeconds === 'number');
  const select = (n: WifiNetwork) => actions.dispatch({ type: 'selectNetwork', bssid: n.bssid });

  return (
    <div class="wifi-table-wrap" onPointerEnter={() => setPointerOver(true)} onPointerLeave={() => setPointerOver(false)}>
      <table class="wifi-table" ref={table}>
        <caption class="visually-hidden">周辺 Wi-Fi 一覧 (行を選ぶと信号監視の対象になります)</caption>
        <thead>
          <tr>
            <th scope="col">SSID</th>
            <th scope="col">BSSID</th>
            <th scope="col">チャンネル</th>
            <th scope="col">信号</th>
            <th scope="col">規格 / 帯域</th>
            <th scope="col">認証</th>
            <th scope="col">ベンダー</th>
            {showAge && <th scope="col">確認</th>}
          </tr>
        </thead>
        <tbody>
          {rows.map((n) => {
            const isSelected = sameBssid(n.bssid, selectedBssid);
            const isConnected = sameBssid(n.bssid, connected);
            const marks = [isConnected ? '接続中' : '', isSelected ? '選択中' : ''].filter(Boolean).join('、');
            const name = `${ssidText(n)} (${n.bssid})${marks ? `、${marks}` : ''}: Enter で信号監視の対象に選ぶ`;
            const classes = ['ap-row', isSelected ? 'selected' : '', isConnected ? 'connected' : ''].filter(Boolean);
            return (
              <tr key={rowKey(n)} data-key={rowKey(n)} class={classes.join(' ')} onClick={() => select(n)}>
                <td class="cell-ssid">
                  <button type="button" class="row-button" aria-label={name}>
                    {ssidText(n)}
                  </button>
                  {isConnected && <span class="mark mark-connected">接続中</span>}
                  {isSelected && <span class="mark mark-selected">選択中</span>}
                </td>
                <td class="cell-bssid" data-label="BSSID">{n.bssid}</td>
                <td class="cell-number" data-label="チャンネル">{n.channel}</td>
                <td class="cell-number" data-label="信号">{n.signal}</td>
                <td data-label="規格 / 帯域">
                  <span class="line">{n.radioType}</span> <span class="line">{n.band}</span>
                </td>
                <td data-label="認証">{n.authentication}</td>
                <td class="cell-vendor" data-label="ベンダー">{vendorText(state, n.bssid)}</td>
                {showAge && (
                  <td class="cell-number" data-label="確認">
                    {ageText(n.ageSeconds)}
                  </td>
                )}
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}

export function WifiView() {
  const { state, actions } = useApp();
  const { scan, selectedBssid, history, autoRefresh, monitor, lastFreshScanAt } = state;
  const refreshing = state.busy.refresh;
  const target = scan?.networks.find((n) => sameBssid(n.bssid, selectedBssid));
  const targetConnected = target !== undefined && sameBssid(target.bssid, scan?.connectedBssid ?? '');
  const latest = history[history.length - 1];
  const needsLocation = scanNeedsLocation(scan) || itemsWithIds(state, WIFI_IDS).some(itemNeedsLocation);

  return (
    <section class="view-panel wifi-view" aria-labelledby="view-wifi">
      <SectionHeading id="view-wifi" title="Wi-Fi" note="一覧は 3 秒間隔で自動更新" />
      <ResultSummaryPanel
        results={itemsWithIds(state, WIFI_IDS)}
        emptyText="基本診断後、Wi-Fi 関連の状態をここに表示します。"
      />
      <div class="toolbar-row">
        <button type="button" class="button" disabled={refreshing} onClick={() => void actions.refreshWifi()}>
          {refreshing ? '更新中…' : '今すぐ更新'}
        </button>
        <button type="button" class="button secondary-button" onClick={() => actions.dispatch({ type: 'toggleAutoRefresh' })}>
          {autoRefresh ? '自動更新を止める' : '自動更新を再開'}
        </button>
        <span class="state-note">{autoRefresh ? '自動更新: 3 秒ごと' : '自動更新: 停止中'}</span>
        <button
          type="button"
          class="button secondary-button"
          disabled={selectedBssid === ''}
          onClick={() => actions.dispatch({ type: 'toggleMonitor' })}
        >
          {monitor ? '信号監視を止める' : '信号監視を開始'}
        </button>
        <CsvSaveButton kind="wifi" />
        <span class="toolbar-note">
          {target ? `対象: ${ssidText(target)} / ${target.bssid}${targetConnected ? ' (接続中)' : ''}` : '一覧から対象を選択'}
        </span>
      </div>
      <Lines at="refresh" />

      {latest && (
        <article class="panel monitor-panel" aria-label="信号監視">
          <SignalChart history={history} />
          <p class="monitor-latest">
            <span class="figure-label">最新</span>
            <strong class="monitor-signal">{latest.signal}</strong>
            <span>{`${latest.time} / チャンネル ${latest.channel} / ${latest.radioType}`}</span>
          </p>
        </article>
      )}

      {needsLocation && (
        <p class="result-line">
          <LocationSettingsButton />
        </p>
      )}
      {scan ? (
        <>
          <p class="result-line wifi-result">
            <span class="cell wrap">{scan.message}</span>
            <strong>{countText(scan)}</strong>
            {lastFreshScanAt > 0 && <span class="scan-time">{`最終スキャン ${clockText(lastFreshScanAt)}`}</span>}
          </p>
          {scan.channelSummary.length > 0 && (
            <ul class="channel-grid" aria-label="チャンネル混雑確認">
              {scan.channelSummary.map((c) => (
                <li key={c.channel} class="channel-tile">
                  <strong>{`ch ${c.channel}`}</strong>
                  <span>{`${c.count} 件`}</span>
                  <span>{c.strongestSignal}</span>
                </li>
              ))}
            </ul>
          )}
          {scan.networks.length > 0 ? (
            <NetworkTable scan={scan} />
          ) : (
            <EmptyState>周辺 Wi-Fi 情報は取得できませんでした。</EmptyState>
          )}
          <ChannelGraph networks={scan.networks} monitoredBssid={monitor ? selectedBssid : ''} />
        </>
      ) : (
        <EmptyState>Wi-Fi ビューを開くと自動更新を開始します。</EmptyState>
      )}
    </section>
  );
}
