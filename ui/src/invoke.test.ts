import { afterEach, describe, expect, it, vi } from 'vitest';
import { failureText, invoke, MISSING_BRIDGE } from './invoke';

afterEach(() => {
  delete window.__korrin_invoke;
});

describe('invoke', () => {
  it('rejects with a clear text when no host installed the bridge', async () => {
    await expect(invoke('health_check')).rejects.toBe(MISSING_BRIDGE);
  });

  it('hands the command and an empty argument object to the host and resolves with its answer', async () => {
    const host = vi.fn().mockResolvedValue({ status: 'ok' });
    window.__korrin_invoke = host;
    await expect(invoke('health_check')).resolves.toEqual({ status: 'ok' });
    expect(host).toHaveBeenCalledWith('health_check', {});
  });

  it('passes the arguments through unchanged', async () => {
    const host = vi.fn().mockResolvedValue(null);
    window.__korrin_invoke = host;
    const args = { target: ' 10.0.0.1 ', sequence: 3 };
    await invoke('ping_once', args);
    expect(host.mock.calls[0][1]).toBe(args);
  });

  it('hands a progress callback to the host as the third argument, and none when not given', async () => {
    const host = vi.fn((_c: string, _a: Record<string, unknown>, onProgress?: (v: unknown) => void) => {
      onProgress?.({ id: 'adapter' });
      return Promise.resolve([]);
    });
    window.__korrin_invoke = host;
    const seen: unknown[] = [];
    await invoke('run_basic_diagnosis', {}, (v) => seen.push(v));
    expect(seen).toEqual([{ id: 'adapter' }]);
    await invoke('health_check');
    expect(host.mock.calls[1]).toHaveLength(2);
  });

  it('turns a host that throws into a rejected call', async () => {
    window.__korrin_invoke = () => {
      throw new Error('boom');
    };
    await expect(invoke('x')).rejects.toThrow('boom');
  });

  it('keeps the failure text of the bridge unchanged', async () => {
    window.__korrin_invoke = () => Promise.reject('Command nope not found');
    const text = await invoke('nope').catch(failureText);
    expect(text).toBe('Command nope not found');
  });
});

describe('failureText', () => {
  it.each([
    [new Error('raised in the page'), 'raised in the page'],
    [new TypeError('bad type'), 'bad type'],
    ['command x missing required key y', 'command x missing required key y'],
    [42, '42'],
    [null, 'null'],
    [undefined, 'undefined'],
    [{ code: 1 }, '{"code":1}'],
  ])('%o → %s', (reason, text) => {
    expect(failureText(reason)).toBe(text);
  });
});
