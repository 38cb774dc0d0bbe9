// The page's texts use the worker's words of docs/glossary.md, one form each.
import ts from 'typescript';
import { describe, expect, it } from 'vitest';
import glossaryText from '../../docs/glossary.md?raw';
import labelsText from '../../src/model/evidence_labels.hpp?raw';

// The page's own sources, as the build reads them; tests and their helpers aside.
const SOURCES = Object.entries(
  import.meta.glob<string>(['./**/*.{ts,tsx}', '!./**/*.test.{ts,tsx}', '!./test{Utils,Setup}.{ts,tsx}'], {
    query: '?raw',
    import: 'default',
    eager: true,
  }),
).map(([file, text]) => ({ file: 'ui/src/' + file.slice(2), text }));

// The table's rows: the kept form, then the retired forms in backticks.
function retiredForms(markdown: string): Array<{ retired: string; kept: string }> {
  const rows = markdown.split('\n').filter((l) => l.startsWith('| ') && !l.startsWith('| kept form'));
  return rows.flatMap((row) => {
    const [kept, retired] = row.split('|').slice(1, 3).map((c) => c.trim());
    return [...retired.matchAll(/`([^`]+)`/g)].map((m) => ({ retired: m[1], kept }));
  });
}

// Literals equal to an evidence label are keys the page matches, not wording.
function evidenceLabels(header: string): Set<string> {
  return new Set([...header.matchAll(/std::string_view \w+ = "([^"]+)"/g)].map((m) => m[1]));
}

// Every text of a source file: string literals, template pieces, JSX text.
function textsOf(file: string, source: string): Array<{ text: string; line: number }> {
  const sf = ts.createSourceFile(file, source, ts.ScriptTarget.Latest, true, file.endsWith('x') ? ts.ScriptKind.TSX : ts.ScriptKind.TS);
  const texts: Array<{ text: string; line: number }> = [];
  const visit = (node: ts.Node) => {
    if (ts.isImportDeclaration(node) || ts.isExportDeclaration(node)) return;
    if (ts.isStringLiteralLike(node) || ts.isTemplateHead(node) || ts.isTemplateMiddle(node) || ts.isTemplateTail(node) || ts.isJsxText(node)) {
      const text = (node as ts.LiteralLikeNode).text;
      if (text.trim() !== '') texts.push({ text, line: sf.getLineAndCharacterOfPosition(node.getStart()).line + 1 });
    }
    ts.forEachChild(node, visit);
  };
  visit(sf);
  return texts;
}

const JAPANESE = '\\u3040-\\u30ff\\u3400-\\u9fff';
const NO_SPACE = new RegExp(`[A-Za-z0-9][${JAPANESE}]|[${JAPANESE}][A-Za-z0-9]`);

function faults(
  file: string,
  source: string,
  forms: ReadonlyArray<{ retired: string; kept: string }>,
  keys: ReadonlySet<string>,
): string[] {
  const found: string[] = [];
  for (const { text, line } of textsOf(file, source)) {
    if (keys.has(text)) continue;
    for (const { retired, kept } of forms) {
      if (!text.includes(retired)) continue;
      const instead = kept === '(none)' ? 'is a development word, say what is meant' : `is retired, write 「${kept}」`;
      found.push(`${file}:${line}: 「${retired}」 ${instead} (docs/glossary.md) — in 「${text}」`);
    }
    const gap = NO_SPACE.exec(text);
    if (gap) found.push(`${file}:${line}: no half-width space in 「${gap[0]}」 (docs/glossary.md) — in 「${text}」`);
  }
  return found;
}

const forms = retiredForms(glossaryText);
const keys = evidenceLabels(labelsText);

describe('the worker’s words', () => {
  it('reads the retired forms from the glossary table', () => {
    expect(forms).toEqual(expect.arrayContaining([{ retired: 'チャネル', kept: 'チャンネル' }, { retired: '...', kept: '…' }]));
    expect(keys.has('ゲートウェイ')).toBe(true);
  });

  it('finds each retired form and missing space in texts, not in code, comments or evidence keys', () => {
    const source = [
      "// 継続ping in a comment is no text",
      "const a = { ...rest, label: '周辺Wi-Fi一覧' };",
      'const b = `診断中...${n}件`;',
      "const c = <p title='電波'>LANを確認</p>;",
      "const d = e.label === 'ゲートウェイ' ? 'Wi-Fi 情報 8 ms' : '次のフェーズで';",
    ].join('\n');
    expect(faults('x.tsx', source, forms, keys)).toEqual([
      "x.tsx:2: 「周辺Wi-Fi」 is retired, write 「周辺 Wi-Fi」 (docs/glossary.md) — in 「周辺Wi-Fi一覧」",
      "x.tsx:2: no half-width space in 「辺W」 (docs/glossary.md) — in 「周辺Wi-Fi一覧」",
      "x.tsx:3: 「...」 is retired, write 「…」 (docs/glossary.md) — in 「診断中...」",
      "x.tsx:4: 「電波」 is retired, write 「信号」 (docs/glossary.md) — in 「電波」",
      "x.tsx:4: no half-width space in 「Nを」 (docs/glossary.md) — in 「LANを確認」",
      "x.tsx:5: 「フェーズ」 is a development word, say what is meant (docs/glossary.md) — in 「次のフェーズで」",
    ]);
  });

  it('finds the page’s sources', () => {
    expect(SOURCES.map((s) => s.file)).toEqual(expect.arrayContaining(['ui/src/components/App.tsx', 'ui/src/store/labels.ts']));
    expect(SOURCES.some((s) => s.file.includes('.test.'))).toBe(false);
  });

  it.each(SOURCES)('$file uses the kept forms', ({ file, text }) => {
    expect(faults(file, text, forms, keys)).toEqual([]);
  });
});
