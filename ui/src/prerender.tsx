import { renderToString } from 'preact-render-to-string';
import type { Invoke } from './invoke';
import { Root } from './root';
import { createApp } from './store/app';

// Nothing is asked of the host while rendering: the timers and the first
// calls start in an effect, which a string render never runs.
const noHost: Invoke = () => Promise.reject(new Error('no host while the page is prerendered'));

// The markup of the first render, before any answer has come.
export function renderShell(): string {
  return renderToString(<Root services={createApp(noHost)} />);
}
