// The location-permission cause in the built page (headless chromium): the
// diagnosis and the survey answered by korrin-cli with the stand-ins of a
// site where Windows refuses Wi-Fi reads; the button 位置情報の設定を開く
// must appear and ask the shell for exactly ms-settings:privacy-location.
//
//   KORRIN_CLI=build/linux/bin/korrin-cli KORRIN_STANDIN_SITE=tests/standins/sites/location-off \
//     node tests/e2e/location-settings.test.mjs     (stand-ins first on PATH, inside unshare -n)
//
// Exits 1 when a check fails, 2 when it cannot run.
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { checks, distDir, expectEqual, launchPage } from './browser.mjs';
import { cliAnswer, startHost } from './page-host.mjs';

const cli = process.env.KORRIN_CLI ?? '';
if (cli === '') {
  console.error('set KORRIN_CLI to the korrin-cli executable');
  process.exit(2);
}
const shots = process.env.KORRIN_SHOTS ?? '/tmp/korrin-e2e';
const SETTINGS = 'ms-settings:privacy-location';
const { failures, check } = checks();
const hostFaults = [];



const work = await mkdtemp(path.join(os.tmpdir(), 'korrin-e2e-location-'));
const cliEnv = { ...process.env, USERPROFILE: path.join(work, 'profile') };
const host = await startHost({
  root: distDir,
  answer: (command, args) => cliAnswer(cli, command, args, cliEnv),
  onCall: (_call, a) => a.fault && hostFaults.push(a.error),
});

let context;
try {
  await mkdir(shots, { recursive: true });
  context = await launchPage(path.join(work, 'profile-chromium'), hostFaults);
  // What the page asks the shell for: every navigation it starts, as the
  // shells' navigation handlers see them. Chromium keeps one hand-off to the
  // system per page pending, so each check that presses the button opens the
  // page anew, as the worker's next start would.
  const asked = [];
  let page;
  const openPage = async () => {
    await page?.close();
    page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Page.enable');
    cdp.on('Page.frameRequestedNavigation', (e) => asked.push(e.url));
    await page.goto(host.url);
    asked.length = 0;
  };
  await openPage();
  const button = (text) => page.getByRole('button', { name: text, exact: true });
  const settings = { count: () => button('位置情報の設定を開く').count(), click: () => button('位置情報の設定を開く').click() };

  await check('diagnosis: the Wi-Fi item names the cause and offers the settings', async () => {
    await button('診断開始').click();
    await page.locator('.diagnosis-row').first().waitFor({ timeout: 90_000 });
    await page.locator('.diagnosis-row', { hasText: 'Wi-Fi 状態' }).click();
    await page.locator('.evidence-entry', { hasText: '位置情報のアクセス許可がありません' }).waitFor();
    expectEqual(await settings.count(), 1, 'buttons');
    await page.screenshot({ path: path.join(shots, 'location-diagnosis.png') });
    await settings.click();
    await page.waitForTimeout(500);
    expectEqual(asked, [SETTINGS], 'navigations asked for');
    expectEqual(new URL(page.url()).origin, new URL(host.url).origin, 'page stays');
  });

  await check('other items show no settings button', async () => {
    await page.locator('.diagnosis-row', { hasText: 'DNS' }).first().click();
    expectEqual(await settings.count(), 0, 'buttons');
  });

  await check('wi-fi view: the survey names the cause and offers the settings', async () => {
    await openPage();
    await page.locator('.view-tabs button', { hasText: /^Wi-Fi$/ }).click();
    await page.locator('.result-line .cell', { hasText: '位置情報のアクセス許可がないため' }).waitFor({ timeout: 30_000 });
    expectEqual(await settings.count(), 1, 'buttons');
    await page.screenshot({ path: path.join(shots, 'location-wifi.png') });
    await settings.click();
    await page.waitForTimeout(500);
    expectEqual(asked, [SETTINGS], 'navigations asked for');
  });

  await check('nothing left 127.0.0.1 and the host saw no faults', async () => {
    expectEqual(hostFaults, [], 'host faults');
  });
} finally {
  await context?.close();
  await host.close();
  await rm(work, { recursive: true, force: true });
}
console.log(failures.length > 0 ? `${failures.length} check(s) failed` : `all checks passed (location off); screenshots in ${shots}`);
process.exit(failures.length > 0 ? 1 : 0);
