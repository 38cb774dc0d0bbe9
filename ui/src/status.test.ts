import { describe, expect, it } from 'vitest';
import { changeSince, sortBySeverity, statusClass, statusWord } from './status';
import { item } from './testUtils';

describe('sortBySeverity', () => {
  it('orders error, warning, unknown, ok and keeps the native order within a status', () => {
    const native = [
      item('a', 'ok'),
      item('w1', 'warning'),
      item('b', 'ok'),
      item('e', 'error'),
      item('u', 'unknown'),
      item('w2', 'warning'),
      item('w3', 'warning'),
    ];
    expect(sortBySeverity(native).map((r) => r.id)).toEqual(['e', 'w1', 'w2', 'w3', 'u', 'a', 'b']);
    // The received list itself is left as it came.
    expect(native[0].id).toBe('a');
  });

  it('puts a status it does not know last instead of failing', () => {
    const odd = { ...item('x', 'ok'), status: 'strange' as never };
    expect(sortBySeverity([odd, item('o', 'ok'), item('e', 'error')]).map((r) => r.id)).toEqual(['e', 'o', 'x']);
  });
});

describe('status words and classes', () => {
  it.each([
    ['error', '問題あり', 'error'],
    ['warning', '注意', 'warning'],
    ['unknown', '確認不可', 'unknown'],
    ['ok', '正常', 'ok'],
    ['x y', 'x y', 'other'],
  ])('%s', (status, word, cls) => {
    expect(statusWord(status)).toBe(word);
    expect(statusClass(status)).toBe(cls);
  });
});

describe('change since the run before', () => {
  it.each([
    ['error', 'ok', '改善'],
    ['warning', 'unknown', '改善'],
    ['unknown', 'warning', '悪化'],
    ['ok', 'error', '悪化'],
    ['warning', 'warning', '変化なし'],
    ['ok', 'strange', '改善'],
  ])('%s → %s: %s', (was, now, change) => {
    expect(changeSince([item('x', was as never)], item('x', now as never))).toBe(change);
  });

  it('has no mark without a run before or without the item in it', () => {
    expect(changeSince(null, item('x', 'ok'))).toBeNull();
    expect(changeSince([item('y', 'error')], item('x', 'ok'))).toBeNull();
  });
});
