// Test host for the built page: serves ui/dist on 127.0.0.1 and answers the
// page's calls, either through korrin-cli (KORRIN_CLI) or from a fake. A call
// is answered as lines of JSON: {"progress": value} for each progress value
// while it runs, then {ok, value, error}, so window.__korrin_invoke(command,
// args, onProgress) behaves as the shells' does.
import { execFile } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const INVOKE_PATH = '/__korrin/invoke';

// The shells' own policy, from the file they include: one string literal
// after its comment lines.
export const CONTENT_SECURITY_POLICY = JSON.parse(
  readFileSync(fileURLToPath(new URL('../../src/app/content_security_policy.inc', import.meta.url)), 'utf8')
    .split('\n')
    .filter((line) => !line.startsWith('//'))
    .join(''),
);

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml',
};

// Installed in the page before its script runs, as every host does.
export const INIT_SCRIPT = `
window.__korrin_invoke = async (command, args, onProgress) => {
  const response = await fetch(${JSON.stringify(INVOKE_PATH)}, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ command, args: args ?? {} }),
  });
  const reader = response.body.pipeThrough(new TextDecoderStream()).getReader();
  let buffered = '';
  for (;;) {
    const { value, done } = await reader.read();
    if (done) throw 'the test host ended the call without an answer';
    buffered += value;
    for (let end; (end = buffered.indexOf('\\n')) >= 0; ) {
      const m = JSON.parse(buffered.slice(0, end));
      buffered = buffered.slice(end + 1);
      if (!('progress' in m)) {
        reader.cancel();
        if (m.ok) return m.value;
        throw m.error;
      }
      if (typeof onProgress === 'function') onProgress(m.progress);
    }
  }
};
`;

export function fakeAnswer(command) {
  if (command === 'health_check') {
    return { ok: true, value: { status: 'ok', app: 'Korrin', platform: 'linux', message: 'ready' } };
  }
  return { ok: false, error: `Command ${command} not found` };
}

// exit 0: the JSON on stdout; exit 1: the failure text on stderr without its
// final line feed; anything else is a fault of the host or the CLI. Run with
// --progress: each JSON line on stderr goes to `progress` as it arrives and
// is no part of the failure text.
export function cliAnswer(cli, command, args, env = process.env, progress = () => {}) {
  return new Promise((resolve) => {
    let told = '';
    let pendingLine = '';
    const child = execFile(cli, ['--progress', command, JSON.stringify(args ?? {})], { encoding: 'utf8', maxBuffer: 16 << 20, env }, (err, stdout) => {
      const stderr = told + pendingLine;
      const code = err ? err.code : 0;
      if (code === 0) {
        try {
          resolve({ ok: true, value: JSON.parse(stdout) });
        } catch (e) {
          resolve({ ok: false, error: `korrin-cli printed no JSON: ${e.message}`, fault: true });
        }
      } else if (code === 1) {
        resolve({ ok: false, error: stderr.endsWith('\n') ? stderr.slice(0, -1) : stderr });
      } else {
        resolve({ ok: false, error: `korrin-cli ${command} ended with ${code ?? err.signal}: ${stderr.trim()}`, fault: true });
      }
    });
    // Progress lines are JSON objects; the failure text is prose.
    child.stderr.on('data', (chunk) => {
      pendingLine += chunk;
      for (let end; (end = pendingLine.indexOf('\n')) >= 0; ) {
        const line = pendingLine.slice(0, end + 1);
        pendingLine = pendingLine.slice(end + 1);
        let value;
        try {
          value = line.startsWith('{') ? JSON.parse(line) : undefined;
        } catch {
          value = undefined;
        }
        if (value === undefined) told += line;
        else progress(value);
      }
    });
  });
}

// Starts the host; answer(command, args, progress) gives {ok, value} or
// {ok, error}, and may call progress(value) any number of times before.
export async function startHost({ root, answer, onCall = () => {} }) {
  let queue = Promise.resolve();
  const server = createServer((req, res) => {
    if (req.method === 'POST' && req.url === INVOKE_PATH) {
      let body = '';
      req.setEncoding('utf8');
      req.on('data', (chunk) => (body += chunk));
      req.on('end', () => {
        let call;
        try {
          call = JSON.parse(body);
        } catch {
          res.writeHead(400).end();
          return;
        }
        // Served one at a time in arrival order, as the native side does.
        queue = queue.then(async () => {
          res.writeHead(200, { 'content-type': 'application/x-ndjson; charset=utf-8' });
          let answered = false;
          const progress = (value) => {
            if (!answered) res.write(JSON.stringify({ progress: value }) + '\n');
          };
          const a = await answer(call.command, call.args, progress);
          answered = true;
          onCall(call, a);
          res.end(JSON.stringify({ ok: a.ok, value: a.value, error: a.error }) + '\n');
        });
      });
      return;
    }
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405).end();
      return;
    }
    serveFile(root, new URL(req.url, 'http://127.0.0.1').pathname, res);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return { url: `http://127.0.0.1:${port}/`, close: () => new Promise((r) => server.close(r)) };
}

async function serveFile(root, pathname, res) {
  const wanted = path.normalize(path.join(root, decodeURIComponent(pathname)));
  let file = wanted.startsWith(root + path.sep) && path.extname(wanted) in TYPES ? wanted : path.join(root, 'index.html');
  let data;
  try {
    data = await readFile(file);
  } catch {
    // Like the shells: any path that is not an asset gets the document.
    file = path.join(root, 'index.html');
    data = await readFile(file);
  }
  res.writeHead(200, {
    'content-type': TYPES[path.extname(file)],
    'content-security-policy': CONTENT_SECURITY_POLICY,
    'cache-control': 'no-store',
  });
  res.end(data);
}
