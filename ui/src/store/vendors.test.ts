import { describe, expect, it } from 'vitest';
import { network, pendingInvoke, scan } from '../testUtils';
import type { LanNeighborsResult } from '../types';
import { createStore, initialState } from './state';
import { startVendorLookup, vendorText } from './vendors';

function lan(...macs: string[]): LanNeighborsResult {
  const devices = macs.map((macAddress, i) => ({ ipAddress: `192.168.1.${i + 1}`, macAddress, entryType: 'dynamic', interface: '192.168.1.10' }));
  return { count: devices.length, devices, message: 'ok' };
}

const flush = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

describe('vendor lookup', () => {
  it('asks once per new answer, only for addresses the page does not know or has not asked for', async () => {
    const store = createStore();
    const { invoke, of } = pendingInvoke();
    const stop = startVendorLookup(store, invoke);
    expect(of('lookup_vendors')).toHaveLength(0);

    store.dispatch({ type: 'lanDone', result: lan('00-1a-2b-00-00-01', 'ff-ff-ff-ff-ff-ff', '00-1a-2b-00-00-01') });
    expect(of('lookup_vendors').map((c) => c.args)).toEqual([{ addresses: ['00-1a-2b-00-00-01', 'ff-ff-ff-ff-ff-ff'] }]);

    // A poll while that call waits brings one new address: only it is asked for.
    store.dispatch({ type: 'scanPolled', result: scan([network('ff-ff-ff-ff-ff-ff'), network('0a:3c:5e:71:20:11')]), time: 't' });
    expect(of('lookup_vendors').map((c) => c.args)).toEqual([
      { addresses: ['00-1a-2b-00-00-01', 'ff-ff-ff-ff-ff-ff'] },
      { addresses: ['0a:3c:5e:71:20:11'] },
    ]);
    of('lookup_vendors')[0].resolve({ vendors: ['Example Networks, Inc.', null] });
    of('lookup_vendors')[1].resolve({ vendors: ['ローカル管理アドレス'] });
    await flush();
    const s = store.getState();
    expect(s.vendors).toEqual({
      '00-1a-2b-00-00-01': 'Example Networks, Inc.',
      'ff-ff-ff-ff-ff-ff': null,
      '0a:3c:5e:71:20:11': 'ローカル管理アドレス',
    });
    expect(['00-1a-2b-00-00-01', 'ff-ff-ff-ff-ff-ff', '12:9d:4b:e0:6a:f2'].map((a) => vendorText(s, a))).toEqual([
      'Example Networks, Inc.',
      '不明',
      '',
    ]);

    // Answers whose addresses are all known cause no call, nor do other state changes.
    store.dispatch({ type: 'lanDone', result: lan('ff-ff-ff-ff-ff-ff', '00-1a-2b-00-00-01') });
    store.dispatch({ type: 'scanPolled', result: scan([network('0a:3c:5e:71:20:11')]), time: 't' });
    store.dispatch({ type: 'setView', view: 'lan' });
    expect(of('lookup_vendors')).toHaveLength(2);
    stop();
  });

  it('asks again at the next answer after a failed call', async () => {
    const store = createStore({ ...initialState, scan: scan([network('12:9d:4b:e0:6a:f2')]) });
    const { invoke, of } = pendingInvoke();
    startVendorLookup(store, invoke);
    // A list already on screen at start is looked up too.
    expect(of('lookup_vendors')).toHaveLength(1);
    of('lookup_vendors')[0].reject('Command lookup_vendors not found');
    await flush();
    expect(store.getState().vendors).toEqual({});
    store.dispatch({ type: 'scanPolled', result: scan([network('12:9d:4b:e0:6a:f2')]), time: 't' });
    expect(of('lookup_vendors').map((c) => c.args)).toEqual([
      { addresses: ['12:9d:4b:e0:6a:f2'] },
      { addresses: ['12:9d:4b:e0:6a:f2'] },
    ]);
  });
});
