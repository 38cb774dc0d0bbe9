import { fireEvent, screen } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { item, pendingInvoke, renderApp, scan } from '../testUtils';

const refused = item('wifi', 'warning', {
  evidence: [
    { label: '確認方法', value: 'netsh wlan show interfaces' },
    { label: '原因', value: '位置情報のアクセス許可がありません' },
  ],
  cause: 'location-permission',
});
const surveyRefused = {
  ...scan([]),
  message: '位置情報のアクセス許可がないため、Windows が周辺 Wi-Fi 情報の読み取りを許可しませんでした。',
  cause: 'location-permission' as const,
};
// The cause field decides, whatever the text says.
const reworded = { ...refused, evidence: [{ label: '原因', value: 'Windows の設定で読み取りが止められています' }] };
const surveyReworded = { ...surveyRefused, message: 'Windows が周辺 Wi-Fi 情報の読み取りを止めました。' };
const wordsOnly = { ...refused, cause: null };
const surveyWordsOnly = { ...surveyRefused, cause: undefined };

describe('location settings button', () => {
  afterEach(() => vi.restoreAllMocks());

  it('shows where the Wi-Fi item or the survey names the location cause, and nowhere else', () => {
    const cases = [
      { name: 'diagnosis, wifi refused', state: { view: 'diagnosis', results: [refused], selectedId: 'wifi' }, shown: true },
      { name: 'wi-fi view, item refused', state: { view: 'wifi', autoRefresh: false, results: [refused] }, shown: true },
      { name: 'wi-fi view, survey refused', state: { view: 'wifi', autoRefresh: false, scan: surveyRefused }, shown: true },
      { name: 'wi-fi view, other failure', state: { view: 'wifi', autoRefresh: false, results: [item('wifi', 'unknown')], scan: { ...scan([]), message: 'Wi-Fi 情報を読み取れませんでした。' } }, shown: false },
      { name: 'diagnosis, other item with the words', state: { view: 'diagnosis', results: [{ ...refused, id: 'dns' }], selectedId: 'dns' }, shown: false },
      { name: 'diagnosis, cause under other words', state: { view: 'diagnosis', results: [reworded], selectedId: 'wifi' }, shown: true },
      { name: 'wi-fi view, survey cause under other words', state: { view: 'wifi', autoRefresh: false, scan: surveyReworded }, shown: true },
      { name: 'diagnosis, the words without the cause', state: { view: 'diagnosis', results: [wordsOnly], selectedId: 'wifi' }, shown: false },
      { name: 'wi-fi view, the words without the cause', state: { view: 'wifi', autoRefresh: false, results: [wordsOnly], scan: surveyWordsOnly }, shown: false },
    ] as const;
    for (const c of cases) {
      const { unmount } = renderApp(pendingInvoke().invoke, c.state as never);
      expect(screen.queryAllByRole('button', { name: '位置情報の設定を開く' }).length, c.name).toBe(c.shown ? 1 : 0);
      unmount();
    }
  });

  it('asks for the location settings page and nothing else', () => {
    const assign = vi.fn();
    vi.spyOn(window, 'location', 'get').mockReturnValue({ ...window.location, assign } as Location);
    renderApp(pendingInvoke().invoke, { view: 'diagnosis', results: [refused], selectedId: 'wifi' });
    fireEvent.click(screen.getByRole('button', { name: '位置情報の設定を開く' }));
    expect(assign.mock.calls).toEqual([['ms-settings:privacy-location']]);
  });
});
