import { createContext, type ComponentChildren } from 'preact';
import { useContext, useEffect, useState } from 'preact/hooks';
import type { Actions } from './actions';
import type { AppServices } from './app';
import type { AppState } from './state';

interface AppView {
  state: AppState;
  actions: Actions;
}

const AppContext = createContext<AppView | null>(null);

export function AppProvider({ services, children }: { services: AppServices; children: ComponentChildren }) {
  const [state, setState] = useState(services.store.getState());
  useEffect(() => {
    const unsubscribe = services.store.subscribe(() => setState(services.store.getState()));
    // Catch anything dispatched between the first render and the subscription.
    setState(services.store.getState());
    const stop = services.start();
    return () => {
      unsubscribe();
      stop();
    };
  }, [services]);
  return <AppContext.Provider value={{ state, actions: services.actions }}>{children}</AppContext.Provider>;
}

export function useApp(): AppView {
  const view = useContext(AppContext);
  if (!view) throw new Error('useApp outside AppProvider');
  return view;
}
