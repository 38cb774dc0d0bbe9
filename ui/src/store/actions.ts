import { failureText, type Invoke } from '../invoke';
import type {
  DiagnosticResult,
  HealthStatus,
  LanNeighborsResult,
  PortCheckResult,
  SavedReport,
  StabilityCheckResult,
  WifiScanResult,
} from '../types';
import { csvData, reportReady, workReportArgs } from './selectors';
import { savedText, type Action, type BusyKey, type CsvKind, type Store } from './state';

export type WriteClipboard = (text: string) => Promise<void>;

export const defaultClipboard: WriteClipboard = (text) => {
  const clipboard = typeof navigator === 'undefined' ? undefined : navigator.clipboard;
  if (!clipboard || typeof clipboard.writeText !== 'function') {
    return Promise.reject(new Error('クリップボードを利用できません。'));
  }
  return clipboard.writeText(text);
};

export interface Actions {
  startDiagnosis(): Promise<void>;
  refreshWifi(): Promise<void>;
  checkStability(): Promise<void>;
  readLan(): Promise<void>;
  checkPorts(): Promise<void>;
  copyReport(): Promise<void>;
  saveReport(): Promise<void>;
  saveCsv(kind: CsvKind): Promise<void>;
  dispatch(action: Action): void;
}

export function portCheckEnabled(target: string, confirmed: boolean, busy: boolean): boolean {
  return !busy && confirmed && target.trim() !== '';
}

// Enough of a DiagnosticResult to be listed while the run goes on.
function isResult(value: unknown): value is DiagnosticResult {
  if (typeof value !== 'object' || value === null) return false;
  const v = value as Record<string, unknown>;
  return ['id', 'title', 'status', 'summary'].every((k) => typeof v[k] === 'string');
}

export function createActions(
  store: Store,
  invoke: Invoke,
  writeClipboard: WriteClipboard = defaultClipboard,
  now: () => number = Date.now,
): Actions {
  const { dispatch, getState } = store;

  // The rule of every button: both lines emptied, own busy flag while the
  // call runs, the failure text to the error line.
  async function run<T>(busy: BusyKey | undefined, call: () => Promise<T>, done: (value: T) => void) {
    dispatch({ type: 'actionStarted', busy });
    let value: T;
    try {
      value = await call();
    } catch (err) {
      dispatch({ type: 'actionFailed', text: failureText(err), busy });
      return;
    }
    done(value);
  }

  return {
    dispatch,

    async startDiagnosis() {
      if (getState().busy.diagnosis) return;
      dispatch({ type: 'diagnosisStarted', at: now() });
      // Each item as it finishes, from a host that reports progress.
      const onProgress = (value: unknown) => {
        if (isResult(value)) dispatch({ type: 'diagnosisProgress', item: value });
      };
      try {
        // The health answer is kept in the state, not shown.
        const [health, results] = await Promise.all([
          invoke<HealthStatus>('health_check'),
          invoke<DiagnosticResult[]>('run_basic_diagnosis', {}, onProgress),
        ]);
        if (!Array.isArray(results)) throw new Error('診断結果の形式が不正です。');
        dispatch({ type: 'diagnosisDone', health, results });
      } catch (err) {
        dispatch({ type: 'actionFailed', text: failureText(err), busy: 'diagnosis' });
      }
    },

    async refreshWifi() {
      if (getState().busy.refresh) return;
      // 今すぐ更新 asks the system for a new scan, not its last one.
      await run('refresh', () => invoke<WifiScanResult>('scan_nearby_wifi', { fresh: true }), (result) =>
        dispatch({ type: 'scanRefreshed', result, at: now() }),
      );
    },

    async checkStability() {
      if (getState().busy.stability) return;
      await run('stability', () => invoke<StabilityCheckResult>('run_gateway_stability_check'), (result) =>
        dispatch({ type: 'stabilityDone', result }),
      );
    },

    async readLan() {
      if (getState().busy.lan) return;
      await run('lan', () => invoke<LanNeighborsResult>('read_lan_neighbors'), (result) =>
        dispatch({ type: 'lanDone', result }),
      );
    },

    async checkPorts() {
      const s = getState();
      if (!portCheckEnabled(s.portTarget, s.portConfirmed, s.busy.port)) return;
      // Sent as typed: the native side trims and validates the address.
      const args = { target: s.portTarget, confirmed: s.portConfirmed };
      await run('port', () => invoke<PortCheckResult>('check_common_ports', args), (result) =>
        dispatch({ type: 'portDone', result }),
      );
    },

    // One call at a time per button, so a double click copies or saves once.
    async copyReport() {
      const s = getState();
      if (s.busy.copy || !reportReady(s)) return;
      const [command, args]: [string, Record<string, unknown>] =
        s.reportKind === 'work' ? ['build_work_report', { ...workReportArgs(s) }] : ['build_report', { results: s.results, masked: s.maskReport }];
      await run(
        'copy',
        async () => writeClipboard(await invoke<string>(command, args)),
        () => dispatch({ type: 'reportDone', text: 'レポートをクリップボードにコピーしました。', busy: 'copy' }),
      );
    },

    async saveReport() {
      const s = getState();
      if (s.busy.save || !reportReady(s)) return;
      const [command, args]: [string, Record<string, unknown>] =
        s.reportKind === 'work' ? ['save_work_report', { ...workReportArgs(s) }] : ['save_report', { results: s.results, masked: s.maskReport }];
      // A refusal (Controlled Folder Access, a read-only redirected folder)
      // names the folder, so the worker knows which one to allow.
      const save = () =>
        invoke<SavedReport>(command, args).catch((err: unknown) => {
          throw new Error('レポートを保存できませんでした（保存先: ドキュメント\\korrin-reports）: ' + failureText(err));
        });
      await run('save', save, (saved) => dispatch({ type: 'reportDone', text: savedText('レポートを', saved), busy: 'save' }));
    },

    // What the view holds, masked as the report setting says; the failure
    // stays beside its own button.
    async saveCsv(kind) {
      const s = getState();
      const data = csvData(s, kind);
      if (s.csv[kind].busy || data === null) return;
      dispatch({ type: 'csvStarted', kind });
      try {
        const saved = await invoke<SavedReport>('save_csv', { kind, masked: s.maskReport, data });
        dispatch({ type: 'csvSaved', kind, path: saved.path, fallbackFrom: saved.fallbackFrom });
      } catch (err) {
        dispatch({ type: 'csvFailed', kind, text: 'CSV を保存できませんでした: ' + failureText(err) });
      }
    },
  };
}
