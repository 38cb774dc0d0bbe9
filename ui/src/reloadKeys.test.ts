import { describe, expect, it } from 'vitest';
import { blockReloadKeys, isReloadKey } from './reloadKeys';

describe('reload keys', () => {
  it.each([
    [{ key: 'F5' }, true],
    [{ key: 'F5', ctrlKey: true }, true],
    [{ key: 'r', ctrlKey: true }, true],
    [{ key: 'R', ctrlKey: true, shiftKey: true }, true],
    [{ key: 'r' }, false],
    [{ key: 'F4' }, false],
    [{ key: 'c', ctrlKey: true }, false],
  ])('%o → %s', (init, blocked) => {
    expect(isReloadKey({ ctrlKey: false, metaKey: false, ...init })).toBe(blocked);
    const stop = blockReloadKeys(window);
    const event = new KeyboardEvent('keydown', { ...init, cancelable: true, bubbles: true });
    document.body.dispatchEvent(event);
    stop();
    expect(event.defaultPrevented).toBe(blocked);
  });
});
