// Shared helpers of the tests: sample records, a controllable fake invoke and
// a render of the whole page around a given state.
import { render } from '@testing-library/preact';
import { App } from './components/App';
import type { Invoke, OnProgress } from './invoke';
import { createApp, type AppOptions } from './store/app';
import { AppProvider } from './store/context';
import { initialState, type AppState } from './store/state';
import type { DiagnosticResult, DiagnosticStatus, PingSample, WifiNetwork, WifiScanResult } from './types';

export function item(id: string, status: DiagnosticStatus, extra: Partial<DiagnosticResult> = {}): DiagnosticResult {
  return {
    id,
    title: `title ${id}`,
    status,
    summary: `summary ${id}`,
    details: `details ${id}`,
    suggestion: `suggestion ${id}`,
    evidence: [],
    ranAt: '1700000000',
    ...extra,
  };
}

export function network(bssid: string, extra: Partial<WifiNetwork> = {}): WifiNetwork {
  return {
    ssid: `net-${bssid}`,
    bssid,
    signal: '80%',
    channel: '6',
    band: '2.4 GHz',
    radioType: '802.11n',
    authentication: 'WPA2-Personal',
    ...extra,
  };
}

export function scan(networks: WifiNetwork[]): WifiScanResult {
  return { count: networks.length, networks, channelSummary: [], message: 'scan ok' };
}

// A reply's own time is its wall time unless given.
export function sample(
  sequence: number,
  success: boolean,
  elapsedMs: number,
  replyMs: number | null = success ? elapsedMs : null,
): PingSample {
  return { sequence, success, elapsedMs, message: success ? 'reply' : 'timeout', replyMs };
}

export interface PendingCall {
  command: string;
  args: Record<string, unknown>;
  onProgress?: OnProgress;
  resolve(value: unknown): void;
  reject(reason: unknown): void;
}

// Every call stays pending until the test settles it.
export function pendingInvoke() {
  const calls: PendingCall[] = [];
  const invoke: Invoke = <T,>(command: string, args: Record<string, unknown> = {}, onProgress?: OnProgress) =>
    new Promise<T>((resolve, reject) => {
      calls.push({ command, args, onProgress, resolve: resolve as (v: unknown) => void, reject });
    });
  const of = (command: string) => calls.filter((c) => c.command === command);
  return { invoke, calls, of };
}

// Answers at once from a table of handlers; unknown commands fail as the bridge does.
export function answeringInvoke(handlers: Record<string, (args: Record<string, unknown>) => unknown>) {
  const calls: Array<{ command: string; args: Record<string, unknown> }> = [];
  const invoke: Invoke = async <T,>(command: string, args: Record<string, unknown> = {}) => {
    calls.push({ command, args });
    const handler = handlers[command];
    if (!handler) throw `Command ${command} not found`;
    return (await handler(args)) as T;
  };
  return { invoke, calls };
}

export function renderApp(invoke: Invoke, state: Partial<AppState> = {}, options: AppOptions = {}) {
  const services = createApp(invoke, { ...options, state: { ...initialState, ...state } });
  const view = render(
    <AppProvider services={services}>
      <App />
    </AppProvider>,
  );
  return { ...view, services, store: services.store };
}

export const flush = () => new Promise<void>((resolve) => setTimeout(resolve, 0));
