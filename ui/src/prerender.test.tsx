import { render } from 'preact';
import { act } from 'preact/test-utils';
import { describe, expect, it } from 'vitest';
import { renderShell } from './prerender';
import { Root } from './root';
import { createApp } from './store/app';
import { answeringInvoke } from './testUtils';

describe('prerendered page shell', () => {
  it('is the first render, taken over in place: same markup, same elements, live handlers', () => {
    const root = document.createElement('div');
    root.innerHTML = renderShell();
    document.body.append(root);
    const shell = root.innerHTML;
    const heading = root.querySelector('h1');
    const tabs = [...root.querySelectorAll<HTMLButtonElement>('nav button')];
    expect(heading?.textContent).toBe('現場診断ツール');
    expect(tabs.map((t) => t.textContent)).toEqual(['基本診断', 'Wi-Fi', 'ルーター', 'LAN', '継続 ping', 'レポート']);

    act(() => render(<Root services={createApp(answeringInvoke({}).invoke)} />, root));
    expect(root.innerHTML).toBe(shell);
    expect(root.querySelector('h1')).toBe(heading);
    expect([...root.querySelectorAll<HTMLButtonElement>('nav button')]).toEqual(tabs);

    act(() => tabs[3].click());
    expect(tabs[3].classList.contains('active')).toBe(true);
    expect(root.querySelector('h2')?.textContent).toBe('LAN');
    act(() => render(null, root));
    root.remove();
  });
});
