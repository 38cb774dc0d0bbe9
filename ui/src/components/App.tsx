import { useApp } from '../store/context';
import { TABS } from '../store/labels';
import type { ViewKey } from '../store/state';
import { CommandView } from './CommandView';
import { Lines } from './common';
import { DiagnosisView } from './DiagnosisView';
import { LanView } from './LanView';
import { ReportView } from './ReportView';
import { RouterView } from './RouterView';
import { WifiView } from './WifiView';
import './App.css';

const VIEWS: Record<ViewKey, () => preact.JSX.Element> = {
  diagnosis: DiagnosisView,
  wifi: WifiView,
  router: RouterView,
  lan: LanView,
  command: CommandView,
  report: ReportView,
};

// One polite region for the whole page: each finished command's sentence is
// put in as a new node, which a screen reader reads once without moving focus.
function LiveRegion() {
  const { announcement } = useApp();
  return (
    <div class="visually-hidden" aria-live="polite" aria-atomic="true" data-live-region="">
      {announcement.text !== '' && <span key={announcement.n}>{announcement.text}</span>}
    </div>
  );
}

export function App() {
  const { state, actions } = useApp();
  const View = VIEWS[state.view];
  return (
    // The diagnosis view fits the window; the others scroll with the page.
    <main class={state.view === 'diagnosis' ? 'app-shell fit' : 'app-shell'}>
      <section class="diagnosis-panel" aria-labelledby="page-title">
        <header class="panel-header">
          <div class="panel-title">
            <p class="eyebrow">メンテナンス PC 用ネットワーク診断</p>
            <h1 id="page-title">現場診断ツール</h1>
          </div>
          <span class="status-pill">作業員向け</span>
        </header>
        <nav class="view-tabs" aria-label="表示切り替え">
          {TABS.map((tab) => (
            <button
              key={tab.key}
              type="button"
              class={tab.key === state.view ? 'view-tab active' : 'view-tab'}
              aria-current={tab.key === state.view ? 'page' : undefined}
              onClick={() => actions.dispatch({ type: 'setView', view: tab.key })}
            >
              {tab.label}
            </button>
          ))}
        </nav>
        <Lines at="page" />
        <View />
      </section>
      <LiveRegion />
    </main>
  );
}
