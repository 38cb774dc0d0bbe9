// The charts of the built page in Debian's chromium (headless), at 800x600,
// with scripted answers and the page's clock under the test's control, so
// 125 pings and 62 Wi-Fi polls take seconds instead of minutes.
//
//   (cd ui && npm ci && npm run build)
//   node tests/e2e/charts.test.mjs
//
// Screenshots go to $KORRIN_CHART_SHOTS (default docs/screenshots).
// Exits 1 when a check fails.
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { checks, expectEqual, expectTrue, onClockedPage, sleep } from './browser.mjs';
import { sampleAnswer } from './sample-answers.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const shots = process.env.KORRIN_CHART_SHOTS ?? path.resolve(here, '../../docs/screenshots');

const { failures, check } = checks();

// Reply times of the continuous ping in order, null for a lost one: a steady
// link with spikes and a run of losses, repeated.
const PING_SCRIPT = [12, 14, 11, null, 13, 41, 12, null, null, 15, 12, 11, 13, 12, 88, 14, 12, 13, 12, 11];
const PINGS = 125;
let pings = 0;

// Access points of the survey: two bands, one channel and one signal unknown.
const net = (ssid, bssid, signal, channel, band) => ({ ssid, bssid, signal, channel, band, radioType: '802.11ax', authentication: 'WPA2-Personal' });
const NETWORKS = [
  net('office-ap', 'aa:00:00:00:00:01', '82%', '6', '2.4 GHz'),
  net('warehouse', 'aa:00:00:00:00:02', '64%', '1', '2.4 GHz'),
  net('neighbour-1', 'aa:00:00:00:00:03', '58%', '6', '2.4 GHz'),
  net('', 'aa:00:00:00:00:04', '31%', '11', '2.4 GHz'),
  net('倉庫_ゲスト', 'aa:00:00:00:00:05', '47%', '8', '2.4 GHz'),
  net('office-ap-5g', 'aa:00:00:00:00:06', '90%', '36', '5 GHz'),
  net('printer-direct', 'aa:00:00:00:00:07', '44%', '44', '5 GHz'),
  net('cam-link', 'aa:00:00:00:00:08', '73%', '149', '5 GHz'),
  net('no-channel', 'aa:00:00:00:00:09', '55%', '不明', '2.4 GHz'),
  net('no-signal', 'aa:00:00:00:00:10', '不明', '40', '5 GHz'),
];
const DRAWN = NETWORKS.length - 2;
let scans = 0;

// The followed access point fades when a door closes, every 20 polls.
const signalAt = (n) => {
  const phase = n % 20;
  return phase < 11 ? 78 + (n % 3) * 3 : phase < 15 ? 52 - (n % 4) * 2 : 33 + (n % 2) * 4;
};

function answer(command, args) {
  if (command === 'ping_once') {
    const ms = PING_SCRIPT[pings++ % PING_SCRIPT.length];
    const ok = ms !== null;
    return {
      ok: true,
      // The chart draws the reply's own time; the attempt's wall time is set apart from it.
      value: {
        target: '192.168.1.1',
        sample: { sequence: args.sequence, success: ok, elapsedMs: ok ? ms + 30 : 1000, message: ok ? '応答あり' : '応答なし', replyMs: ok ? ms : null },
      },
    };
  }
  if (command === 'scan_nearby_wifi') {
    const networks = NETWORKS.map((n, i) => (i === 0 ? { ...n, signal: `${signalAt(scans)}%` } : n));
    scans++;
    return { ok: true, value: { count: networks.length, networks, channelSummary: [], message: '周辺 Wi-Fi 情報を読み取りました (3 通りの方法で確認)' } };
  }
  return sampleAnswer(command, args);
}

await mkdir(shots, { recursive: true });
await onClockedPage({ name: 'charts', answer, start: '2026-12-16T09:00:00+09:00', pause: '2026-12-16T09:00:30+09:00' }, { failures, check }, async (opened) => {
  const { page, settle, until, tab, button } = opened;
  const count = (selector) => page.evaluate((s) => document.querySelectorAll(s).length, selector);
  const shot = async (selector, name) => {
    await page.evaluate((s) => document.querySelector(s).scrollIntoView({ block: 'start' }), selector);
    await settle();
    await page.screenshot({ path: path.join(shots, name) });
  };
  await settle();
  await until(() => document.querySelector('.app-shell') !== null, null, 'the page');

  await check('latency chart: one point per reply, one tick per loss, latest 120 moving left', async () => {
    await tab('継続 ping').click();
    await button('ping 開始').click();
    const chart = '.stability-result .latency-chart';
    let marked = false;
    for (let n = 1; n <= PINGS; n++) {
      // The newest sample, listed first, is the n-th.
      await until((k) => document.querySelector('.ping-samples .sample')?.textContent.startsWith(`${k}回目 `), n, `ping ${n}`);
      // Every step: a point per reply and a tick per loss of the latest 120.
      const held = Array.from({ length: Math.min(n, 120) }, (_, i) => PING_SCRIPT[(n - Math.min(n, 120) + i) % PING_SCRIPT.length]);
      const drawn = [await count(`${chart} circle.chart-point`), await count(`${chart} .loss-tick`)];
      expectEqual(drawn, [held.filter((t) => t !== null).length, held.filter((t) => t === null).length], `points and ticks after ${n} pings`);
      if (n === 119) {
        // The newest point, and the chart itself, must survive the next samples.
        await page.evaluate((c) => {
          const points = document.querySelectorAll(`${c} circle.chart-point`);
          const last = points[points.length - 1];
          last.__mark = Number(last.getAttribute('cx'));
          document.querySelector(c).__mark = true;
          window.__markedPoint = last;
        }, chart);
        marked = true;
      }
      if (n < PINGS) await page.clock.runFor(1500);
    }
    expectTrue(marked, 'a point was marked');
    const after = await page.evaluate((c) => {
      const p = window.__markedPoint;
      return { sameChart: document.querySelector(c).__mark === true, connected: p.isConnected, moved: p.__mark - Number(p.getAttribute('cx')) };
    }, chart);
    expectTrue(after.sameChart, 'the chart element was replaced');
    expectTrue(after.connected && after.moved > 0, `the marked point did not move left in place (${JSON.stringify(after)})`);
    await button('ping 停止').click();
    expectEqual(await page.locator('.figure-label').allTextContents(), ['送信先', '応答', '損失', '平均', '最大'], 'existing tiles unchanged');
    expectEqual(await page.locator('.more-label').allTextContents(), ['最小', 'ジッター', 'p95'], 'further figures');
    const label = await page.locator(chart).getAttribute('aria-label');
    expectTrue(/120回中 応答\d+回, 損失\d+回, 最小 11 ms, ジッター \d+ ms, p95 88 ms$/.test(label), `aria-label: ${label}`);
    expectEqual(await page.locator(`${chart} text.chart-axis`).allTextContents(), ['0 ms', '50 ms', '100 ms', '120回'], 'axis labels');
    await shot('.stability-result .latency-chart', 'latency-chart.png');
  });

  await check('router chart: the stability samples', async () => {
    await tab('ルーター').click();
    await button('安定性を確認').click();
    await until(() => document.querySelector('.stability-result .latency-chart') !== null, null, 'the stability chart');
    expectEqual([await count('.latency-chart circle.chart-point'), await count('.latency-chart .loss-tick')], [4, 1], 'points and ticks');
  });

  await check('channel graph: one shape per access point with known channel and signal', async () => {
    await tab('Wi-Fi').click();
    await until(() => document.querySelectorAll('.channel-chart').length === 2, null, 'two band graphs');
    expectEqual(await page.locator('.chart-title').allTextContents(), ['2.4 GHz (縦軸: 信号 %, 横軸: チャンネル)', '5 GHz (縦軸: 信号 %, 横軸: チャンネル)'], 'bands');
    expectEqual(await count('.channel-chart .ap-shape'), DRAWN, 'shapes');
    expectEqual(await page.locator('.channel-graphs > .chart-note').textContent(), 'チャンネルまたは信号が不明な 2 件はグラフに含めていません。', 'note');
    expectEqual(await count('.ap-shape.monitored'), 0, 'nothing highlighted before the monitor');
  });

  await check('signal history: one point per poll, at most 60', async () => {
    await button('信号監視を開始').click();
    const points = '.monitor-panel .signal-chart circle.chart-point';
    await until(() => document.querySelectorAll('.monitor-panel .signal-chart circle').length === 1, null, 'the first point');
    const seen = [1];
    for (let poll = 2; poll <= 62; poll++) {
      await page.clock.runFor(3000);
      const want = Math.min(poll, 60);
      await until((w) => document.querySelectorAll('.monitor-panel .signal-chart circle.chart-point').length === w, want, `poll ${poll}`);
      seen.push(await count(points));
    }
    expectEqual(seen, Array.from({ length: 62 }, (_, i) => Math.min(i + 1, 60)), 'points per poll');
    expectEqual(await count(points), 60, 'stays at 60');
    expectEqual(await count('.ap-shape.monitored'), 1, 'the monitored access point is highlighted');
    const label = await page.locator('.signal-chart').getAttribute('aria-label');
    expectTrue(/^信号の履歴グラフ: 直近 60 回 \(最大 60 回\), 最新 \d+%, 最小 \d+%, 最大 \d+%$/.test(label), `aria-label: ${label}`);
    await shot('.monitor-panel', 'signal-history.png');
    await shot('.channel-graphs', 'channel-graph.png');
  });
});

console.log(failures.length === 0 ? `all chart checks passed; screenshots in ${shots}` : `${failures.length} chart check(s) failed`);
process.exit(failures.length === 0 ? 0 : 1);
