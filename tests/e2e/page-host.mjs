// Test host for the built page: serves ui/dist on 127.0.0.1 and answers the
// page's calls, either through korrin-cli (KORRIN_CLI) or from a fake.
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
window.__korrin_invoke = (command, args) =>
  fetch(${JSON.stringify(INVOKE_PATH)}, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ command, args: args ?? {} }),
  })
    .then((r) => r.json())
    .then((a) => (a.ok ? a.value : Promise.reject(a.error)));
`;

export function fakeAnswer(command) {
  if (command === 'health_check') {
    return { ok: true, value: { status: 'ok', app: 'Korrin', platform: 'linux', message: 'ready' } };
  }
  return { ok: false, error: `Command ${command} not found` };
}

// exit 0: the JSON on stdout; exit 1: the failure text on stderr without its
// final line feed; anything else is a fault of the host or the CLI.
export function cliAnswer(cli, command, args, env = process.env) {
  return new Promise((resolve) => {
    execFile(cli, [command, JSON.stringify(args ?? {})], { encoding: 'utf8', maxBuffer: 16 << 20, env }, (err, stdout, stderr) => {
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
  });
}

// Starts the host; answer(command, args) gives {ok, value} or {ok, error}.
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
          const a = await answer(call.command, call.args);
          onCall(call, a);
          res.writeHead(200, { 'content-type': 'application/json; charset=utf-8' });
          res.end(JSON.stringify({ ok: a.ok, value: a.value, error: a.error }));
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
