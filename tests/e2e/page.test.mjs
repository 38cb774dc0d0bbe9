// End-to-end check of the built page in Debian's chromium (headless).
//
//   (cd ui && npm ci && npm run build)
//   KORRIN_CLI=build/korrin-cli node tests/e2e/page.test.mjs   # answers from the native CLI
//   KORRIN_FAKE=1 node tests/e2e/page.test.mjs                 # health_check only, the rest fails
//   KORRIN_FAKE=sample node tests/e2e/page.test.mjs            # every command answers sample data
//
// Screenshots at 800x600 go to $KORRIN_SHOTS (default /tmp/korrin-e2e).
// Exits 1 when a check fails, 2 when it cannot run.
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { checks, distDir, expectEqual, expectTrue, launchPage, pageFaults } from './browser.mjs';
import { cliAnswer, fakeAnswer, startHost } from './page-host.mjs';
import { HOSTILE_SSID, sampleAnswer } from './sample-answers.mjs';


const fake = process.env.KORRIN_FAKE ?? '';
const cli = process.env.KORRIN_CLI ?? '';
const mode = fake === 'sample' ? 'sample' : fake !== '' && fake !== '0' ? 'fake' : cli !== '' ? 'cli' : '';
if (mode === '') {
  console.error('set KORRIN_CLI to the korrin-cli executable, or KORRIN_FAKE=1 / KORRIN_FAKE=sample');
  process.exit(2);
}
const shots = process.env.KORRIN_SHOTS ?? '/tmp/korrin-e2e';

const TABS = ['基本診断', 'Wi-Fi', 'ルーター', 'LAN', '継続 ping', 'レポート'];
const { failures, check } = checks();
const hostFaults = [];
const calls = [];




const work = await mkdtemp(path.join(os.tmpdir(), 'korrin-e2e-'));
const cliEnv = { ...process.env, USERPROFILE: path.join(work, 'profile') };
const answer =
  mode === 'fake'
    ? async (command) => fakeAnswer(command)
    : mode === 'sample'
      ? async (command, args) => sampleAnswer(command, args)
      : (command, args, progress) => cliAnswer(cli, command, args, cliEnv, progress);

// Commands the native side does not have yet: their views are checked the
// way the fake checks them, by the bridge's not-found text in the error line.
const missing = new Set();
if (mode === 'cli') {
  for (const command of ['run_basic_diagnosis', 'scan_nearby_wifi', 'run_gateway_stability_check', 'read_lan_neighbors', 'ping_once', 'build_report']) {
    // Arguments that fail to decode, so nothing runs: a present command answers its own text.
    const probe = await cliAnswer(cli, command, { sequence: -1, results: 0 }, cliEnv);
    if (!probe.ok && probe.error === `Command ${command} not found`) missing.add(command);
  }
  if (missing.size > 0) console.log(`not built yet: ${[...missing].join(', ')}`);
}
const lacks = (command) => mode === 'fake' || missing.has(command);
const callCount = (command) => calls.filter((c) => c === command).length;
async function untilCalls(command, count) {
  for (let i = 0; i < 200 && callCount(command) < count; ++i) await new Promise((r) => setTimeout(r, 50));
  expectTrue(callCount(command) >= count, `${count} ${command} calls`);
}
// The vendor column of the first rows of a list, once it is filled.
async function vendorCells(page, rows, count) {
  const sel = `${rows}:not(.list-header) :is(.cell-vendor, .lan-vendor)`;
  const cells = page.locator(sel);
  await page.waitForFunction((s) => [...document.querySelectorAll(s)].every((c) => c.textContent !== ''), sel, { timeout: 10_000 });
  return (await cells.allTextContents()).slice(0, count);
}

const host = await startHost({
  root: distDir,
  answer,
  onCall: (call, a) => {
    calls.push(call.command);
    if (a.fault) hostFaults.push(a.error);
  },
});

let context;
try {
  await mkdir(shots, { recursive: true });
  context = await launchPage(path.join(work, 'profile-chromium'), hostFaults);
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: host.url.replace(/\/$/, '') });

  const page = context.pages()[0] ?? (await context.newPage());
  const problems = [];
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('console', (m) => m.type() === 'error' && problems.push(`console error: ${m.text()}`));
  page.on('dialog', (d) => {
    problems.push(`dialog opened: ${d.message()}`);
    void d.dismiss();
  });

  await page.goto(host.url);
  const errorLine = page.locator('.error-message');
  const messageLine = page.locator('.report-message');
  const tab = (label) => page.locator('.view-tabs button', { hasText: new RegExp(`^${label}$`) });
  const shot = async (name) => {
    await page.screenshot({ path: path.join(shots, `${mode}-${name}.png`) });
    await page.screenshot({ path: path.join(shots, `${mode}-${name}-full.png`), fullPage: true });
  };
  const button = (text) => page.getByRole('button', { name: text, exact: true });

  await check('document and assets', async () => {
    expectEqual(await page.title(), 'korrin', 'title');
    const doc = await page.evaluate(() => ({
      lang: document.documentElement.lang,
      charset: document.characterSet,
      scripts: [...document.scripts].map((s) => [s.type, s.crossOrigin !== null, /^\/assets\/index-[\w-]+\.js$/.test(s.getAttribute('src') ?? ''), s.textContent === '']),
      sheets: [...document.querySelectorAll('link[rel=stylesheet]')].map((l) => /^\/assets\/index-[\w-]+\.css$/.test(l.getAttribute('href') ?? '')),
      icon: document.querySelector('link[rel=icon]')?.getAttribute('href'),
      inlineStyles: document.querySelectorAll('style').length,
    }));
    expectEqual(doc.lang, 'ja', 'lang');
    expectEqual(doc.charset, 'UTF-8', 'charset');
    expectEqual(doc.scripts, [['module', true, true, true]], 'scripts');
    expectEqual(doc.sheets, [true], 'style sheets');
    expectEqual(doc.inlineStyles, 0, 'inline style elements');
    const icon = await page.request.get(new URL(doc.icon, host.url).href);
    expectEqual([icon.status(), icon.headers()['content-type']], [200, 'image/svg+xml'], 'icon');
    // The document itself holds the frame, header and tabs, so the window can
    // paint them before the script has run.
    const served = await (await page.request.get(new URL('/', host.url).href)).text();
    expectTrue(served.includes('<h1 id="page-title">現場診断ツール</h1>'), 'document holds the header');
    expectTrue(served.includes('<nav class="view-tabs" aria-label="表示切り替え">'), 'document holds the tabs');
    const other = await page.request.get(new URL('/no/such/path', host.url).href);
    expectEqual(await other.text(), served, 'unknown paths answer the document');
  });

  await check('frame: header and tabs', async () => {
    await page.locator('.app-shell').waitFor();
    expectEqual(await page.locator('.eyebrow').textContent(), 'メンテナンス PC 用ネットワーク診断', 'eyebrow');
    expectEqual(await page.locator('h1').textContent(), '現場診断ツール', 'title');
    expectEqual(await page.locator('.status-pill').textContent(), '作業員向け', 'pill');
    expectEqual(await page.locator('.view-tabs button').allTextContents(), TABS, 'tabs');
    expectEqual(await page.locator('.view-tabs button.active').textContent(), '基本診断', 'active tab');
  });

  await check('keyboard reaches the tabs with a visible focus', async () => {
    await page.locator('body').focus();
    await page.keyboard.press('Tab');
    const focused = await page.evaluate(() => {
      const el = document.activeElement;
      return { text: el?.textContent, outline: el ? getComputedStyle(el).outlineStyle : '' };
    });
    expectEqual(focused.text, '基本診断', 'first focus');
    expectTrue(focused.outline !== 'none', 'focus outline is visible');
  });

  await check('diagnosis', async () => {
    await button('診断開始').click();
    if (lacks('run_basic_diagnosis')) {
      await errorLine.waitFor();
      expectEqual(await errorLine.textContent(), 'エラー: Command run_basic_diagnosis not found', 'error line');
      expectEqual(await page.locator('.toolbar-note').textContent(), '接続状態、IP、ルーター、DNS、Wi-Fi を確認', 'note unchanged');
      expectEqual(await page.locator('.section-note').textContent(), '未実行', 'count');
      await button('診断開始').waitFor();
    } else {
      await page.locator('.diagnosis-row, .error-message').first().waitFor({ timeout: 90_000 });
      if (await errorLine.count()) throw new Error(await errorLine.textContent());
      expectEqual(await page.locator('.diagnosis-row').count(), 8, 'rows');
      expectTrue(/^実行: \d{4}\/\d\d\/\d\d \d\d:\d\d:\d\d$/.test(await page.locator('.toolbar-note').textContent()), 'run time note');
      expectEqual(await page.locator('.section-note').textContent(), '8 件', 'count');
      expectTrue(await page.locator('.diagnosis-row').first().evaluate((e) => e.classList.contains('selected')), 'first row selected');
      const ranks = await page.locator('.diagnosis-row').evaluateAll((rows) =>
        rows.map((r) => ['error', 'warning', 'unknown', 'ok'].findIndex((s) => r.classList.contains(s))),
      );
      expectEqual([...ranks].sort((a, b) => a - b), ranks, 'severity order');
      await page.locator('.diagnosis-row').nth(1).click();
      const title = await page.locator('.diagnosis-row').nth(1).locator('strong').textContent();
      expectEqual(await page.locator('.diagnosis-detail h3').textContent(), title, 'detail follows the click');
    }
  });
  await shot('diagnosis');

  await check('each tab shows only its own view and fits 800x600', async () => {
    for (const label of TABS) {
      await tab(label).click();
      expectEqual(await page.locator('.view-panel').count(), 1, `${label}: views`);
      expectEqual(await page.locator('.view-panel h2').textContent(), label === '基本診断' ? '基本診断' : label, `${label}: heading`);
      const width = await page.evaluate(() => document.documentElement.scrollWidth);
      expectTrue(width <= 800, `${label}: page is ${width}px wide`);
    }
    await tab('基本診断').click();
  });

  await check('wi-fi view', async () => {
    await tab('Wi-Fi').click();
    if (lacks('scan_nearby_wifi')) {
      await button('自動更新を再開').waitFor();
      // The poll's failure went with the view change; a refresh shows it again beside its button.
      await button('今すぐ更新').click();
      expectEqual(await errorLine.textContent(), 'エラー: Command scan_nearby_wifi not found', 'error line');
      expectEqual(await button('信号監視を開始').count(), 1, 'monitor off');
    } else {
      await page.locator('.result-line, .error-message').first().waitFor({ timeout: 30_000 });
      if (await errorLine.count()) throw new Error(await errorLine.textContent());
      if (mode === 'sample') {
        await page.locator('.wifi-table tr.selected').waitFor();
        expectEqual(await page.locator('.wifi-table .row-button', { hasText: HOSTILE_SSID }).count(), 1, 'markup SSID shown as text');
        expectEqual(await page.locator('.wifi-table img').count(), 0, 'no element from an SSID');
        await button('信号監視を開始').click();
        await page.locator('.monitor-panel .signal-chart circle').first().waitFor({ timeout: 10_000 });
      }
      // The header names the column; the first answer asks for every
      // address once, later scans of the same access points ask nothing.
      expectEqual(await page.locator('.wifi-table th').last().textContent(), 'ベンダー', 'vendor heading');
      const vendors = await vendorCells(page, '.wifi-table tbody tr', 2);
      if (mode === 'cli') expectEqual(vendors, ['ローカル管理アドレス', 'ローカル管理アドレス'], 'office vendors');
      else expectTrue(vendors[0].startsWith('Sample Vendor '), `sample vendor ${vendors[0]}`);
      // The whole name is shown: the cell wraps instead of cutting it.
      const cell = page.locator('.wifi-table tbody .cell-vendor').first();
      expectTrue(await cell.evaluate((c) => c.scrollWidth <= c.clientWidth), 'vendor name cut');
      await untilCalls('scan_nearby_wifi', callCount('scan_nearby_wifi') + 1);
      expectEqual(callCount('lookup_vendors'), 1, 'one lookup for the survey');
    }
  });
  await shot('wifi');

  await check('router view', async () => {
    await tab('ルーター').click();
    if (!lacks('run_gateway_stability_check')) {
      await button('安定性を確認').click();
      await page.locator('.stability-result').waitFor({ timeout: 60_000 });
      const labels = await page.locator('.figure-label').allTextContents();
      expectEqual(labels, ['送信先', '応答', '損失', '平均'], 'tiles without a maximum');
    } else {
      await button('安定性を確認').click();
      await page.getByText('エラー: Command run_gateway_stability_check not found').waitFor();
    }
  });
  await shot('router');

  await check('lan view', async () => {
    await tab('LAN').click();
    const portButton = button('ポート確認');
    expectTrue(await portButton.isDisabled(), 'port button disabled at first');
    const lookups = callCount('lookup_vendors');
    await button('LAN を確認').click();
    if (lacks('read_lan_neighbors')) {
      await page.getByText('エラー: Command read_lan_neighbors not found').waitFor();
    } else {
      await page.locator('.result-line').first().waitFor({ timeout: 30_000 });
      const rows = page.locator('.lan-row');
      if ((await rows.count()) > 0) {
        const vendors = await vendorCells(page, '.lan-row', 3);
        // The office: four devices with locally administered addresses, the
        // subnet broadcast of each interface folded away (the native side
        // leaves multicast out).
        const folded = await page.locator('.lan-others summary').allTextContents();
        if (mode === 'cli') {
          expectEqual(vendors, ['ローカル管理アドレス', 'ローカル管理アドレス', 'ローカル管理アドレス'], 'office vendors');
          expectEqual([await rows.count(), folded], [4, ['ブロードキャスト / マルチキャスト 1 件', 'ブロードキャスト / マルチキャスト 1 件']], 'office devices and folds');
        } else {
          expectEqual([await rows.count(), folded], [2, ['ブロードキャスト / マルチキャスト 1 件']], 'sample devices and fold');
        }
        expectEqual(callCount('lookup_vendors'), lookups + 1, 'one lookup for the neighbours');
        await button('LAN を確認').click();
        await untilCalls('read_lan_neighbors', 2);
        await button('LAN を確認').waitFor();
        expectEqual(callCount('lookup_vendors'), lookups + 1, 'no lookup when every address is known');
        const ip = await rows.first().locator('.lan-ip').textContent();
        await rows.first().dblclick();
        expectEqual(await page.getByLabel('対象 IPv4', { exact: true }).inputValue(), ip, 'double click fills the target');
        expectTrue(await page.getByLabel('ポートの接続を試します').isChecked(), 'double click ticks the box');
        if (mode === 'sample') {
          await portButton.click();
          await page.locator('.port-row').first().waitFor();
          expectEqual(await page.locator('.port-row.open').count(), 2, 'open ports marked');
        }
      }
    }
  });
  await shot('lan');

  await check('command view', async () => {
    await tab('継続 ping').click();
    await button('ping 開始').click();
    if (lacks('ping_once')) {
      await page.getByText('エラー: Command ping_once not found').waitFor();
      await button('ping 開始').waitFor();
    } else {
      await page.locator('.stability-result, .error-message').first().waitFor({ timeout: 30_000 });
      if (await errorLine.count()) throw new Error(await errorLine.textContent());
      await page.waitForFunction(() => document.querySelectorAll('.ping-samples .sample').length >= 2, null, { timeout: 10_000 });
      await button('ping 停止').click();
      expectEqual(await page.locator('.figure-label').allTextContents(), ['送信先', '応答', '損失', '平均', '最大'], 'tiles');
    }
  });
  await shot('command');

  await check('report view', async () => {
    await tab('レポート').click();
    const mask = page.getByLabel('共有用に SSID/IP などをマスク');
    expectTrue(await mask.isChecked(), 'mask box starts ticked');
    if (lacks('run_basic_diagnosis')) {
      expectTrue(await button('コピー').isDisabled(), 'copy disabled');
      expectTrue(await button('保存').isDisabled(), 'save disabled');
      await page.getByText('先に基本診断を実行してください。').waitFor();
    } else {
      await button('コピー').click();
      await messageLine.getByText('レポートをクリップボードにコピーしました。').waitFor({ timeout: 30_000 });
      const copied = await page.evaluate(() => navigator.clipboard.readText());
      expectTrue(copied.startsWith('ネットワーク診断レポート'), `clipboard holds the report (${copied.slice(0, 40)})`);
      await button('保存').click();
      await messageLine.getByText(/^レポートを保存しました: .*korrin-report-\d+-masked\.txt$/).waitFor({ timeout: 30_000 });
    }
  });
  await shot('report');

  await check('work report view', async () => {
    await page.getByLabel('作業レポート').check();
    const sections = await page.getByRole('list', { name: '含まれる項目' }).locator('li').allTextContents();
    expectEqual(sections.map((t) => t.split(': ')[0]), ['基本診断', 'ルーター安定性', '継続 ping', '周辺 Wi-Fi', 'LAN 端末', 'ポート確認'], 'sections');
    await shot('work-report');
    if (lacks('run_basic_diagnosis') || missing.has('build_report')) return;
    expectEqual(sections[0], '基本診断: 含める', 'diagnosis included');
    await button('コピー').click();
    await messageLine.getByText('レポートをクリップボードにコピーしました。').waitFor({ timeout: 30_000 });
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    expectTrue(copied.startsWith('現場作業レポート'), `clipboard holds the work report (${copied.slice(0, 40)})`);
    // A double click saves once.
    const before = calls.filter((c) => c === 'save_work_report').length;
    await button('保存').dblclick();
    await messageLine.getByText(/^レポートを保存しました: .*korrin-work-report-\d{8}-\d{6}-masked\.txt$/).waitFor({ timeout: 30_000 });
    await page.waitForTimeout(300);
    expectEqual(calls.filter((c) => c === 'save_work_report').length - before, 1, 'saves per double click');
    await page.getByLabel('診断レポート').check();
  });

  await check('no script errors, policy violations, dialogs or host faults', async () => {
    // The bridge's failures in fake mode are the page's business, not the console's.
    expectEqual(await pageFaults(page, problems, hostFaults), [], 'problems');
    expectTrue(calls.includes('health_check'), 'the page reached the host');
  });
} catch (err) {
  failures.push('run');
  console.log(`FAIL run\n     ${err?.stack ?? err}`);
} finally {
  await context?.close().catch(() => {});
  await host.close();
  await rm(work, { recursive: true, force: true });
}

console.log(failures.length === 0 ? `all checks passed (${mode}); screenshots in ${shots}` : `${failures.length} check(s) failed (${mode})`);
process.exit(failures.length === 0 ? 0 : 1);
