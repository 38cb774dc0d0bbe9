import { render } from 'preact';
import { App } from './components/App';
import { invoke } from './invoke';
import { createApp } from './store/app';
import { AppProvider } from './store/context';

const root = document.getElementById('root');
if (root) {
  render(
    <AppProvider services={createApp(invoke)}>
      <App />
    </AppProvider>,
    root,
  );
}
