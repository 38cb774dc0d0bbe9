import { describe, expect, it } from 'vitest';
import { item } from '../testUtils';
import { ranAtText, verdict, workReportArgs } from './selectors';
import { initialState } from './state';

describe('verdict', () => {
  it('names the most severe item, or says all is well', () => {
    const sorted = [item('gw', 'error', { title: 'ゲートウェイ', summary: '応答がありません' }), item('dns', 'warning')];
    expect(verdict(sorted)).toBe('問題あり: ゲートウェイ — 応答がありません');
    expect(verdict([item('dns', 'unknown', { title: '名前解決', summary: '確認できません' }), item('a', 'ok')])).toBe('確認不可: 名前解決 — 確認できません');
    expect(verdict([item('a', 'ok'), item('b', 'ok')])).toBe('すべての項目が正常です');
    expect(verdict([])).toBe('');
  });
});

describe('run time', () => {
  it('shows the latest readable ranAt in local time', () => {
    const at = new Date(2026, 11, 16, 9, 5, 7);
    const seconds = String(at.getTime() / 1000);
    expect(ranAtText([item('a', 'ok', { ranAt: '12' }), item('b', 'ok', { ranAt: seconds }), item('c', 'ok', { ranAt: 'soon' })])).toBe('2026/12/16 09:05:07');
    expect(ranAtText([item('a', 'ok', { ranAt: '' }), item('b', 'ok', { ranAt: '-5' })])).toBe('');
  });
});

describe('work report arguments', () => {
  it('send the run before beside the latest, and nothing before a diagnosis', () => {
    const results = [item('a', 'ok')];
    const before = [item('a', 'error')];
    expect(workReportArgs({ ...initialState, results, before })).toMatchObject({ diagnosis: results, diagnosisBefore: before });
    expect(workReportArgs({ ...initialState, results })).toMatchObject({ diagnosis: results, diagnosisBefore: null });
    expect(workReportArgs({ ...initialState, before })).toMatchObject({ diagnosis: null, diagnosisBefore: null });
  });
});
