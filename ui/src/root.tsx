import { App } from './components/App';
import type { AppServices } from './store/app';
import { AppProvider } from './store/context';

// The page's whole tree: rendered into index.html at build time (the shell
// the window paints before any script has run) and again by main.tsx, which
// takes over that markup.
export function Root({ services }: { services: AppServices }) {
  return (
    <AppProvider services={services}>
      <App />
    </AppProvider>
  );
}
