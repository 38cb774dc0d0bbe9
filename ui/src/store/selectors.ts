// What the views and the report buttons read from the state beyond its fields.
import type {
  ContinuousPing,
  DiagnosticResult,
  LanNeighborsResult,
  PortCheckResult,
  StabilityCheckResult,
  WifiScanResult,
} from '../types';
import { sortBySeverity, statusWord } from '../status';
import { WORK_REPORT_SECTIONS } from './labels';
import type { AppState, CsvKind } from './state';

export function selectedItem(s: AppState): DiagnosticResult | null {
  return s.results.find((r) => r.id === s.selectedId) ?? s.results[0] ?? null;
}

export function worstItem(results: readonly DiagnosticResult[]): DiagnosticResult | null {
  return sortBySeverity(results)[0] ?? null;
}

// The line above the list: the most severe item, or that nothing needs attention.
export function verdict(results: readonly DiagnosticResult[]): string {
  const worst = worstItem(results);
  if (!worst) return '';
  if (results.every((r) => r.status === 'ok')) return 'すべての項目が正常です';
  return `${statusWord(worst.status)}: ${worst.title} — ${worst.summary}`;
}

const two = (n: number) => String(n).padStart(2, '0');

// When the run was made, in local time, from the items' ranAt (Unix
// seconds as text); the latest one counts. Empty when none can be read.
export function ranAtText(results: readonly DiagnosticResult[]): string {
  const seconds = results.map((r) => (/^\d+$/.test(r.ranAt) ? Number(r.ranAt) : NaN)).filter(Number.isFinite);
  if (seconds.length === 0) return '';
  const d = new Date(Math.max(...seconds) * 1000);
  if (Number.isNaN(d.getTime())) return '';
  return `${d.getFullYear()}/${two(d.getMonth() + 1)}/${two(d.getDate())} ${two(d.getHours())}:${two(d.getMinutes())}:${two(d.getSeconds())}`;
}

export function itemsWithIds(s: AppState, ids: readonly string[]): DiagnosticResult[] {
  return s.results.filter((r) => ids.includes(r.id));
}

// The work report's sections with what the store holds for each: the latest
// answers, and the continuous ping's samples of its latest run.
export interface WorkReportArgs {
  masked: boolean;
  diagnosis: DiagnosticResult[] | null;
  // The run before the latest, listed beside it as 作業前.
  diagnosisBefore: DiagnosticResult[] | null;
  stability: StabilityCheckResult | null;
  ping: ContinuousPing | null;
  wifi: WifiScanResult | null;
  lan: LanNeighborsResult | null;
  ports: PortCheckResult | null;
}

export function workReportArgs(s: AppState): WorkReportArgs {
  return {
    masked: s.maskReport,
    diagnosis: s.results.length > 0 ? s.results : null,
    diagnosisBefore: s.results.length > 0 ? s.before : null,
    stability: s.stability,
    ping: s.pingSamples.length > 0 ? { target: s.pingTarget, samples: s.pingSamples } : null,
    wifi: s.scan,
    lan: s.lan,
    ports: s.port,
  };
}

// Whether the chosen report has anything to show.
export function reportReady(s: AppState): boolean {
  if (s.reportKind === 'diagnosis') return s.results.length > 0;
  const args = workReportArgs(s);
  return WORK_REPORT_SECTIONS.some((section) => args[section.key] !== null);
}

// The record save_csv takes for a view, or null while the view has no row to
// save: the continuous ping's latest run with the samples' arrival stamps.
export function csvData(s: AppState, kind: CsvKind): object | null {
  switch (kind) {
    case 'ping':
      return s.pingSamples.length > 0 ? { target: s.pingTarget, samples: s.pingSamples } : null;
    case 'stability':
      return s.stability && s.stability.samples.length > 0 ? s.stability : null;
    case 'wifi':
      return s.scan && s.scan.networks.length > 0 ? s.scan : null;
    case 'lan':
      return s.lan && s.lan.devices.length > 0 ? s.lan : null;
    case 'ports':
      return s.port && s.port.ports.length > 0 ? s.port : null;
  }
}
