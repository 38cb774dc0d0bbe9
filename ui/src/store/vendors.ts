import type { Invoke } from '../invoke';
import type { VendorLookup } from '../types';
import type { AppState, Store } from './state';

// The most addresses one lookup_vendors call takes.
export const VENDOR_BATCH = 256;

// The addresses of the LAN table and the Wi-Fi list, in list order.
function listedAddresses(s: AppState): string[] {
  return [...(s.lan?.devices.map((d) => d.macAddress) ?? []), ...(s.scan?.networks.map((n) => n.bssid) ?? [])];
}

// Asks the native side for the vendors of every address that a new LAN or
// Wi-Fi answer brings and the page does not know yet: one call per answer,
// none when all are known or already asked for. A failed call leaves them
// unknown, so the next answer asks again.
export function startVendorLookup(store: Store, invoke: Invoke) {
  const asked = new Set<string>();
  let lan: AppState['lan'] | undefined;
  let scan: AppState['scan'] | undefined;
  const check = () => {
    const s = store.getState();
    if (s.lan === lan && s.scan === scan) return;
    lan = s.lan;
    scan = s.scan;
    const wanted = [...new Set(listedAddresses(s))].filter((a) => !(a in s.vendors) && !asked.has(a));
    if (wanted.length === 0) return;
    const addresses = wanted.slice(0, VENDOR_BATCH);
    for (const a of addresses) asked.add(a);
    invoke<VendorLookup>('lookup_vendors', { addresses }).then(
      (answer) => {
        for (const a of addresses) asked.delete(a);
        store.dispatch({ type: 'vendorsKnown', addresses, vendors: answer.vendors });
      },
      () => {
        for (const a of addresses) asked.delete(a);
      },
    );
  };
  const unsubscribe = store.subscribe(check);
  check();
  return unsubscribe;
}

// The text of the vendor column: empty while unknown, 不明 when the registry
// names no maker.
export function vendorText(s: AppState, address: string): string {
  if (!(address in s.vendors)) return '';
  return s.vendors[address] ?? '不明';
}
