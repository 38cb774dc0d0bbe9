// The continuous ping, the router check and the LAN view of the built page
// in Debian's chromium (headless) at 800x600, with scripted answers and the
// page's clock stepped by the test, so 30 pings take a moment.
//
//   (cd ui && npm ci && npm run build)
//   node tests/e2e/live-views.test.mjs
//
// Screenshots go to $KORRIN_LIVE_SHOTS (default docs/screenshots).
// Exits 1 when a check fails.
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { checks, expectEqual, expectTrue, onClockedPage, sleep } from './browser.mjs';
import { sampleAnswer } from './sample-answers.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const shots = process.env.KORRIN_LIVE_SHOTS ?? path.resolve(here, '../../docs/screenshots');

const { failures, check } = checks();

// The echo reply's own time per ping, null for a loss; a reply under 1 ms
// is 0. The whole call takes far longer, as a started tool does.
const PING_SCRIPT = [8, 9, 7, 0, 8, null, 9, 8, 31, 8];
const PINGS = 30;
const pingTargets = [];

const lanEntry = (ipAddress, macAddress, entryType, iface = '192.168.1.23') => ({ ipAddress, macAddress, entryType, interface: iface });
const LAN = [
  lanEntry('192.168.1.1', '02-1a-7c-4e-00-01', 'dynamic'),
  lanEntry('192.168.1.40', '00-1a-2b-3c-4d-6f', 'dynamic'),
  lanEntry('192.168.1.52', '3c-2a-f4-10-22-9b', 'dynamic'),
  lanEntry('192.168.1.255', 'ff-ff-ff-ff-ff-ff', 'static'),
  lanEntry('224.0.0.22', '01-00-5e-00-00-16', 'static'),
  lanEntry('224.0.0.251', '01-00-5e-00-00-fb', 'static'),
  lanEntry('239.255.255.250', '01-00-5e-7f-ff-fa', 'static'),
  lanEntry('255.255.255.255', 'ff-ff-ff-ff-ff-ff', 'static'),
  lanEntry('172.22.175.255', 'ff-ff-ff-ff-ff-ff', 'static', '172.22.160.1'),
  lanEntry('224.0.0.22', '01-00-5e-00-00-16', 'static', '172.22.160.1'),
  lanEntry('239.255.255.250', '01-00-5e-7f-ff-fa', 'static', '172.22.160.1'),
];

function answer(command, args) {
  if (command === 'ping_once') {
    pingTargets.push(args.target);
    const ms = PING_SCRIPT[(args.sequence - 1) % PING_SCRIPT.length];
    const ok = ms !== null;
    const sample = { sequence: args.sequence, success: ok, elapsedMs: ok ? 640 + ms : 1400, message: ok ? '応答あり' : '要求がタイムアウトしました。', replyMs: ok ? ms : null };
    return { ok: true, value: { target: '192.168.1.1', sample } };
  }
  if (command === 'read_lan_neighbors') {
    return { ok: true, value: { count: LAN.length, devices: LAN, message: 'LAN 内で既に確認済みの端末情報を読み取りました。' } };
  }
  if (command === 'run_gateway_stability_check') {
    const a = sampleAnswer(command, args);
    a.value.samples = a.value.samples.map((s) => ({ ...s, replyMs: s.success ? s.elapsedMs - 30 : null }));
    return a;
  }
  return sampleAnswer(command, args);
}

await mkdir(shots, { recursive: true });
await onClockedPage({ name: 'live', answer, start: '2026-12-16T09:00:00+09:00', pause: '2026-12-16T09:00:30+09:00' }, { failures, check }, async (opened) => {
  const { page, settle, until, tab, button } = opened;
  const texts = (selector) => page.locator(selector).allTextContents();
  // Wholly inside the window, and what the window shows at its centre.
  const inView = (selector) =>
    page.evaluate((s) => {
      const el = document.querySelector(s);
      const r = el.getBoundingClientRect();
      const inside = r.top >= 0 && r.left >= 0 && r.bottom <= innerHeight && r.right <= innerWidth;
      return inside && el.contains(document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2));
    }, selector);
  // Nothing wider than the window: the page, and any box of the view.
  const sideways = () =>
    page.evaluate(() => {
      const wide = [document.documentElement, ...document.querySelectorAll('.view-panel *')].filter(
        // A 1 px box is text kept for screen readers only.
        (e) => e.clientWidth > 1 && e.scrollWidth > e.clientWidth + 1 && getComputedStyle(e).overflowX !== 'visible',
      );
      const page = document.documentElement.scrollWidth > document.documentElement.clientWidth;
      return [page, ...wide.map((e) => e.className || e.tagName)].filter(Boolean);
    });
  await settle();
  await until(() => document.querySelector('.app-shell') !== null, null, 'the page');
  // The diagnosis names the router and the PC's address, as at a site.
  await button('診断開始').click();
  await until(() => document.querySelector('.diagnosis-table .diagnosis-row') !== null, null, 'the diagnosis');

  await check('continuous ping: the newest row first and in the window after 30 pings', async () => {
    await tab('継続 ping').click();
    const toggle = button('ping 開始');
    expectEqual(await toggle.getAttribute('aria-pressed'), null, 'no pressed state on a toggle that changes its label');
    await toggle.click();
    for (let n = 1; n <= PINGS; n++) {
      await until((k) => document.querySelector('.ping-samples .sample')?.textContent.startsWith(`${k}回目 `), n, `ping ${n}`);
      if (n < PINGS) await page.clock.runFor(1500);
    }
    // The router was looked up by the first ping only.
    expectEqual(pingTargets.slice(0, 3), [null, '192.168.1.1', '192.168.1.1'], 'targets sent');
    expectEqual(pingTargets.filter((t) => t === null).length, 1, 'one ping without a target');
    const rows = await texts('.ping-samples .sample');
    expectEqual(rows.length, PINGS, 'rows');
    expectEqual(rows.slice(0, 7), ['30回目 8 ms', '29回目 31 ms', '28回目 8 ms', '27回目 9 ms', '26回目 要求がタイムアウトしました。', '25回目 8 ms', '24回目 <1 ms'], 'newest first');
    expectEqual(await page.locator('.ping-samples .sample.failed').count(), 3, 'lost rows marked');
    expectEqual(await page.locator('.loss-tile').getAttribute('class'), 'figure-tile loss-tile loss-some', 'loss tile');
    expectEqual(await page.locator('.ping-verdict').textContent(), '不安定直近 30 回中 3 回 応答がありません', 'verdict');
    // Chart, then tiles, then the rows, top to bottom.
    const tops = await page.evaluate(() =>
      ['.stability-result .latency-chart', '.stability-summary', '.ping-samples'].map((s) => document.querySelector(s).getBoundingClientRect().top),
    );
    expectTrue(tops[0] < tops[1] && tops[1] < tops[2], `order on screen: ${tops}`);
    // The worker scrolls the result into the window: the newest row shows, none is clipped by a box.
    await page.evaluate(() => document.querySelector('.stability-result').scrollIntoView({ block: 'start' }));
    expectTrue(await inView('.ping-samples .sample'), 'the newest row in the window');
    expectEqual(await page.evaluate(() => getComputedStyle(document.querySelector('.ping-samples')).overflowY), 'visible', 'no scroll box of its own');
    await settle();
    await page.screenshot({ path: path.join(shots, 'continuous-ping-30s.png') });
    await button('ping 停止').click();
    await button('ping 開始').waitFor();
  });

  await check('router check: the same verdict on its result', async () => {
    await tab('ルーター').click();
    await button('安定性を確認').click();
    await page.locator('.stability-result .ping-verdict').waitFor();
    expectEqual(await page.locator('.stability-result .ping-verdict').textContent(), '不安定直近 5 回中 1 回 応答がありません', 'verdict');
    expectEqual((await texts('.ping-samples .sample')).slice(0, 3), ['5回目 13 ms', '4回目 12 ms', '3回目 応答なし'], 'rows');
  });

  await check('lan view: devices per interface, broadcast and multicast folded, the router marked', async () => {
    await tab('LAN').click();
    expectEqual(await texts('#port-missing li'), ['対象の IPv4 アドレスを入力してください', '確認にチェックを入れてください'], 'what the port check needs');
    await button('LAN を確認').click();
    await page.locator('.lan-row').first().waitFor();
    expectEqual(await texts('.lan-row .lan-ip'), ['192.168.1.1', '192.168.1.40', '192.168.1.52'], 'devices');
    expectEqual(await texts('.lan-row .router-mark'), [' ルーター'], 'router mark');
    expectEqual(await texts('.lan-table caption:not(.sr-caption), .lan-caption'), ['インターフェイス 192.168.1.23 — 端末 3 件', 'インターフェイス 172.22.160.1 — 端末は見つかっていません'], 'interfaces once');
    expectEqual(await texts('.lan-others summary'), ['ブロードキャスト / マルチキャスト 5 件', 'ブロードキャスト / マルチキャスト 3 件'], 'folds');
    expectEqual(await page.locator('.lan-table th').first().textContent(), 'IP アドレス / 種別', 'header cells');

    // The keyboard: Enter unfolds, and the row's button takes Space.
    await page.locator('.lan-others summary').first().focus();
    await page.keyboard.press('Enter');
    expectEqual(await page.locator('.lan-others').first().evaluate((d) => d.open), true, 'Enter unfolds');
    expectEqual(await texts('.lan-others[open] tbody tr td:last-child'), ['ブロードキャスト', 'マルチキャスト', 'マルチキャスト', 'マルチキャスト', 'ブロードキャスト'], 'kinds');
    // The list with one fold open and one closed.
    await page.evaluate(() => document.querySelector('.lan-group').scrollIntoView({ block: 'start' }));
    await settle();
    await page.screenshot({ path: path.join(shots, 'lan-broadcast.png') });
    await page.locator('#port-target').fill('');
    const target = page.getByRole('button', { name: '192.168.1.40 をポート確認の対象にする' });
    await target.focus();
    await page.keyboard.press('Space');
    expectEqual(await page.locator('#port-target').inputValue(), '192.168.1.40', 'Space on the row button fills the target');
    expectEqual(await page.locator('#port-missing').count(), 0, 'nothing missing once filled');
    await button('ポート確認').click();
    await page.locator('.port-row').first().waitFor();
    expectEqual(await page.locator('.port-row.open .port-meaning').count(), 2, 'what the open ports mean');
  });

  await check('no sideways scroll at 800 px with 200 % zoom (400 CSS px)', async () => {
    await page.setViewportSize({ width: 400, height: 300 });
    await settle();
    const seen = {};
    seen.lan = await sideways();
    await tab('ルーター').click();
    await settle();
    seen.router = await sideways();
    await tab('継続 ping').click();
    await settle();
    seen.ping = await sideways();
    expectEqual(seen, { lan: [], router: [], ping: [] }, 'boxes wider than the window');
    await page.setViewportSize({ width: 800, height: 600 });
  });
});

console.log(failures.length === 0 ? `all live view checks passed; screenshots in ${shots}` : `${failures.length} live view check(s) failed`);
process.exit(failures.length === 0 ? 0 : 1);
