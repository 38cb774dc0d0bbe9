import type { Invoke } from '../invoke';
import { createActions, defaultClipboard, type Actions, type WriteClipboard } from './actions';
import { localTimeOfDay, startContinuousPing, startWifiPolling, type TimeOfDay } from './polling';
import { createStore, type AppState, type Store } from './state';
import { startVendorLookup } from './vendors';

export interface AppServices {
  store: Store;
  actions: Actions;
  // Starts the timers that follow the state; returns their stop.
  start(): () => void;
}

export interface AppOptions {
  writeClipboard?: WriteClipboard;
  timeOfDay?: TimeOfDay;
  state?: AppState;
}

export function createApp(invoke: Invoke, options: AppOptions = {}): AppServices {
  const store = createStore(options.state);
  const actions = createActions(store, invoke, options.writeClipboard ?? defaultClipboard);
  return {
    store,
    actions,
    start() {
      const stopWifi = startWifiPolling(store, invoke, options.timeOfDay ?? localTimeOfDay);
      const stopPing = startContinuousPing(store, invoke);
      const stopVendors = startVendorLookup(store, invoke);
      return () => {
        stopWifi();
        stopPing();
        stopVendors();
      };
    },
  };
}
