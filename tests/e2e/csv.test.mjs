// The 「CSV 保存」 buttons of the built page in Debian's chromium (headless),
// at 800x600: in the continuous ping, router, Wi-Fi, LAN and port panels,
// disabled until the panel has rows, one save_csv call per click with the
// panel's record, the saved path in the message line, a failure beside its
// button. The tools answer sample data; save_csv is answered by korrin-cli
// (into a profile folder of its own) when KORRIN_CLI is set, and the files it
// wrote are read back.
//
//   (cd ui && npm ci && npm run build)
//   KORRIN_CLI=build/linux/bin/korrin-cli node tests/e2e/csv.test.mjs
//
// A screenshot of the LAN view goes to $KORRIN_CSV_SHOTS (default docs/screenshots).
// Exits 1 when a check fails.
import { readFile, mkdir, mkdtemp, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { checks, distDir, expectEqual, expectTrue, launchPage } from './browser.mjs';
import { cliAnswer, startHost } from './page-host.mjs';
import { sampleAnswer } from './sample-answers.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const shots = process.env.KORRIN_CSV_SHOTS ?? path.resolve(here, '../../docs/screenshots');
const cli = process.env.KORRIN_CLI ?? '';
const REFUSAL = 'アクセスが拒否されました。 (os error 5)';

const { failures, check } = checks();
const hostFaults = [];
const saves = [];
// The next save_csv of this kind is refused, as a protected folder would.
let refuseNext = '';

const work = await mkdtemp(path.join(os.tmpdir(), 'korrin-e2e-csv-'));
const env = { ...process.env, USERPROFILE: path.join(work, 'profile'), TZ: 'Asia/Tokyo' };

// The survey as the system's API gives it: ages, the PC's own access point
// (in the other letter case), and more seen than the list holds.
function survey() {
  const answered = sampleAnswer('scan_nearby_wifi');
  const networks = answered.value.networks.map((n, i) => ({ ...n, ageSeconds: i === 1 ? 75 : 0 }));
  return { ...answered, value: { ...answered.value, networks, connectedBssid: 'AA:BB:CC:00:11:22', totalSeen: 40 } };
}

// A ping whose attempt took longer than its reply, as a tool's start-up makes it.
function pingOnce(args) {
  const answered = sampleAnswer('ping_once', args);
  const { sample } = answered.value;
  return { ...answered, value: { ...answered.value, sample: { ...sample, elapsedMs: sample.elapsedMs + 5 } } };
}

async function answer(command, args) {
  if (command === 'scan_nearby_wifi') return survey();
  if (command === 'ping_once') return pingOnce(args);
  if (command !== 'save_csv') return sampleAnswer(command, args);
  saves.push(args);
  if (refuseNext === args.kind) {
    refuseNext = '';
    return { ok: false, error: REFUSAL };
  }
  if (cli !== '') return cliAnswer(cli, command, args, env);
  return { ok: true, value: { path: `/tmp/korrin-reports/korrin-${args.kind}-20261217-140305${args.masked ? '-masked' : ''}.csv` } };
}

const host = await startHost({ root: distDir, answer, onCall: (_call, a) => a.fault && hostFaults.push(a.error) });

let context;
try {
  await mkdir(shots, { recursive: true });
  context = await launchPage(path.join(work, 'profile-chromium'), hostFaults);
  const page = await context.newPage();
  await page.goto(host.url);
  const button = (text) => page.getByRole('button', { name: text, exact: true });
  const csv = (kind) => page.locator(`button[data-csv="${kind}"]`);
  const tab = (label) => page.locator('.view-tabs button', { hasText: new RegExp(`^${label}$`) }).click();
  const message = page.locator('.report-message');

  // One click: one save_csv with the kind, the path shown; the record sent is answered back.
  async function saveOnce(kind) {
    const before = saves.length;
    expectEqual(await csv(kind).isEnabled(), true, `${kind} enabled`);
    await csv(kind).click();
    await message.filter({ hasText: 'CSV を保存しました: ' }).waitFor({ timeout: 10_000 });
    await page.waitForTimeout(300);
    expectEqual(saves.length - before, 1, `${kind} save_csv calls`);
    const args = saves[saves.length - 1];
    expectEqual([args.kind, args.masked], [kind, true], 'kind and masked (the report setting)');
    const shown = (await message.textContent()).replace('CSV を保存しました: ', '');
    expectTrue(new RegExp(`korrin-${kind}-\\d{8}-\\d{6}-masked\\.csv$`).test(shown), `path shown: ${shown}`);
    if (cli !== '') {
      expectTrue(shown.startsWith(path.join(work, 'profile', 'Documents', 'korrin-reports') + path.sep), shown);
      const bytes = await readFile(shown);
      expectEqual([...bytes.subarray(0, 3)], [0xef, 0xbb, 0xbf], 'byte order mark');
      return { args, text: bytes.subarray(3).toString('utf8') };
    }
    return { args, text: '' };
  }

  await check('continuous ping: disabled before a sample, then the samples with their arrival times', async () => {
    await tab('継続 ping');
    expectEqual(await csv('ping').isDisabled(), true, 'disabled without samples');
    const started = Date.now();
    await button('ping 開始').click();
    await page.waitForFunction(() => document.querySelectorAll('.ping-samples .sample').length >= 2, null, { timeout: 10_000 });
    await button('ping 停止').click();
    const { args, text } = await saveOnce('ping');
    expectTrue(args.data.samples.length >= 2, 'samples sent');
    for (const s of args.data.samples) {
      expectTrue(Number.isInteger(s.takenAt) && s.takenAt >= started - 1000 && s.takenAt <= Date.now(), `takenAt ${s.takenAt}`);
    }
    if (cli !== '') {
      const lines = text.split('\r\n');
      expectEqual(lines.slice(0, 2), ['種類,継続 ping', '対象,[マスク済み]'], 'first rows');
      expectEqual(lines[5], '回,時刻,結果,応答時間(ms),メッセージ', 'header row');
      // The reply's own time (replyMs), not the attempt's.
      const first = args.data.samples[0];
      expectEqual(lines[6].split(',').slice(2, 4), first.success ? ['応答あり', String(first.replyMs)] : ['応答なし', ''], `first sample ${lines[6]}`);
      expectTrue(/^1,\d{4}-\d\d-\d\d \d\d:\d\d:\d\d,/.test(lines[6]), `first sample's time ${lines[6]}`);
    }
  });

  await check('router: after the stability check', async () => {
    await tab('ルーター');
    expectEqual(await csv('stability').isDisabled(), true, 'disabled before the check');
    await button('安定性を確認').click();
    await page.locator('.ping-samples .sample').first().waitFor();
    const { args, text } = await saveOnce('stability');
    expectEqual(args.data.samples.length, 5, 'samples');
    if (cli !== '') expectEqual(text.split('\r\n').length, 6 + 5 + 1, 'rows');
  });

  await check('wi-fi: the survey, an access point a row', async () => {
    await tab('Wi-Fi');
    await page.locator('.wifi-table tbody tr').first().waitFor({ timeout: 10_000 });
    await button('自動更新を止める').click();
    const { args, text } = await saveOnce('wifi');
    expectEqual(args.data.networks.length, 4, 'networks');
    expectEqual([args.data.connectedBssid, args.data.totalSeen], ['AA:BB:CC:00:11:22', 40], 'link and count sent');
    if (cli !== '') {
      const lines = text.split('\r\n');
      expectEqual(lines[4], '確認した件数,40,信号の強い 4 件を記載', 'count row');
      expectEqual(lines[6], 'SSID,BSSID,ベンダー,信号(%),チャンネル,帯域,規格,認証,接続,確認(秒前)', 'header row');
      expectTrue(text.includes(',88,36,5 GHz,802.11ax,WPA2-Personal,接続中,0\r\n'), 'signal as a number, the connected mark');
      expectTrue(text.includes(',71,6,2.4 GHz,802.11n,WPA2-Personal,,75\r\n'), 'age of another');
    }
  });

  await check('lan and ports: each panel its own file, a failure beside its own button', async () => {
    await tab('LAN');
    expectEqual([await csv('lan').isDisabled(), await csv('ports').isDisabled()], [true, true], 'disabled before the checks');
    await button('LAN を確認').click();
    await page.locator('.lan-row:not(.list-header)').first().waitFor();
    await saveOnce('lan');
    await page.locator('#port-target').fill('192.168.1.40');
    await page.getByLabel('ポートの接続を試します').check();
    await button('ポート確認').click();
    await page.locator('.port-row').first().waitFor();

    refuseNext = 'ports';
    const before = saves.length;
    await csv('ports').click();
    const beside = page.locator('.csv-save', { has: csv('ports') }).getByRole('alert');
    await beside.waitFor();
    expectEqual(await beside.textContent(), 'CSV を保存できませんでした: ' + REFUSAL, 'failure beside the button');
    expectEqual(await page.locator('.error-message').count(), 0, 'error line');
    expectEqual(saves.length - before, 1, 'save_csv calls');

    const { text } = await saveOnce('ports');
    expectEqual(await beside.count(), 0, 'failure cleared');
    if (cli !== '') expectTrue(text.includes('\r\n80,Web,開いている可能性があります,2\r\n'), 'port row');
    await page.locator('.view-panel').evaluate((e) => e.scrollTo(0, 0));
    await page.screenshot({ path: path.join(shots, 'csv-buttons.png') });
  });

  await check('nothing left 127.0.0.1 and the host saw no faults', async () => {
    expectEqual(hostFaults, [], 'host faults');
  });
} finally {
  await context?.close();
  await host.close();
  await rm(work, { recursive: true, force: true });
}
console.log(failures.length > 0 ? `${failures.length} check(s) failed` : `all checks passed (csv${cli ? ', files from korrin-cli' : ''}); screenshot in ${shots}`);
process.exit(failures.length > 0 ? 1 : 0);
