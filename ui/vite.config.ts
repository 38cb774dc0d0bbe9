import { runnerImport, type Plugin } from 'vite';
import { defineConfig } from 'vitest/config';

// The first render of the page, written into index.html at build time, so
// that the window paints the frame, header and tabs before the script has
// been loaded and run; the script then takes that markup over.
function prerenderShell(): Plugin {
  let root = '.';
  return {
    name: 'korrin-prerender-shell',
    apply: 'build',
    configResolved(config) {
      root = config.root;
    },
    // After the script and style tags are in.
    transformIndexHtml: { order: 'post', handler: (html) => prerender(html, root) },
  };
}

async function prerender(html: string, root: string): Promise<string> {
  const { module } = await runnerImport<{ renderShell(): string }>('/src/prerender.tsx', {
    configFile: false,
    root,
    logLevel: 'warn',
    esbuild: { jsx: 'automatic', jsxImportSource: 'preact' },
    // The styles are the client build's; the string render needs none.
    plugins: [
      {
        name: 'korrin-prerender-no-css',
        enforce: 'pre',
        resolveId: (id) => (id.endsWith('.css') ? '\0no-css' : null),
        load: (id) => (id === '\0no-css' ? 'export default "";' : null),
      },
    ],
  });
  const empty = '<div id="root"></div>';
  const script = '<script type="module" crossorigin';
  if (!html.includes(empty) || !html.includes(script)) throw new Error('index.html lacks its root or its script');
  // WebKit paints a page once its parsing has ended, and a deferred script
  // (a module's default) holds that end until it has run; an async one does
  // not. main.tsx waits for the document should the script come first.
  return html
    .replace(empty, `<div id="root">${module.renderShell()}</div>`)
    .replace(script, '<script type="module" async crossorigin');
}

export default defineConfig({
  esbuild: {
    jsx: 'automatic',
    jsxImportSource: 'preact',
  },
  plugins: [prerenderShell()],
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    // The hosts serve the page under a policy that forbids inline scripts,
    // so the preload polyfill must not be injected into the document.
    modulePreload: { polyfill: false },
    assetsInlineLimit: 0,
    target: 'es2020',
  },
  // The unit tests read tables shared with the native tests, the glossary
  // and the evidence labels it keeps.
  server: { fs: { allow: ['.', '../tests/fixtures', '../docs', '../src/model'] } },
  test: {
    environment: 'jsdom',
    include: ['src/**/*.test.{ts,tsx}'],
    setupFiles: ['src/testSetup.ts'],
    restoreMocks: true,
  },
});
