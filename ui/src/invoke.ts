// The page's only way to the native side. Every host (window shells, test
// host) installs window.__korrin_invoke before this script runs.

// A command that reports as it goes (run_basic_diagnosis: each finished
// item) calls onProgress before its answer; a host that knows no progress
// ignores it and only the answer comes.
export type OnProgress = (value: unknown) => void;

export type Invoke = <T = unknown>(command: string, args?: Record<string, unknown>, onProgress?: OnProgress) => Promise<T>;

type HostInvoke = (command: string, args: Record<string, unknown>, onProgress?: OnProgress) => Promise<unknown>;

declare global {
  interface Window {
    __korrin_invoke?: HostInvoke;
  }
}

export const MISSING_BRIDGE = 'native bridge is not available (window.__korrin_invoke is not installed)';

export const invoke: Invoke = <T,>(command: string, args: Record<string, unknown> = {}, onProgress?: OnProgress) => {
  const host = typeof window === 'undefined' ? undefined : window.__korrin_invoke;
  if (typeof host !== 'function') {
    return Promise.reject(MISSING_BRIDGE);
  }
  try {
    const answer = onProgress === undefined ? host(command, args) : host(command, args, onProgress);
    return Promise.resolve(answer) as Promise<T>;
  } catch (err) {
    // A host that throws instead of rejecting still yields a rejected call.
    return Promise.reject(err);
  }
};
// The text shown after "エラー: " for a rejected call.
export function failureText(reason: unknown): string {
  if (reason instanceof Error) return reason.message;
  // DOMException (a refused clipboard) is not an Error in every engine.
  if (typeof DOMException !== 'undefined' && reason instanceof DOMException) return reason.message;
  if (typeof reason === 'string') return reason;
  if (reason === undefined) return 'undefined';
  if (reason !== null && typeof reason === 'object') {
    try {
      return JSON.stringify(reason);
    } catch {
      return String(reason);
    }
  }
  return String(reason);
}
