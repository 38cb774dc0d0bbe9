// The test host's invoke in headless chromium: progress values reach the
// call's callback in order before its answer, a failure still rejects with
// its text, a call without a callback ignores them; through korrin-cli
// (KORRIN_CLI, stand-in tools on PATH) the diagnosis tells its eight items
// as progress and answers them in their fixed order.
//
//   KORRIN_CLI=build/linux/bin/korrin-cli node tests/e2e/page-host.test.mjs
//
// Exits 1 when a check fails, 2 when it cannot run.
import { mkdtemp, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { checks, distDir, expectEqual, expectTrue, launchPage } from './browser.mjs';
import { cliAnswer, fakeAnswer, startHost } from './page-host.mjs';

const cli = process.env.KORRIN_CLI ?? '';
if (cli === '') {
  console.error('set KORRIN_CLI to the korrin-cli executable');
  process.exit(2);
}
const { failures, check } = checks();
const hostFaults = [];
const work = await mkdtemp(path.join(os.tmpdir(), 'korrin-host-'));
const cliEnv = { ...process.env, USERPROFILE: path.join(work, 'profile') };

// Scripted commands; the rest through korrin-cli.
async function answer(command, args, progress) {
  if (command === 'count') {
    for (const n of [1, 2, 3]) {
      progress({ n });
      await new Promise((r) => setTimeout(r, 50));
    }
    return { ok: true, value: 'counted' };
  }
  if (command === 'count_then_fail') {
    progress('half');
    return { ok: false, error: 'failed after half' };
  }
  if (command === 'health_check') return fakeAnswer(command);
  return cliAnswer(cli, command, args, cliEnv, progress);
}

const host = await startHost({ root: distDir, answer, onCall: (_, a) => a.fault && hostFaults.push(a.error) });
let context;
try {
  context = await launchPage(path.join(work, 'chromium'), hostFaults);
  const page = await context.newPage();
  await page.goto(host.url);

  await check('progress reaches its callback in order, before the answer', async () => {
    const seen = await page.evaluate(async () => {
      const seen = [];
      seen.push(await window.__korrin_invoke('count', {}, (p) => seen.push(p)));
      try {
        await window.__korrin_invoke('count_then_fail', {}, (p) => seen.push(p));
      } catch (e) {
        seen.push(['rejected', e]);
      }
      seen.push(await window.__korrin_invoke('count', {}));
      return seen;
    });
    expectEqual(seen, [{ n: 1 }, { n: 2 }, { n: 3 }, 'counted', 'half', ['rejected', 'failed after half'], 'counted'], 'calls');
  });

  await check('korrin-cli: the diagnosis tells each item, then answers all eight in order', async () => {
    const { told, items } = await page.evaluate(async () => {
      const told = [];
      const items = await window.__korrin_invoke('run_basic_diagnosis', {}, (item) => told.push(item));
      return { told, items };
    });
    const ids = ['adapter', 'ip-config', 'gateway', 'dns', 'wifi', 'gateway-ping', 'dns-resolve', 'internet-reachability'];
    expectEqual(items.map((i) => i.id), ids, 'answer');
    expectEqual(told.map((i) => i.id).sort(), [...ids].sort(), 'told items');
    for (const item of told) expectEqual(item, items.find((i) => i.id === item.id), `told ${item.id}`);
  });

  await check('korrin-cli: a failure text carries no progress line', async () => {
    const failed = await page.evaluate(() => window.__korrin_invoke('build_report', { results: [], masked: 'true' }).catch((e) => e));
    expectTrue(typeof failed === 'string' && failed.startsWith('invalid args') && !failed.includes('\n'), failed);
  });
} finally {
  await context?.close();
  await host.close();
  await rm(work, { recursive: true, force: true });
}
if (hostFaults.length > 0) {
  console.log(`FAIL host faults:\n     ${hostFaults.join('\n     ')}`);
  process.exit(1);
}
process.exit(failures.length > 0 ? 1 : 0);
