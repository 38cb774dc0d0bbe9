// The page for a screen reader, a keyboard, high contrast and a zoomed
// window, in Debian's chromium (headless) with sample answers for every
// command:
//
//   (cd ui && npm ci && npm run build)
//   node tests/e2e/a11y.test.mjs
//
// The document's language, the live region after a diagnosis, an axe-core
// run over each view (serious and critical findings fail, each printed),
// the charts in the system's colours under forced colours, and at 800x600
// zoomed to 125, 150 and 200 % (at 200 % a 400x300 CSS viewport at twice
// the pixel density) no view and no list scrolling sideways and the chart
// text at 11 CSS px or more. Exits 1 when a check fails.
import { readFile, mkdtemp, rm } from 'node:fs/promises';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { checks, distDir, expectEqual, expectTrue, launchPage, uiDir } from './browser.mjs';
import { startHost } from './page-host.mjs';
import { sampleAnswer } from './sample-answers.mjs';

const { failures, check } = checks();
const axeSource = await readFile(createRequire(path.join(uiDir, 'package.json')).resolve('axe-core/axe.min.js'), 'utf8');

const TABS = ['基本診断', 'Wi-Fi', 'ルーター', 'LAN', '継続 ping', 'レポート'];
const issues = sampleAnswer('run_basic_diagnosis').value.filter((r) => r.status !== 'ok').length;

// The view's own command, so that its lists and charts are drawn: the first
// enabled main button of the view (the report view's would copy, so none).
async function fill(page, label) {
  if (label === 'レポート' || label === 'Wi-Fi') return;
  const first = page.locator('.view-panel button.button:not([data-csv]):not(:disabled)').first();
  if ((await first.count()) === 0) return;
  await first.click();
  await page.waitForTimeout(label === '継続 ping' ? 2000 : 500);
}

async function showView(page, label) {
  await page.locator('.view-tabs button', { hasText: new RegExp(`^${label}$`) }).click();
  await page.locator('.view-panel').first().waitFor();
  await fill(page, label);
  if (label === 'Wi-Fi') await page.locator('.wifi-table, .empty-state').first().waitFor();
}

async function axe(page) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.evaluate(axeSource);
  return page.evaluate(async () => {
    const result = await window.axe.run(document, { resultTypes: ['violations'] });
    return result.violations
      .filter((v) => v.impact === 'serious' || v.impact === 'critical')
      .map((v) => `${v.impact} ${v.id}: ${v.help} — ${v.nodes.slice(0, 4).map((n) => n.target.join(' ')).join(' | ')}`);
  });
}

// What scrolls sideways: the document, and any element that may scroll.
function sidewaysScroll() {
  const wide = [];
  const root = document.scrollingElement;
  if (root.scrollWidth > root.clientWidth) wide.push(`document ${root.scrollWidth} > ${root.clientWidth}`);
  for (const el of document.querySelectorAll('body *')) {
    const x = getComputedStyle(el).overflowX;
    if ((x === 'auto' || x === 'scroll') && el.scrollWidth > el.clientWidth + 1) {
      wide.push(`${el.tagName.toLowerCase()}.${[...el.classList].join('.')} ${el.scrollWidth} > ${el.clientWidth}`);
    }
  }
  return wide;
}

// The rendered size of each chart text in CSS px, below `least`.
function smallChartText(least) {
  return [...document.querySelectorAll('svg.chart text')]
    .map((t) => ({ t, px: parseFloat(getComputedStyle(t).fontSize) * t.ownerSVGElement.getScreenCTM().a }))
    .filter(({ px }) => px < least - 0.05)
    .map(({ t, px }) => `${t.closest('svg').classList[1]} 「${t.textContent}」 ${px.toFixed(1)} px`);
}

const work = await mkdtemp(path.join(os.tmpdir(), 'korrin-a11y-'));
const hostFaults = [];
const host = await startHost({ root: distDir, answer: sampleAnswer });
const contexts = [];
try {
  const context = await launchPage(path.join(work, 'profile'), hostFaults);
  contexts.push(context);
  const page = context.pages()[0] ?? (await context.newPage());
  await page.goto(host.url);
  await page.locator('.app-shell').waitFor();

  await check('the document is Japanese', async () => {
    expectEqual(await page.evaluate(() => document.documentElement.lang), 'ja', 'lang');
  });

  await check('the live region names the finished diagnosis and its issues', async () => {
    const region = page.locator('[aria-live]');
    expectEqual(await region.count(), 1, 'live regions');
    expectEqual(await region.getAttribute('aria-live'), 'polite', 'politeness');
    await page.getByRole('button', { name: '診断開始', exact: true }).click();
    await page.locator('.diagnosis-row').first().waitFor();
    await page.waitForFunction((want) => document.querySelector('[aria-live]').textContent === want, `診断が完了しました: 問題あり ${issues} 件`, { timeout: 10_000 });
  });

  await check('the diagnosis list is a list box a keyboard walks', async () => {
    const list = page.getByRole('listbox', { name: '診断項目一覧' });
    expectEqual(await list.getByRole('option').count(), 8, 'options');
    await list.getByRole('option', { selected: true }).focus();
    await page.keyboard.press('ArrowDown');
    const selected = await list.getByRole('option', { selected: true }).textContent();
    const focused = await page.evaluate(() => document.activeElement.textContent);
    expectEqual(focused, selected, 'the focus follows the selection');
    await page.keyboard.press('End');
    await page.keyboard.press('Enter');
    expectEqual(await list.getByRole('option').last().getAttribute('aria-selected'), 'true', 'End, Enter');
  });

  for (const label of TABS) {
    await check(`axe: no serious or critical finding in the ${label} view`, async () => {
      await showView(page, label);
      expectEqual(await axe(page), [], 'findings');
    });
  }

  await check('forced colours: the page and the charts take the system colours', async () => {
    await page.emulateMedia({ forcedColors: 'active' });
    await showView(page, 'ルーター');
    await page.locator('.latency-chart .chart-line').waitFor();
    const seen = await page.evaluate(() => {
      const system = {};
      for (const name of ['CanvasText', 'Canvas', 'Highlight', 'GrayText', 'LinkText']) {
        const probe = document.createElement('span');
        probe.style.color = name;
        document.body.append(probe);
        system[getComputedStyle(probe).color] = name;
        probe.remove();
      }
      const of = (selector, property) => {
        const el = document.querySelector(selector);
        return el ? getComputedStyle(el)[property] : 'none';
      };
      const named = (value) => system[value] ?? value;
      return {
        line: named(of('.latency-chart .chart-line', 'stroke')),
        plot: named(of('.latency-chart .chart-plot', 'fill')),
        axis: named(of('.latency-chart .chart-axis', 'fill')),
        loss: named(of('.latency-chart .loss-tick', 'stroke')),
        text: named(of('body', 'color')),
      };
    });
    expectEqual(seen, { line: 'CanvasText', plot: 'Canvas', axis: 'CanvasText', loss: 'Highlight', text: 'CanvasText' }, 'colours');
    await page.emulateMedia({ forcedColors: 'none' });
  });

  // Windows' text scaling and the webview's zoom both give fewer CSS pixels.
  for (const [zoom, width, height] of [
    [125, 640, 480],
    [150, 533, 400],
    [200, 400, 300],
  ]) {
    const zoomed = await launchPage(path.join(work, `profile-${zoom}`), hostFaults, {
      viewport: { width, height },
      deviceScaleFactor: zoom / 100,
    });
    contexts.push(zoomed);
    const z = zoomed.pages()[0] ?? (await zoomed.newPage());
    await z.goto(host.url);
    await z.locator('.app-shell').waitFor();
    await z.getByRole('button', { name: '診断開始', exact: true }).click();
    await z.locator('.diagnosis-row').first().waitFor();
    for (const label of TABS) {
      await check(`${zoom} %: nothing scrolls sideways in the ${label} view, chart text at 11 px or more`, async () => {
        await showView(z, label);
        const wide = await z.evaluate(sidewaysScroll);
        const small = await z.evaluate(smallChartText, 11);
        expectTrue(wide.length === 0 && small.length === 0, [...wide, ...small].join('\n'));
      });
    }
  }

  await check('no requests outside the host', async () => {
    expectEqual(hostFaults, [], 'faults');
  });
} catch (err) {
  failures.push('run');
  console.log(`FAIL run\n     ${err?.stack ?? err}`);
} finally {
  for (const c of contexts) await c.close().catch(() => {});
  await host.close();
  await rm(work, { recursive: true, force: true });
}

console.log(failures.length === 0 ? 'all accessibility checks passed' : `${failures.length} accessibility check(s) failed`);
process.exit(failures.length === 0 ? 0 : 1);
