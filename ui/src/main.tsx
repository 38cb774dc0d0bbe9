import { render } from 'preact';
import { invoke } from './invoke';
import { blockReloadKeys } from './reloadKeys';
import { Root } from './root';
import { createApp } from './store/app';

// index.html already holds the first render's markup (vite.config.ts): this
// render reuses its elements and binds the handlers. The script is async, so
// it may run before the document has been read to its end.
function start() {
  const root = document.getElementById('root');
  if (root) render(<Root services={createApp(invoke, { storage: sessionStorageOrNull() })} />, root);
}

// A webview that refuses storage (a policy, a private mode) still runs the page.
function sessionStorageOrNull(): Storage | null {
  try {
    return window.sessionStorage;
  } catch {
    return null;
  }
}

blockReloadKeys(window);

if (document.readyState === 'loading') {
  document.addEventListener('DOMContentLoaded', start, { once: true });
} else {
  start();
}
