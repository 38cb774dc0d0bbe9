import type { DiagnosticResult } from './types';

export const STATUS_WORDS: Record<string, string> = {
  error: '問題あり',
  warning: '注意',
  unknown: '確認不可',
  ok: '正常',
};

const SEVERITY_RANK: Record<string, number> = { error: 0, warning: 1, unknown: 2, ok: 3 };

export function statusWord(status: string): string {
  return Object.prototype.hasOwnProperty.call(STATUS_WORDS, status) ? STATUS_WORDS[status] : status;
}

// A status the page does not know sorts after "ok" rather than breaking the sort.
function rank(status: string): number {
  return Object.prototype.hasOwnProperty.call(SEVERITY_RANK, status) ? SEVERITY_RANK[status] : 4;
}

// Stable: items of equal status keep the native order (Array.prototype.sort is
// stable, but the index tie-break keeps that independent of the engine).
export function sortBySeverity(results: readonly DiagnosticResult[]): DiagnosticResult[] {
  return results
    .map((item, index) => ({ item, index }))
    .sort((a, b) => rank(a.item.status) - rank(b.item.status) || a.index - b.index)
    .map(({ item }) => item);
}

export type Change = '改善' | '悪化' | '変化なし';

// How an item moved since the previous run: error > warning > unknown > ok,
// a status the page does not know counting as the least severe. Null when the
// previous run had no item of that id.
export function changeSince(before: readonly DiagnosticResult[] | null, item: DiagnosticResult): Change | null {
  const earlier = before?.find((b) => b.id === item.id);
  if (!earlier) return null;
  const delta = rank(item.status) - rank(earlier.status);
  return delta > 0 ? '改善' : delta < 0 ? '悪化' : '変化なし';
}

// Class names are built only from known statuses, so an odd value from the
// native side cannot inject class names of its own.
export function statusClass(status: string): string {
  return Object.prototype.hasOwnProperty.call(SEVERITY_RANK, status) ? status : 'other';
}
