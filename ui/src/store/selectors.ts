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
import type { AppState, CsvKind } from './state';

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
