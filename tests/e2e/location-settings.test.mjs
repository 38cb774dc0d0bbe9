// The location-permission cause in the built page (headless chromium): the
// button 位置情報の設定を開く must appear where the Wi-Fi item or the survey
// carries the cause, and ask the shell for exactly ms-settings:privacy-location.
// Two runs: faked answers whose texts are worded otherwise, so only the cause
// field can show the button; then the diagnosis and the survey answered by
// korrin-cli with the stand-ins of a site where Windows refuses Wi-Fi reads.
//
//   KORRIN_CLI=build/linux/bin/korrin-cli KORRIN_STANDIN_SITE=tests/standins/sites/location-off \
//     node tests/e2e/location-settings.test.mjs     (stand-ins first on PATH, inside unshare -n)
//
// Without KORRIN_CLI only the faked run is made. Exits 1 when a check fails.
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { checks, distDir, expectEqual, expectTrue, launchPage } from './browser.mjs';
import { cliAnswer, startHost } from './page-host.mjs';
import { sampleAnswer } from './sample-answers.mjs';

const cli = process.env.KORRIN_CLI ?? '';
const shots = process.env.KORRIN_SHOTS ?? '/tmp/korrin-e2e';
const SETTINGS = 'ms-settings:privacy-location';
const CAUSE_WORDS = '位置情報のアクセス許可';
const { failures, check } = checks();

// The refusal as the native records carry it, in words that never name the cause.
const REWORDED_ITEM = {
  id: 'wifi',
  title: 'Wi-Fi 状態',
  status: 'warning',
  summary: 'Windows が Wi-Fi 情報を渡しませんでした。',
  details: 'Windows の設定により Wi-Fi 情報の読み取りが止められています。',
  suggestion: 'Windows の設定を確認してください。',
  evidence: [
    { label: '確認方法', value: 'netsh wlan show interfaces' },
    { label: '原因', value: 'Windows の設定で読み取りが止められています' },
  ],
  ranAt: '1700000000',
  cause: 'location-permission',
};
const REWORDED_SURVEY = {
  count: 0,
  networks: [],
  channelSummary: [],
  message: 'Windows の設定により周辺 Wi-Fi の一覧を取得できませんでした。',
  cause: 'location-permission',
};

function rewordedAnswer(command, args) {
  if (command === 'scan_nearby_wifi') return { ok: true, value: REWORDED_SURVEY };
  const a = sampleAnswer(command, args);
  if (command === 'run_basic_diagnosis') a.value = a.value.map((r) => (r.id === 'wifi' ? REWORDED_ITEM : r));
  return a;
}

// One site: the page opened on a host whose calls `answer` gives; `texts`
// are what the Wi-Fi item's evidence and the survey line show there.
async function runSite({ name, prefix, answer, texts }) {
  const hostFaults = [];
  const work = await mkdtemp(path.join(os.tmpdir(), `korrin-e2e-${name}-`));
  const host = await startHost({
    root: distDir,
    answer: (command, args) => answer(command, args, { ...process.env, USERPROFILE: path.join(work, 'profile') }),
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
    const diagnose = async () => {
      await button('診断開始').click();
      await page.locator('.diagnosis-row').first().waitFor({ timeout: 90_000 });
    };
    const settings = { count: () => button('位置情報の設定を開く').count(), click: () => button('位置情報の設定を開く').click() };

    await check(prefix + 'diagnosis: the Wi-Fi item names the cause and offers the settings', async () => {
      await diagnose();
      await page.locator('.diagnosis-row', { hasText: 'Wi-Fi 状態' }).click();
      await page.locator('.evidence-entry', { hasText: texts.evidence }).waitFor();
      expectEqual(await settings.count(), 1, 'buttons');
      await page.screenshot({ path: path.join(shots, `${name}-diagnosis.png`) });
      await settings.click();
      await page.waitForTimeout(500);
      expectEqual(asked, [SETTINGS], 'navigations asked for');
      expectEqual(new URL(page.url()).origin, new URL(host.url).origin, 'page stays');
    });

    await check(prefix + 'other items show no settings button', async () => {
      // After the hand-off above the page takes no more clicks.
      await openPage();
      await diagnose();
      await page.locator('.diagnosis-row', { hasText: 'DNS' }).first().click();
      expectEqual(await page.locator('.diagnosis-row.selected', { hasText: 'DNS' }).count(), 1, 'DNS rows selected');
      expectEqual(await settings.count(), 0, 'buttons');
    });

    await check(prefix + 'wi-fi view: the survey names the cause and offers the settings', async () => {
      await openPage();
      await page.locator('.view-tabs button', { hasText: /^Wi-Fi$/ }).click();
      await page.locator('.result-line .cell', { hasText: texts.survey }).waitFor({ timeout: 30_000 });
      expectEqual(await settings.count(), 1, 'buttons');
      await page.screenshot({ path: path.join(shots, `${name}-wifi.png`) });
      await settings.click();
      await page.waitForTimeout(500);
      expectEqual(asked, [SETTINGS], 'navigations asked for');
    });

    await check(prefix + 'nothing left 127.0.0.1 and the host saw no faults', async () => {
      expectEqual(hostFaults, [], 'host faults');
    });
  } finally {
    await context?.close();
    await host.close();
    await rm(work, { recursive: true, force: true });
  }
}

await check('reworded: no text of the faked answers names the cause', async () => {
  expectTrue(!JSON.stringify([REWORDED_ITEM, REWORDED_SURVEY]).includes(CAUSE_WORDS), 'the faked texts name the cause');
});
await runSite({
  name: 'reworded',
  prefix: 'reworded: ',
  answer: rewordedAnswer,
  texts: { evidence: REWORDED_ITEM.evidence[1].value, survey: REWORDED_SURVEY.message },
});
if (cli === '') {
  console.log('skip location-off through korrin-cli: KORRIN_CLI is not set');
} else {
  await runSite({
    name: 'location',
    prefix: '',
    answer: (command, args, env) => cliAnswer(cli, command, args, env),
    texts: { evidence: '位置情報のアクセス許可がありません', survey: '位置情報のアクセス許可がないため' },
  });
}
console.log(failures.length > 0 ? `${failures.length} check(s) failed` : `all checks passed (location cause); screenshots in ${shots}`);
process.exit(failures.length > 0 ? 1 : 0);
