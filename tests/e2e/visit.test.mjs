// The diagnosis view at the window's own size and the visit across a reload,
// in Debian's chromium (headless) on the page host, with scripted answers:
// progress items delivered while the final answer is held, a second run that
// differs from the first, the reload keys and a forced reload.
//
//   (cd ui && npm ci && npm run build)
//   node tests/e2e/visit.test.mjs
//   KORRIN_CLI=build/linux/bin/korrin-cli node tests/e2e/visit.test.mjs   (stand-ins first on PATH, inside unshare -n)
//   tests/e2e/visit.sh build/linux   (the same, with a way out for the pictures' internet check)
//
// With KORRIN_CLI the pictures of the office and the location-off site come
// from korrin-cli's answers, else from scripted ones; and the office site
// with a name lookup of KORRIN_LOOKUP_MS (default 5000) shows its first items
// while the lookup runs, the times printed. Pictures go to
// $KORRIN_VISIT_SHOTS (default docs/screenshots). Exits 1 when a check fails.
import { cp, mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { checks, distDir, expectEqual, expectTrue, launchPage, pageFaults } from './browser.mjs';
import { cliAnswer, startHost } from './page-host.mjs';
import { sampleAnswer } from './sample-answers.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const shots = process.env.KORRIN_VISIT_SHOTS ?? path.resolve(here, '../../docs/screenshots');
const cli = process.env.KORRIN_CLI ?? '';
const sites = path.resolve(here, '../standins/sites');
const { failures, check } = checks();
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The page's invoke with progress, over the host's two-parameter one: for
// run_basic_diagnosis the items the test queued come first, one call each
// (the host answers in arrival order), then the final answer.
const PROGRESS_INIT = `
{
  const base = window.__korrin_invoke;
  window.__korrin_invoke = async (command, args, onProgress) => {
    if (command === 'run_basic_diagnosis' && typeof onProgress === 'function') {
      for (;;) {
        const item = await base('__progress', {});
        if (item === null) break;
        onProgress(item);
      }
    }
    return base(command, args);
  };
}
`;

const DIAGNOSIS = sampleAnswer('run_basic_diagnosis').value;
// The second run: the failed reachability has come back.
const FIXED = DIAGNOSIS.map((r) =>
  r.id === 'internet-reachability' ? { ...r, status: 'ok', summary: '外部へ接続できました', ranAt: '1700000600' } : { ...r, ranAt: '1700000600' },
);

// What the scripted host answers: the queued progress items, the diagnosis
// of the current run once `release` is called, sample answers for the rest.
function scriptedHost() {
  const calls = [];
  let runs = [DIAGNOSIS];
  let queue = [];
  let held = Promise.resolve();
  let release = () => {};
  const host = {
    calls,
    count: (command) => calls.filter((c) => c.command === command).length,
    // The next run delivers `progress` and then waits for release().
    hold(progress) {
      queue = [...progress];
      held = new Promise((r) => (release = r));
      return () => release();
    },
    setRuns(list) {
      runs = list;
    },
    async answer(command, args) {
      calls.push({ command, args });
      if (command === '__progress') return { ok: true, value: queue.shift() ?? null };
      if (command === 'run_basic_diagnosis') {
        await held;
        const value = runs.length > 1 ? runs.shift() : runs[0];
        return { ok: true, value };
      }
      return sampleAnswer(command, args);
    },
  };
  return host;
}

// Where an element stands in the viewport, and whether the page has scrolled.
const inView = (page, selector) =>
  page.evaluate((sel) => {
    const el = document.querySelector(sel);
    if (!el) return { found: false };
    const r = el.getBoundingClientRect();
    return {
      found: true,
      top: Math.round(r.top),
      bottom: Math.round(r.bottom),
      inside: r.top >= 0 && r.bottom <= window.innerHeight && r.left >= 0 && r.right <= window.innerWidth,
      scrolled: window.scrollY !== 0 || document.documentElement.scrollHeight > window.innerHeight,
    };
  }, selector);

async function expectOneScreen(page, what) {
  for (const selector of ['.verdict', '.diagnosis-table', '.diagnosis-detail h3', '.diagnosis-detail .next-step', '.diagnosis-detail .summary']) {
    const at = await inView(page, selector);
    expectTrue(at.found, `${what}: ${selector} shown`);
    expectTrue(at.inside, `${what}: ${selector} at ${at.top}..${at.bottom} is outside the viewport`);
    expectTrue(!at.scrolled, `${what}: the page scrolls`);
  }
  // Every row of the compact list is in view too.
  const rows = await page.locator('.diagnosis-table .diagnosis-row').evaluateAll((els) =>
    els.map((e) => {
      const r = e.getBoundingClientRect();
      const list = e.parentElement.getBoundingClientRect();
      return r.top >= list.top - 1 && r.bottom <= list.bottom + 1 && r.bottom <= window.innerHeight;
    }),
  );
  expectEqual(rows, rows.map(() => true), `${what}: rows in view`);
}

const work = await mkdtemp(path.join(os.tmpdir(), 'korrin-visit-'));
const hostFaults = [];
const scripted = scriptedHost();
const host = await startHost({ root: distDir, answer: (c, a) => scripted.answer(c, a) });
let context;
try {
  await mkdir(shots, { recursive: true });
  context = await launchPage(path.join(work, 'profile-chromium'), hostFaults);
  await context.addInitScript(PROGRESS_INIT);
  const page = context.pages()[0] ?? (await context.newPage());
  const problems = [];
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('console', (m) => m.type() === 'error' && problems.push(`console error: ${m.text()}`));
  const button = (text) => page.getByRole('button', { name: text, exact: true });
  const tab = (label) => page.locator('.view-tabs button', { hasText: new RegExp(`^${label}$`) });
  const rowTitles = () => page.locator('.diagnosis-table .diagnosis-row .cell-title').allTextContents();

  await page.goto(host.url);
  await page.locator('.app-shell').waitFor();

  await check('empty state says what the view will show', async () => {
    const text = await page.locator('.empty-state').textContent();
    expectTrue(text.includes('総合判定') && text.includes('次にすること'), `empty state: ${text}`);
  });

  await check('progress: running marks and finished items before the final answer', async () => {
    const release = scripted.hold(DIAGNOSIS.slice(0, 3));
    await button('診断開始').click();
    await page.waitForFunction(() => document.querySelectorAll('.progress-list .progress-row.done').length === 3, null, { timeout: 10_000 });
    expectEqual(await page.locator('.progress-list .progress-row.running .dot.running').count(), 5, 'running marks');
    expectEqual(
      await page.locator('.progress-list .progress-row.done .cell-title').allTextContents(),
      DIAGNOSIS.slice(0, 3).map((r) => r.title),
      'finished titles',
    );
    await page.waitForTimeout(1200);
    const note = await page.locator('.diagnosis-view .toolbar-note').textContent();
    expectTrue(/^診断中 [1-9]\d* 秒（3\/8 件完了）$/.test(note), `elapsed: ${note}`);
    expectEqual(scripted.count('run_basic_diagnosis'), 1, 'final answer asked for');
    release();
    await page.locator('.verdict').waitFor({ timeout: 10_000 });
    expectEqual(await page.locator('.diagnosis-table .diagnosis-row').count(), 8, 'rows');
    expectEqual(await page.locator('.progress-list').count(), 0, 'progress gone');
  });

  await check('800x600: verdict, list and detail with 次にすること on one screen', async () => {
    const verdict = await page.locator('.verdict').textContent();
    expectEqual(verdict, '問題あり: インターネット到達性 — 外部への接続に失敗しました', 'verdict');
    expectTrue(/^実行: \d{4}\/\d\d\/\d\d \d\d:\d\d:\d\d$/.test(await page.locator('.diagnosis-view .toolbar-note').textContent()), 'run time');
    expectEqual(await page.getByText(/^状態: /).count(), 0, 'no health line');
    await expectOneScreen(page, '800x600');
    expectEqual(await page.locator('.next-step p').textContent(), DIAGNOSIS.find((r) => r.id === 'internet-reachability').suggestion, 'suggestion');
    await page.locator('.diagnosis-table .diagnosis-row').nth(3).click();
    const title = (await rowTitles())[3];
    expectEqual(await page.locator('.diagnosis-detail h3').textContent(), title, 'detail follows the click');
    await expectOneScreen(page, '800x600 after a click');
  });

  await check('keyboard: arrow keys move the selection', async () => {
    const titles = await rowTitles();
    await page.locator('.diagnosis-row.selected').focus();
    await page.keyboard.press('ArrowDown');
    expectEqual(await page.locator('.diagnosis-detail h3').textContent(), titles[4], 'down');
    expectEqual(await page.evaluate(() => document.activeElement?.classList.contains('selected')), true, 'focus follows');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowUp');
    expectEqual(await page.locator('.diagnosis-detail h3').textContent(), titles[2], 'up twice');
    await page.keyboard.press('Home');
    expectEqual(await page.locator('.diagnosis-detail h3').textContent(), titles[0], 'home');
  });

  await check('hover and selection look different', async () => {
    const look = (sel) =>
      page.locator(sel).evaluate((e) => {
        const s = getComputedStyle(e);
        return [s.backgroundColor, s.borderLeftColor].join(' ');
      });
    await page.mouse.move(0, 0);
    const selected = await look('.diagnosis-row.selected');
    const other = page.locator('.diagnosis-table .diagnosis-row:not(.selected)').nth(2);
    const plain = await other.evaluate((e) => getComputedStyle(e).backgroundColor);
    await other.hover();
    const hovered = await other.evaluate((e) => {
      const s = getComputedStyle(e);
      return [s.backgroundColor, s.borderLeftColor].join(' ');
    });
    expectTrue(!hovered.startsWith(plain + ' '), `hover changes nothing (${hovered})`);
    expectTrue(hovered !== selected, `hover looks like the selection (${hovered})`);
    await page.mouse.move(0, 0);
  });

  for (const [width, height, what] of [
    [1280, 800, '1280x800'],
    // The page zoomed to 150 % in the 800x600 window lays out in 533x400 CSS pixels.
    [533, 400, '150 % zoom'],
  ]) {
    await check(`${what}: verdict, list and detail with 次にすること on one screen`, async () => {
      await page.setViewportSize({ width, height });
      await page.waitForTimeout(100);
      await expectOneScreen(page, what);
    });
  }
  await page.setViewportSize({ width: 800, height: 600 });

  await check('F5, Ctrl+R and Ctrl+Shift+R dispatched to the page change nothing', async () => {
    await page.evaluate(() => {
      window.__same_document = true;
      window.__reload_keys = [];
      window.addEventListener('keydown', (e) => window.__reload_keys.push(`${e.key}:${e.defaultPrevented}`));
    });
    const before = await rowTitles();
    await page.keyboard.press('F5');
    await page.keyboard.press('Control+r');
    await page.keyboard.press('Control+Shift+R');
    await page.waitForTimeout(800);
    expectEqual(await page.evaluate(() => window.__same_document === true), true, 'same document');
    expectEqual(await page.evaluate(() => window.__reload_keys), ['F5:true', 'Control:false', 'r:true', 'Control:false', 'Shift:false', 'R:true'], 'keys');
    expectEqual(await rowTitles(), before, 'rows unchanged');
  });

  await check('a forced reload restores the visit with the polls stopped', async () => {
    await tab('ルーター').click();
    await button('安定性を確認').click();
    await page.locator('.stability-result').waitFor();
    await tab('LAN').click();
    await button('LAN を確認').click();
    await page.locator('.lan-row:not(.list-header)').first().waitFor();
    await tab('継続 ping').click();
    await page.getByLabel('対象の IPv4 アドレスまたはホスト名').fill('192.168.1.40');
    await button('ping 開始').click();
    await page.waitForFunction(() => document.querySelectorAll('.ping-samples .sample').length >= 2, null, { timeout: 10_000 });
    const pings = await page.locator('.ping-samples .sample').count();
    await tab('Wi-Fi').click();
    await page.locator('.ap-row.selected').waitFor();
    await button('信号監視を開始').click();
    await page.locator('.monitor-latest').first().waitFor({ timeout: 10_000 });

    await page.evaluate(() => location.reload());
    await page.locator('.app-shell').waitFor();
    await page.waitForFunction(() => window.__same_document === undefined);
    const message = page.locator('.report-message');
    await message.waitFor();
    const text = await message.textContent();
    expectTrue(text.startsWith('再読み込み前の結果を復元しました。'), `message: ${text}`);
    for (const name of ['継続 ping', 'Wi-Fi の自動更新', '信号監視']) expectTrue(text.includes(name), `message names ${name}: ${text}`);
    expectEqual(await page.locator('.view-tabs button.active').textContent(), 'Wi-Fi', 'view');
    await button('自動更新を再開').waitFor();
    await button('信号監視を開始').waitFor();
    expectTrue((await page.locator('.ap-row').count()) > 0, 'survey kept');
    const asked = [scripted.count('scan_nearby_wifi'), scripted.count('ping_once')];
    await sleep(4000);
    expectEqual([scripted.count('scan_nearby_wifi'), scripted.count('ping_once')], asked, 'no poll after the reload');

    await tab('継続 ping').click();
    await button('ping 開始').waitFor();
    // The ping went on in the other views until the reload.
    const kept = await page.locator('.ping-samples .sample').count();
    expectTrue(kept >= pings, `ping samples kept: ${kept} of at least ${pings}`);
    expectEqual(await page.getByLabel('対象の IPv4 アドレスまたはホスト名').inputValue(), '192.168.1.40', 'input kept');
    await tab('ルーター').click();
    expectEqual(await page.locator('.stability-result').count(), 1, 'stability kept');
    await tab('基本診断').click();
    expectEqual(await page.locator('.diagnosis-table .diagnosis-row').count(), 8, 'diagnosis kept');
    expectEqual(await page.locator('.report-message').count(), 0, 'message cleared with the view change');
  });

  await check('a second run keeps the tool results, marks the change and sends the first run', async () => {
    scripted.setRuns([FIXED]);
    await button('診断開始').click();
    await page.locator('.verdict').waitFor();
    await page.waitForFunction(() => document.querySelector('.verdict')?.textContent !== '' && document.querySelector('.change') !== null);
    const row = page.locator('.diagnosis-table .diagnosis-row', { hasText: 'インターネット到達性' });
    expectEqual(await row.locator('.change').textContent(), '改善', 'mark of the fixed item');
    const marks = await page.locator('.diagnosis-table .change').allTextContents();
    expectEqual(marks.filter((m) => m === '変化なし').length, 7, 'unchanged marks');
    await tab('ルーター').click();
    expectEqual(await page.locator('.stability-result').count(), 1, 'router result kept');
    await tab('LAN').click();
    expectTrue((await page.locator('.lan-row:not(.list-header)').count()) > 0, 'LAN result kept');
    await tab('レポート').click();
    await page.getByLabel('作業レポート').check();
    const sections = await page.getByRole('list', { name: '含まれる項目' }).locator('li').allTextContents();
    expectEqual(sections.slice(0, 5), ['基本診断: 含める', 'ルーター安定性: 含める', '継続 ping: 含める', '周辺 Wi-Fi: 含める', 'LAN 端末: 含める'], 'sections');
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: host.url.replace(/\/$/, '') });
    await button('コピー').click();
    await page.locator('.report-message').waitFor();
    const call = scripted.calls.filter((c) => c.command === 'build_work_report').pop();
    expectEqual(call.args.diagnosisBefore.map((r) => r.status).sort(), DIAGNOSIS.map((r) => r.status).sort(), 'the first run as before');
    expectEqual(call.args.diagnosis.find((r) => r.id === 'internet-reachability').status, 'ok', 'the second run');
    expectTrue(call.args.stability !== null && call.args.lan !== null && call.args.wifi !== null, 'tool results sent');
  });

  await check('errors stand beside their control and go with the view', async () => {
    await page.getByLabel('診断レポート').check();
    await page.evaluate(() => {
      const base = window.__korrin_invoke;
      window.__korrin_invoke = (command, args, p) => (command === 'save_report' ? Promise.reject('Access is denied.') : base(command, args, p));
    });
    await button('保存').click();
    const error = page.locator('.error-message');
    await error.waitFor();
    const placed = await error.evaluate((e) => {
      const bar = document.querySelector('[role=toolbar]').getBoundingClientRect();
      const r = e.getBoundingClientRect();
      return r.top - bar.bottom;
    });
    expectTrue(placed >= 0 && placed < 30, `error line ${placed}px below the toolbar`);
    expectTrue(await error.evaluate((e) => e.getBoundingClientRect().bottom <= window.innerHeight), 'error line in the window');
    await tab('基本診断').click();
    expectEqual(await page.locator('.error-message').count(), 0, 'error cleared with the view change');
  });

  await check('no script errors, policy violations or faults', async () => {
    expectEqual(await pageFaults(page, problems, hostFaults), [], 'problems');
  });
} catch (err) {
  failures.push('run');
  console.log(`FAIL run\n     ${err?.stack ?? err}`);
} finally {
  await context?.close().catch(() => {});
  await host.close();
}

// The pictures of the README: a site after 診断開始, at 800x600.
async function picture(name, answer) {
  const faults = [];
  const siteHost = await startHost({ root: distDir, answer, onCall: (_c, a) => a.fault && faults.push(a.error) });
  let ctx;
  try {
    ctx = await launchPage(path.join(work, `profile-${name}`), faults);
    const page = ctx.pages()[0] ?? (await ctx.newPage());
    await page.goto(siteHost.url);
    await page.getByRole('button', { name: '診断開始', exact: true }).click();
    await page.locator('.verdict, .error-message').first().waitFor({ timeout: 90_000 });
    if (await page.locator('.error-message').count()) throw new Error(await page.locator('.error-message').textContent());
    await expectOneScreen(page, name);
    await page.mouse.move(0, 0);
    await page.screenshot({ path: path.join(shots, `diagnosis-${name}.png`) });
    expectEqual(faults, [], 'host faults');
  } finally {
    await ctx?.close().catch(() => {});
    await siteHost.close();
  }
}

const siteAnswer = (site) => (command, args) =>
  cliAnswer(cli, command, args, { ...process.env, KORRIN_STANDIN_SITE: path.join(sites, site), USERPROFILE: path.join(work, site) });
const OFFICE = DIAGNOSIS.map((r) => ({ ...r, status: 'ok', summary: r.summary }));
await check('pictures: the office and a failing site', async () => {
  if (cli !== '') {
    await picture('office', siteAnswer('office'));
    await picture('failing', siteAnswer('location-off'));
  } else {
    await picture('office', (c, a) => (c === 'run_basic_diagnosis' ? { ok: true, value: OFFICE } : sampleAnswer(c, a)));
    await picture('failing', (c, a) => sampleAnswer(c, a));
  }
});

// The office site whose name lookup takes `lookupMs`, through korrin-cli's
// progress: the router and address items are on the page while the lookup
// still runs. Times are taken in the page, from the click to the first frame
// that shows each row.
async function slowLookup(lookupMs) {
  const site = path.join(work, 'slow-lookup');
  await cp(path.join(sites, 'office'), site, { recursive: true });
  const rules = await readFile(path.join(site, 'rules'), 'utf8');
  await writeFile(path.join(site, 'rules'), `powershell | Resolve-DnsName | 0 | dns-resolve.txt | - | ${lookupMs}\n${rules}`);
  const faults = [];
  const env = { ...process.env, KORRIN_STANDIN_SITE: site, USERPROFILE: path.join(work, 'slow-lookup-profile') };
  const siteHost = await startHost({
    root: distDir,
    answer: (c, a, progress) => cliAnswer(cli, c, a, env, progress),
    onCall: (_c, a) => a.fault && faults.push(a.error),
  });
  let ctx;
  try {
    ctx = await launchPage(path.join(work, 'profile-slow-lookup'), faults);
    const page = ctx.pages()[0] ?? (await ctx.newPage());
    await page.goto(siteHost.url);
    await page.locator('.app-shell').waitFor();
    await page.evaluate(() => {
      const seen = (window.__seen = {});
      const running = (window.__running = new Set());
      document.addEventListener(
        'click',
        () => {
          const start = performance.now();
          const look = () => {
            const at = Math.round(performance.now() - start);
            for (const row of document.querySelectorAll('.progress-row.done .cell-title')) seen[row.textContent] ??= at;
            for (const row of document.querySelectorAll('.progress-row.running .cell-title')) running.add(row.textContent);
            if (document.querySelector('.verdict')) seen.verdict = at;
            else requestAnimationFrame(look);
          };
          requestAnimationFrame(look);
        },
        { capture: true, once: true },
      );
    });
    await page.getByRole('button', { name: '診断開始', exact: true }).click();
    await page.locator('.verdict').waitFor({ timeout: lookupMs + 60_000 });
    const seen = await page.evaluate(() => window.__seen);
    console.log(
      `     lookup ${lookupMs} ms: router ${seen['ルーター']} ms, address ${seen['IP アドレス']} ms, ` +
        `lookup item ${seen['DNS 名前解決'] ?? seen.verdict} ms, answer ${seen.verdict} ms after the click`,
    );
    // The lookup's row and the answer may arrive in one frame.
    const lookedUp = seen['DNS 名前解決'] ?? seen.verdict;
    expectTrue(lookedUp >= lookupMs, `the lookup's item before the lookup ended: ${JSON.stringify(seen)}`);
    // Well inside the lookup, so they did not wait for it.
    for (const title of ['ルーター', 'IP アドレス']) {
      expectTrue(seen[title] !== undefined && seen[title] < lookupMs / 2, `${title} not shown while the lookup ran: ${JSON.stringify(seen)}`);
    }
    // A running row is named as its item will be.
    const running = await page.evaluate(() => [...window.__running]);
    const titles = await page.locator('.diagnosis-row .cell-title').allTextContents();
    expectTrue(running.includes('DNS 名前解決'), `the lookup was not named while it ran: ${JSON.stringify(running)}`);
    expectEqual(running.filter((t) => !titles.includes(t)), [], 'running rows named unlike any item');
    expectEqual(faults, [], 'host faults');
  } finally {
    await ctx?.close().catch(() => {});
    await siteHost.close();
  }
}
if (cli !== '') {
  await check('a slow name lookup: the router and address items are shown while it runs', () =>
    slowLookup(Number(process.env.KORRIN_LOOKUP_MS ?? 5000)),
  );
}
await rm(work, { recursive: true, force: true });

console.log(failures.length === 0 ? `all visit checks passed; screenshots in ${shots}` : `${failures.length} visit check(s) failed`);
process.exit(failures.length === 0 ? 0 : 1);
