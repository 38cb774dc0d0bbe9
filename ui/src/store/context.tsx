import { createContext, type ComponentChildren } from 'preact';
import { useContext, useEffect, useState } from 'preact/hooks';
import type { Actions } from './actions';
import { watchAnnouncements } from './announce';
import type { AppServices } from './app';
import type { AppState } from './state';

// The latest sentence for the live region; `n` counts them, so the same
// sentence twice is still heard twice.
export interface Announcement {
  text: string;
  n: number;
}

interface AppView {
  state: AppState;
  actions: Actions;
  announcement: Announcement;
}

const AppContext = createContext<AppView | null>(null);

export function AppProvider({ services, children }: { services: AppServices; children: ComponentChildren }) {
  const [state, setState] = useState(services.store.getState());
  const [announcement, setAnnouncement] = useState<Announcement>({ text: '', n: 0 });
  useEffect(() => {
    const unsubscribe = services.store.subscribe(() => setState(services.store.getState()));
    const stopAnnouncing = watchAnnouncements(services.store, (text) => setAnnouncement((a) => ({ text, n: a.n + 1 })));
    // Catch anything dispatched between the first render and the subscription.
    setState(services.store.getState());
    const stop = services.start();
    return () => {
      unsubscribe();
      stopAnnouncing();
      stop();
    };
  }, [services]);
  return <AppContext.Provider value={{ state, actions: services.actions, announcement }}>{children}</AppContext.Provider>;
}

export function useApp(): AppView {
  const view = useContext(AppContext);
  if (!view) throw new Error('useApp outside AppProvider');
  return view;
}
