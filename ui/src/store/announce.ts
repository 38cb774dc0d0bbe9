// The sentence a screen reader hears when a command finishes, read from the
// step of the state that ended it: a busy flag going off, a CSV button going
// idle, a poll or the continuous ping stopping on a failure, new vendors.
import type { AppState, BusyKey, CsvKind, Store } from './state';
import { CSV_KINDS } from './state';

// What each button's command is called in a sentence, and what it says when done.
const COMMANDS: Record<Exclude<BusyKey, 'diagnosis'>, { name: string; done: (s: AppState) => string }> = {
  refresh: { name: '周辺 Wi-Fi の更新', done: (s) => `周辺 Wi-Fi を更新しました: ${s.scan?.networks.length ?? 0} 件` },
  stability: { name: 'ルーターの安定性確認', done: () => 'ルーターの安定性確認が完了しました' },
  lan: { name: 'LAN の確認', done: (s) => `LAN の確認が完了しました: 端末 ${s.lan?.devices.length ?? 0} 件` },
  port: { name: 'ポート確認', done: () => 'ポート確認が完了しました' },
  copy: { name: 'レポートのコピー', done: () => 'レポートをコピーしました' },
  save: { name: 'レポートの保存', done: () => 'レポートを保存しました' },
};

const CSV_NAMES: Record<CsvKind, string> = {
  ping: '継続 ping',
  stability: 'ルーター安定性',
  wifi: '周辺 Wi-Fi',
  lan: 'LAN',
  ports: 'ポート確認',
};

export function diagnosisSentence(s: AppState): string {
  const issues = s.results.filter((r) => r.status !== 'ok').length;
  return issues === 0 ? '診断が完了しました: 問題なし' : `診断が完了しました: 問題あり ${issues} 件`;
}

// A name ending in a Latin word takes a half-width space before Japanese.
const then = (name: string, rest: string) => (/[A-Za-z0-9]$/.test(name) ? `${name} ${rest}` : name + rest);
const failed = (name: string) => then(name, 'に失敗しました');

// Null when the step finished nothing.
export function announcement(before: AppState, after: AppState): string | null {
  if (before.busy.diagnosis && !after.busy.diagnosis) {
    return after.error !== '' ? failed('診断') : diagnosisSentence(after);
  }
  for (const key of Object.keys(COMMANDS) as Array<keyof typeof COMMANDS>) {
    if (before.busy[key] && !after.busy[key]) {
      return after.error !== '' && after.linesAt === key ? failed(COMMANDS[key].name) : COMMANDS[key].done(after);
    }
  }
  for (const kind of CSV_KINDS) {
    if (before.csv[kind].busy && !after.csv[kind].busy) {
      const name = then(CSV_NAMES[kind], 'の CSV');
      return after.csv[kind].error !== '' ? failed(`${name} 保存`) : `${name} を保存しました`;
    }
  }
  // Not asked for by the worker, so said only when they stop on a failure.
  if (before.autoRefresh && !after.autoRefresh && after.error !== '' && after.linesAt === 'refresh') {
    return failed('周辺 Wi-Fi の自動更新');
  }
  if (before.pingRunning && !after.pingRunning && after.error !== '' && after.linesAt === 'ping') return failed('継続 ping');
  const found = Object.keys(after.vendors).length - Object.keys(before.vendors).length;
  if (after.vendors !== before.vendors && found > 0) return `ベンダーを ${found} 件確認しました`;
  return null;
}

// Calls `say` with every announcement of the store's steps; returns the stop.
export function watchAnnouncements(store: Store, say: (text: string) => void): () => void {
  let before = store.getState();
  return store.subscribe(() => {
    const after = store.getState();
    const text = announcement(before, after);
    before = after;
    if (text !== null) say(text);
  });
}
