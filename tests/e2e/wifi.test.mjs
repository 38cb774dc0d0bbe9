// The Wi-Fi view of the built page in Debian's chromium (headless) at
// 800x600, with a scripted survey of 40 access points (30 listed) whose order
// changes on every poll, and the page's clock under the test's control.
//
//   (cd ui && npm ci && npm run build)
//   node tests/e2e/wifi.test.mjs
//
// Screenshots go to $KORRIN_WIFI_SHOTS (default docs/screenshots).
// Exits 1 when a check fails.
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { checks, expectEqual, expectTrue, onClockedPage, sleep } from './browser.mjs';
import { sampleAnswer } from './sample-answers.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const shots = process.env.KORRIN_WIFI_SHOTS ?? path.resolve(here, '../../docs/screenshots');

const { failures, check } = checks();

// 40 access points on 2.4 and 5 GHz; the PC is on OFFICE-5G (not the
// strongest). An SSID is at most 32 bytes: ten Japanese characters.
const LONG_JA_SSID = '倉庫北側フォーク充電';
const CONNECTED = '0a:3c:5e:71:20:11';
const BANDS = [
  ['2.4 GHz', [1, 6, 11, 6, 1, 11, 13, 6]],
  ['5 GHz', [36, 40, 44, 36, 52, 100, 149, 36, 40, 44, 48, 36]],
];
const ALL = Array.from({ length: 40 }, (_, i) => {
  const [ownBand, channels] = BANDS[i % 3 === 0 ? 0 : 1];
  const band = i === 0 ? '5 GHz' : ownBand;
  const bssid = i === 0 ? CONNECTED : `02:00:00:00:00:${i.toString(16).padStart(2, '0')}`;
  const ssid = i === 0 ? 'OFFICE-5G' : i === 1 ? LONG_JA_SSID : i % 7 === 0 ? '' : `site-ap-${String(i).padStart(2, '0')}`;
  return {
    ssid,
    bssid,
    base: 90 - i * 2,
    channel: String(i === 0 ? 36 : channels[i % channels.length]),
    band,
    radioType: band === '5 GHz' ? '802.11ax' : '802.11n',
    authentication: i % 5 === 0 ? 'WPA3-Personal' : 'WPA2-Personal',
  };
});

// The long Japanese name is the strongest and the PC's own access point the
// second; every answer shuffles the signals of the ten after them, so the
// order changes.
let scans = 0;
const scanArgs = [];
function survey() {
  const n = scans++;
  const networks = ALL.map((a, i) => {
    const wobble = i >= 2 && i < 12 ? ((i * 7 + n * 5) % 12) * 3 : 0;
    const { base, ...rest } = a;
    const signal = i === 0 ? 95 : i === 1 ? 99 : Math.min(92, base + wobble);
    return { ...rest, signal: `${signal}%`, ageSeconds: null };
  })
    .sort((x, y) => parseInt(y.signal) - parseInt(x.signal))
    .slice(0, 30);
  return {
    count: networks.length,
    networks,
    channelSummary: [
      { channel: '36', count: 6, strongestSignal: networks[0].signal },
      { channel: '6', count: 4, strongestSignal: '80%' },
    ],
    message: '周辺 Wi-Fi 情報を読み取りました (3 通りの方法で確認)',
    connectedBssid: CONNECTED,
    totalSeen: 40,
  };
}

function answer(command, args) {
  if (command === 'scan_nearby_wifi') {
    scanArgs.push(args ?? {});
    return { ok: true, value: survey() };
  }
  return sampleAnswer(command, args);
}

await mkdir(shots, { recursive: true });
await onClockedPage({ name: 'wifi', answer, start: '2026-12-16T12:03:00', pause: '2026-12-16T12:03:10' }, { failures, check }, async (opened) => {
  const { page, context, settle, until, tab, button } = opened;
  const order = () => page.evaluate(() => [...document.querySelectorAll('.wifi-table tbody tr')].map((r) => r.dataset.key));
  const focusedKey = () => page.evaluate(() => document.activeElement?.closest('tr')?.dataset.key ?? null);
  const selectedKeys = () => page.evaluate(() => [...document.querySelectorAll('.wifi-table tr.selected')].map((r) => r.dataset.key));
  // One 3 s poll, answered and drawn.
  const poll = async () => {
    const before = scans;
    await page.clock.runFor(3000);
    const end = Date.now() + 10_000;
    while (scans === before && Date.now() < end) await sleep(20);
    await settle();
  };
  // Horizontal overflow of the page and of the view's own boxes.
  const sideways = () =>
    page.evaluate(() => {
      const root = document.scrollingElement;
      // Boxes hidden for sight but kept for screen readers are 1 px wide on purpose.
      const shown = (e) => e.getBoundingClientRect().width > 1;
      const wide = [...document.querySelectorAll('.wifi-view, .wifi-view *')].filter(
        (e) => shown(e) && e.scrollWidth > e.clientWidth + 1 && getComputedStyle(e).overflowX !== 'visible',
      );
      return { page: root.scrollWidth - root.clientWidth, boxes: wide.map((e) => `${e.className || e.tagName} ${e.scrollWidth}/${e.clientWidth}`) };
    });
  await settle();
  await until(() => document.querySelector('.app-shell') !== null, null, 'the page');

  await check('first survey of the visit is fresh; 全 40 件 and the last scan time', async () => {
    await tab('Wi-Fi').click();
    await until(() => document.querySelectorAll('.wifi-table tbody tr').length === 30, null, '30 rows');
    await settle();
    expectEqual(scanArgs[0], { fresh: true }, 'first survey asks for a fresh scan');
    expectEqual(await page.locator('.wifi-result strong').textContent(), '上位 30 件 (全 40 件)', 'count');
    expectEqual(await page.locator('.scan-time').textContent(), '最終スキャン 12:03:10', 'last fresh scan');
  });

  await check('the connected access point is marked and followed by default', async () => {
    const connected = await page.evaluate(() => [...document.querySelectorAll('.wifi-table tr.connected')].map((r) => [r.dataset.key, r.querySelector('.mark-connected')?.textContent]));
    expectEqual(connected, [[CONNECTED, '接続中']], 'connected row');
    expectEqual(await selectedKeys(), [CONNECTED], 'followed by default');
    const first = (await order())[0];
    expectTrue(first !== CONNECTED, 'the connected one is not the strongest in this survey');
    expectEqual(await page.locator('.toolbar-note').textContent(), `対象: OFFICE-5G / ${CONNECTED} (接続中)`, 'target line');
    await page.mouse.move(5, 5);
    await page.evaluate(() => document.querySelector('.wifi-view .toolbar-row').scrollIntoView({ block: 'start' }));
    await settle();
    await page.screenshot({ path: path.join(shots, 'wifi-40.png') });
  });

  await check('a refresh that reorders rows keeps the focused and the selected row on their BSSID', async () => {
    const start = await order();
    const chosen = start[4];
    await page.locator(`tr[data-key="${chosen}"]`).click();
    await page.mouse.move(5, 5); // off the list, so the new order is shown
    await poll();
    expectEqual(await selectedKeys(), [chosen], 'selection after the click');
    const now = await order();
    const focused = now[8];
    await page.locator(`tr[data-key="${focused}"] .row-button`).focus();
    let moved = false;
    for (let i = 0; i < 4 && !moved; i++) {
      await poll();
      const next = await order();
      moved = next.indexOf(focused) !== now.indexOf(focused);
      expectEqual(await focusedKey(), focused, `focus after poll ${i + 1}`);
      expectEqual(await selectedKeys(), [chosen], `selection after poll ${i + 1}`);
    }
    expectTrue(moved, 'the focused row moved in the list');
    expectTrue(scanArgs.slice(1).every((a) => a.fresh === false), `polls read the last scan: ${JSON.stringify(scanArgs)}`);
    // Enter on the focused row does what a click does.
    await page.keyboard.press('Enter');
    await settle();
    expectEqual(await selectedKeys(), [focused], 'Enter selected the focused row');
    const name = await page.locator(`tr[data-key="${focused}"] .row-button`).getAttribute('aria-label');
    expectTrue(name.endsWith('選択中: Enter で信号監視の対象に選ぶ'), `row name: ${name}`);
  });

  await check('今すぐ更新 asks for a fresh scan and stamps its time', async () => {
    await page.clock.runFor(2000);
    const asked = scanArgs.length;
    await button('今すぐ更新').click();
    await until(() => document.querySelector('.scan-time')?.textContent !== '最終スキャン 12:03:10', null, 'a new scan time');
    expectEqual(scanArgs[asked], { fresh: true }, 'fresh on 今すぐ更新');
  });

  await check('channel-graph labels never overlap and the left-out ones are counted', async () => {
    const result = await page.evaluate(() =>
      [...document.querySelectorAll('.band-graph')].map((g) => {
        const boxes = [...g.querySelectorAll('text.ap-label')].map((t) => t.getBoundingClientRect());
        let overlaps = 0;
        for (let i = 0; i < boxes.length; i++)
          for (let j = i + 1; j < boxes.length; j++) {
            const a = boxes[i];
            const b = boxes[j];
            if (a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5) overlaps++;
          }
        const shapes = g.querySelectorAll('.ap-shape').length;
        return { overlaps, labels: boxes.length, shapes, note: g.querySelector('.chart-note')?.textContent ?? '' };
      }),
    );
    expectEqual(result.length, 2, 'two bands');
    for (const band of result) {
      expectEqual(band.overlaps, 0, 'overlapping labels');
      const left = band.shapes - band.labels;
      expectEqual(band.note, left > 0 ? `重なるため ${left} 件の名前を省略しました (名前は一覧で確認できます)。` : '', 'note');
    }
    expectTrue(result.some((b) => b.shapes > b.labels), 'a crowded band left names out');
  });

  await check('every cell readable at 800 px: nothing cut, nothing sideways', async () => {
    const cut = await page.evaluate(() =>
      [...document.querySelectorAll('.wifi-table td, .wifi-table th')].filter((c) => c.scrollWidth > c.clientWidth + 1 || getComputedStyle(c).textOverflow === 'ellipsis').length,
    );
    expectEqual(cut, 0, 'cells cut');
    expectEqual(await sideways(), { page: 0, boxes: [] }, 'sideways scroll');
    const ja = page.locator('.wifi-table .row-button', { hasText: LONG_JA_SSID });
    expectEqual(await ja.count(), 1, 'long Japanese SSID listed');
  });

  await check('200 % zoom at 800 px: no sideways scroll, the table in labelled cards', async () => {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setDeviceMetricsOverride', { width: 400, height: 300, deviceScaleFactor: 2, mobile: false });
    await settle();
    await sleep(100);
    await settle();
    expectEqual(await page.evaluate(() => innerWidth), 400, 'CSS viewport');
    expectEqual(await sideways(), { page: 0, boxes: [] }, 'sideways scroll at 200 %');
    const fonts = await page.evaluate(() => [...document.querySelectorAll('.wifi-view svg text')].map((t) => parseFloat(getComputedStyle(t).fontSize) * (t.ownerSVGElement.getBoundingClientRect().width / t.ownerSVGElement.viewBox.baseVal.width)));
    expectTrue(fonts.length > 0 && fonts.every((f) => f >= 10.9), `chart text at least 11 CSS px: ${Math.min(...fonts)}`);
    await page.evaluate(() => document.querySelector('.wifi-table').scrollIntoView({ block: 'start' }));
    await settle();
    // Taken through the same session: Playwright's own screenshot would put its viewport back first.
    const { data } = await cdp.send('Page.captureScreenshot', { format: 'png' });
    await writeFile(path.join(shots, 'wifi-zoom-200.png'), Buffer.from(data, 'base64'));
    await cdp.send('Emulation.clearDeviceMetricsOverride');
  });
});

console.log(failures.length === 0 ? `all Wi-Fi checks passed; screenshots in ${shots}` : `${failures.length} Wi-Fi check(s) failed`);
process.exit(failures.length === 0 ? 0 : 1);
