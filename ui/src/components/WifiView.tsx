import { ChannelGraph } from '../charts/ChannelGraph';
import { SignalChart } from '../charts/SignalChart';
import { useApp } from '../store/context';
import { WIFI_IDS } from '../store/labels';
import { itemsWithIds } from '../store/selectors';
import { vendorText } from '../store/vendors';
import { EmptyState, Lines, SectionHeading, VendorCell } from './common';
import { CsvSaveButton } from './CsvSaveButton';
import { itemNeedsLocation, LocationSettingsButton, scanNeedsLocation } from './LocationSettings';
import { ResultSummaryPanel } from './ResultSummaryPanel';
import './lists.css';

export const HISTORY_SHOWN = 12;

export function WifiView() {
  const { state, actions } = useApp();
  const { scan, selectedBssid, history, autoRefresh, monitor } = state;
  const refreshing = state.busy.refresh;
  const target = scan?.networks.find((n) => n.bssid === selectedBssid);
  const latest = history[history.length - 1];
  const needsLocation = scanNeedsLocation(scan) || itemsWithIds(state, WIFI_IDS).some(itemNeedsLocation);

  return (
    <section class="view-panel" aria-labelledby="view-wifi">
      <SectionHeading id="view-wifi" title="Wi-Fi" note="一覧は3秒間隔で自動更新" />
      <ResultSummaryPanel
        results={itemsWithIds(state, WIFI_IDS)}
        emptyText="基本診断後、Wi-Fi関連の状態をここに表示します。"
      />
      <div class="toolbar-row">
        <button type="button" class="button" disabled={refreshing} onClick={() => void actions.refreshWifi()}>
          {refreshing ? '更新中...' : '今すぐ更新'}
        </button>
        <button
          type="button"
          class={autoRefresh ? 'button danger-button' : 'button secondary-button'}
          aria-pressed={autoRefresh}
          onClick={() => actions.dispatch({ type: 'toggleAutoRefresh' })}
        >
          {autoRefresh ? '自動更新停止' : '自動更新開始'}
        </button>
        <button
          type="button"
          class={monitor ? 'button danger-button' : 'button secondary-button'}
          aria-pressed={monitor}
          disabled={selectedBssid === ''}
          onClick={() => actions.dispatch({ type: 'toggleMonitor' })}
        >
          {monitor ? '電波監視停止' : '電波監視開始'}
        </button>
        <CsvSaveButton kind="wifi" />
        <span class="toolbar-note">{target ? `対象: ${target.ssid} / ${target.bssid}` : '一覧から対象を選択'}</span>
      </div>
      <Lines at="refresh" />

      {latest && (
        <article class="panel monitor-panel" aria-label="電波監視">
          <div class="monitor-latest">
            <span class="figure-label">最新</span>
            <strong class="monitor-signal">{latest.signal}</strong>
            <span class="cell">{`${latest.time} / ch ${latest.channel} / ${latest.radioType}`}</span>
          </div>
          <div class="history-grid">
            {history.slice(-HISTORY_SHOWN).map((h, i) => (
              <div key={i} class="history-tile">
                <span class="cell">{h.time}</span>
                <strong class="cell">{h.signal}</strong>
                <span class="cell">{`ch ${h.channel}`}</span>
              </div>
            ))}
          </div>
          <SignalChart history={history} />
        </article>
      )}

      {needsLocation && (
        <p class="result-line">
          <LocationSettingsButton />
        </p>
      )}
      {scan ? (
        <>
          <p class="result-line">
            <span class="cell wrap">{scan.message}</span>
            <strong>{`${scan.count}件`}</strong>
          </p>
          {scan.channelSummary.length > 0 && (
            <div class="channel-grid" role="group" aria-label="チャンネル混雑確認">
              {scan.channelSummary.map((c, i) => (
                <div key={i} class="channel-tile">
                  <strong class="cell">{`ch ${c.channel}`}</strong>
                  <span class="cell">{`${c.count}件`}</span>
                  <span class="cell">{c.strongestSignal}</span>
                </div>
              ))}
            </div>
          )}
          {scan.networks.length > 0 ? (
            <div class="list-scroll wifi-list" role="group" aria-label="周辺Wi-Fi一覧">
              <div class="list-row wifi-row list-header" aria-hidden="true">
                <span class="cell">SSID</span>
                <span class="cell">BSSID/MAC</span>
                <span class="cell">ch</span>
                <span class="cell">電波</span>
                <span class="cell">規格</span>
                <span class="cell">認証</span>
                <span class="cell">ベンダー</span>
              </div>
              {scan.networks.map((n, i) => {
                const isSelected = n.bssid === selectedBssid;
                return (
                  <button
                    key={i}
                    type="button"
                    class={isSelected ? 'list-row wifi-row selected' : 'list-row wifi-row'}
                    aria-pressed={isSelected}
                    onClick={() => actions.dispatch({ type: 'selectNetwork', bssid: n.bssid })}
                  >
                    <span class="cell">{n.ssid === '' ? '(非公開)' : n.ssid}</span>
                    <span class="cell">{n.bssid}</span>
                    <span class="cell">{`ch ${n.channel}`}</span>
                    <span class="cell">{n.signal}</span>
                    <span class="cell">{`${n.radioType} / ${n.band}`}</span>
                    <span class="cell">{n.authentication}</span>
                    <VendorCell text={vendorText(state, n.bssid)} />
                  </button>
                );
              })}
            </div>
          ) : (
            <EmptyState>周辺Wi-Fi情報は取得できませんでした。</EmptyState>
          )}
          <ChannelGraph networks={scan.networks} monitoredBssid={monitor ? selectedBssid : ''} />
        </>
      ) : (
        <EmptyState>Wi-Fiビューを開くと自動更新を開始します。</EmptyState>
      )}
    </section>
  );
}
