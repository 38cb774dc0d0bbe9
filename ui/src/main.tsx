import { render } from 'preact';
import { invoke } from './invoke';
import { Root } from './root';
import { createApp } from './store/app';

const root = document.getElementById('root');
if (root) {
  // index.html already holds the first render's markup (vite.config.ts):
  // this render reuses its elements and binds the handlers.
  render(<Root services={createApp(invoke)} />, root);
}
