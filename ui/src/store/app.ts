import type { Invoke } from '../invoke';
import { createActions, defaultClipboard, type Actions, type WriteClipboard } from './actions';
import { localTimeOfDay, startContinuousPing, startWifiPolling, type TimeOfDay } from './polling';
import { createStore, type AppState, type Store } from './state';
import { startVendorLookup } from './vendors';
import { restoreVisit, saveVisit } from './visit';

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
  // Where the visit is kept across a reload; without it nothing is kept.
  storage?: Storage | null;
}

export function createApp(invoke: Invoke, options: AppOptions = {}): AppServices {
  const storage = options.storage ?? null;
  const store = createStore(options.state ?? (storage ? restoreVisit(storage) ?? undefined : undefined));
  const actions = createActions(store, invoke, options.writeClipboard ?? defaultClipboard);
  return {
    store,
    actions,
    start() {
      const stopWifi = startWifiPolling(store, invoke, options.timeOfDay ?? localTimeOfDay);
      const stopPing = startContinuousPing(store, invoke);
      const stopVendors = startVendorLookup(store, invoke);
      const save = () => storage && saveVisit(storage, store.getState());
      const stopSaving = store.subscribe(save);
      save();
      return () => {
        stopSaving();
        stopWifi();
        stopPing();
        stopVendors();
      };
    },
  };
}
