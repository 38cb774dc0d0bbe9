// What the views and the report buttons read from the state beyond its fields.
import type {
  ContinuousPing,
  DiagnosticResult,
  LanNeighborsResult,
  PortCheckResult,
  StabilityCheckResult,
  WifiScanResult,
} from '../types';
import { WORK_REPORT_SECTIONS } from './labels';
import type { AppState } from './state';

export function selectedItem(s: AppState): DiagnosticResult | null {
  return s.results.find((r) => r.id === s.selectedId) ?? s.results[0] ?? null;
}

export function itemsWithIds(s: AppState, ids: readonly string[]): DiagnosticResult[] {
  return s.results.filter((r) => ids.includes(r.id));
}

// The work report's sections with what the store holds for each: the latest
// answers, and the continuous ping's samples of its latest run.
export interface WorkReportArgs {
  masked: boolean;
  diagnosis: DiagnosticResult[] | null;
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
