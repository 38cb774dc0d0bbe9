import { describe, expect, it } from 'vitest';
import { item } from '../testUtils';
import type { LanNeighbor } from '../types';
import { diagnosedSubnet, lanGroups, portCheckMissing, routerAddresses, subnetBroadcast } from './lan';
import { initialState } from './state';

const entry = (ipAddress: string, macAddress: string, iface = '192.168.10.24'): LanNeighbor => ({
  ipAddress,
  macAddress,
  entryType: 'dynamic',
  interface: iface,
});

const diagnosis = (address: string, prefix: string, gateway = '192.168.10.1') => [
  item('ip-config', 'ok', { evidence: [{ label: 'IPv4', value: address }, { label: 'プレフィックス', value: prefix }] }),
  item('gateway', 'ok', { evidence: [{ label: 'ゲートウェイ', value: gateway }] }),
];

describe('lan grouping', () => {
  it('sets broadcast and multicast apart per interface, in the order the table names them', () => {
    const table = [
      entry('192.168.10.1', '02-1a-7c-4e-00-01'),
      entry('172.22.175.255', 'ff-ff-ff-ff-ff-ff', '172.22.160.1'),
      entry('192.168.10.12', '3E-A1-55-09-7B-C2'),
      entry('192.168.10.255', 'FF:FF:FF:FF:FF:FF'),
      entry('224.0.0.22', '01-00-5e-00-00-16'),
      entry('239.255.255.250', '01-00-5e-7f-ff-fa'),
      entry('255.255.255.255', 'ff-ff-ff-ff-ff-ff'),
      // A group address the table shows with another MAC is still multicast; so is a 01-00-5e MAC.
      entry('224.0.0.251', '00-00-00-00-00-00'),
      entry('10.0.0.9', '01-00-5E-00-00-09'),
    ];
    const groups = lanGroups(table, []);
    expect(groups.map((g) => [g.interface, g.devices.map((d) => d.ipAddress), g.others.map((d) => `${d.ipAddress} ${d.kind}`)])).toEqual([
      [
        '192.168.10.24',
        ['192.168.10.1', '192.168.10.12'],
        ['192.168.10.255 ブロードキャスト', '224.0.0.22 マルチキャスト', '239.255.255.250 マルチキャスト', '255.255.255.255 ブロードキャスト', '224.0.0.251 マルチキャスト', '10.0.0.9 マルチキャスト'],
      ],
      ['172.22.160.1', [], ['172.22.175.255 ブロードキャスト']],
    ]);
  });

  it.each([
    // The diagnosis' prefix, when it is about this interface.
    ['a /20 the diagnosis read', '172.22.160.1', diagnosis('172.22.160.1', '20'), '172.22.175.255'],
    ['a /23 the diagnosis read', '192.168.10.24', diagnosis('192.168.10.24', '23'), '192.168.11.255'],
    ['a /31 link', '192.168.10.24', diagnosis('192.168.10.24', '31'), null],
    // Without it, only a 192.168.x.y address counts as a /24.
    ['another interface than the diagnosis', '192.168.5.7', diagnosis('10.1.2.3', '8'), '192.168.5.255'],
    ['an unread prefix', '10.1.2.3', diagnosis('10.1.2.3', '未取得'), null],
    ['no diagnosis, a 10.x address', '10.1.2.3', [], null],
    ['no address', '', [], null],
  ])('subnet broadcast for %s', (_, iface, results, expected) => {
    expect(subnetBroadcast(iface, diagnosedSubnet(results))).toBe(expected);
  });

  it('lists a device at x.x.x.255 of a wider subnet the diagnosis read, and hides it under a /24', () => {
    const table = [entry('192.168.10.255', '00-11-22-33-44-55')];
    expect(lanGroups(table, diagnosis('192.168.10.24', '23'))[0].devices).toHaveLength(1);
    expect(lanGroups(table, diagnosis('192.168.10.24', '24'))[0].others).toHaveLength(1);
  });
});

describe('router addresses', () => {
  it.each([
    ['nothing measured', {}, []],
    ['the diagnosis gateway', { results: diagnosis('192.168.10.24', '24', ' 192.168.10.1 ') }, ['192.168.10.1']],
    ['an unread gateway', { results: diagnosis('192.168.10.24', '24', '未取得') }, []],
    ['the router check', { stability: { target: '192.168.1.1', sent: 1, received: 1, lossPercent: 0, averageMs: 1, samples: [] } }, ['192.168.1.1']],
    ['a continuous ping of the router', { pingAsked: '', pingTarget: '192.168.1.254' }, ['192.168.1.254']],
    ['a continuous ping of a typed target', { pingAsked: '192.168.1.40', pingTarget: '192.168.1.40' }, []],
  ])('%s', (_, state, expected) => {
    expect([...routerAddresses({ ...initialState, ...state })]).toEqual(expected);
  });
});

describe('port check missing input', () => {
  it.each([
    ['', false, ['対象の IPv4 アドレスを入力してください', '確認にチェックを入れてください']],
    ['   ', true, ['対象の IPv4 アドレスを入力してください']],
    ['192.168.1.1', false, ['確認にチェックを入れてください']],
    ['192.168.1.1', true, []],
  ])('target %j, confirmed %s', (target, confirmed, expected) => {
    expect(portCheckMissing(target, confirmed)).toEqual(expected);
  });
});
