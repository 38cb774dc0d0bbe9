// What the browser tests share: Debian's chromium launched as on these
// machines (headless, 800x600, Japanese, background networking off), the page
// host's invoke installed, policy refusals recorded in window.__csp_violations,
// nothing allowed past 127.0.0.1, and the named
// checks with their report.
import { mkdtemp, rm } from 'node:fs/promises';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { INIT_SCRIPT, startHost } from './page-host.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const uiDir = path.resolve(here, '../../ui');
export const distDir = process.env.KORRIN_UI_DIST ?? path.join(uiDir, 'dist');
const { chromium } = createRequire(path.join(uiDir, 'package.json'))('playwright-core');

// A persistent context in `profileDir`; requests that leave 127.0.0.1 are
// refused and recorded in `hostFaults`. `options` override the context's
// (a zoomed window: a smaller viewport with a larger deviceScaleFactor).
export async function launchPage(profileDir, hostFaults, options = {}) {
  const context = await chromium.launchPersistentContext(profileDir, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    viewport: { width: 800, height: 600 },
    ...options,
    locale: 'ja-JP',
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
  await context.addInitScript(INIT_SCRIPT);
  // Content-security-policy refusals, for the checks to read.
  await context.addInitScript(() => {
    window.__csp_violations = [];
    document.addEventListener('securitypolicyviolation', (e) => window.__csp_violations.push(`${e.violatedDirective} ${e.blockedURI}`));
  });
  await context.route(/^(?!http:\/\/127\.0\.0\.1[:/]).*/, (route) => {
    hostFaults.push(`request outside 127.0.0.1: ${route.request().url()}`);
    return route.abort();
  });
  return context;
}

// Named checks: each prints ok or FAIL with its reason; `failures` lists the failed.
export function checks() {
  const failures = [];
  async function check(name, fn) {
    try {
      await fn();
      console.log(`ok   ${name}`);
    } catch (err) {
      failures.push(name);
      console.log(`FAIL ${name}\n     ${String(err?.message ?? err).split('\n').join('\n     ')}`);
    }
  }
  return { failures, check };
}

export function expectEqual(actual, expected, what) {
  const a = JSON.stringify(actual);
  const e = JSON.stringify(expected);
  if (a !== e) throw new Error(`${what}: expected ${e}, got ${a}`);
}

export function expectTrue(value, what) {
  if (!value) throw new Error(what);
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The context's page at `url` on a clock of its own: installed at `start`,
// paused at `pause`, then moved only by the test. Script errors and console
// errors land in `problems`; `settle` lets effects that wait for an animation
// frame run (short of any poll); `until` waits in real time for a condition
// on the page; `tab` and `button` find the view tabs and buttons by name.
export async function clockedPage(context, url, { start, pause }) {
  const page = context.pages()[0] ?? (await context.newPage());
  const problems = [];
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('console', (m) => m.type() === 'error' && problems.push(`console error: ${m.text()}`));
  await page.clock.install({ time: new Date(start) });
  await page.goto(url);
  await page.clock.pauseAt(new Date(pause));
  const settle = () => page.clock.runFor(50);
  const until = async (fn, arg, what, ms = 10_000) => {
    const end = Date.now() + ms;
    for (;;) {
      const value = await page.evaluate(fn, arg);
      if (value) return value;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
      await sleep(20);
    }
  };
  const tab = (label) => page.locator('.view-tabs button', { hasText: new RegExp(`^${label}$`) });
  const button = (text) => page.getByRole('button', { name: text, exact: true });
  return { page, problems, settle, until, tab, button };
}

// Everything the page did wrong so far: script and console errors
// (`problems`), policy refusals it saw, requests the host refused.
export async function pageFaults(page, problems, hostFaults) {
  const violations = await page.evaluate(() => window.__csp_violations);
  return [...problems, ...violations.map((v) => `policy violation: ${v}`), ...hostFaults];
}

// The page served with `answer` and opened on a stepped clock (see
// clockedPage), handed to `body` with its helpers. After the body one more
// check: no inline styles, script errors, policy violations or host faults.
// A throw outside the checks counts as the failed check 'run'; the browser,
// the host and the work folder go whatever happened.
export async function onClockedPage({ name, answer, start, pause }, { failures, check }, body) {
  const work = await mkdtemp(path.join(os.tmpdir(), `korrin-${name}-`));
  const hostFaults = [];
  const host = await startHost({ root: distDir, answer });
  let context;
  try {
    context = await launchPage(path.join(work, 'profile-chromium'), hostFaults);
    const clocked = await clockedPage(context, host.url, { start, pause });
    await body({ ...clocked, context, work });
    const { page, problems } = clocked;
    await check('no inline styles, script errors, policy violations or faults', async () => {
      expectEqual(await page.locator('[style]').count(), 0, 'elements with a style attribute');
      expectEqual(await pageFaults(page, problems, hostFaults), [], 'problems');
    });
  } catch (err) {
    failures.push('run');
    console.log(`FAIL run\n     ${err?.stack ?? err}`);
  } finally {
    await context?.close().catch(() => {});
    await host.close();
    await rm(work, { recursive: true, force: true });
  }
}
