#!/usr/bin/env python3
"""Compresses every file of the built page with zlib and writes the C++
asset table: request path, content type, compressed bytes, original size.

usage: embed_assets.py DIST_DIR OUT_CPP
"""
import pathlib
import sys
import zlib

CONTENT_TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".ico": "image/x-icon",
    ".json": "application/json",
    ".woff2": "font/woff2",
}


def main() -> int:
    dist = pathlib.Path(sys.argv[1])
    out = pathlib.Path(sys.argv[2])
    files = sorted(p for p in dist.rglob("*") if p.is_file())
    if not any(p.name == "index.html" and p.parent == dist for p in files):
        print(f"embed_assets: {dist}/index.html is missing", file=sys.stderr)
        return 1
    lines = [
        "// Generated from the built page at build time; do not edit.",
        '#include "app/assets.hpp"',
        "",
        "namespace korrin {",
        "namespace {",
    ]
    rows = []
    for i, path in enumerate(files):
        raw = path.read_bytes()
        packed = zlib.compress(raw, 9)
        request = "/" + path.relative_to(dist).as_posix()
        kind = CONTENT_TYPES.get(path.suffix.lower(), "application/octet-stream")
        body = ",".join(str(b) for b in packed)
        lines.append(f"const unsigned char asset_{i}[] = {{{body}}};")
        rows.append(f'    {{"{request}", "{kind}", asset_{i}, sizeof asset_{i}, {len(raw)}}},')
    lines += [
        "const EmbeddedAsset table[] = {",
        *rows,
        "};",
        "}  // namespace",
        "",
        "std::span<const EmbeddedAsset> embedded_assets() { return table; }",
        "",
        "}  // namespace korrin",
        "",
    ]
    text = "\n".join(lines)
    if not out.exists() or out.read_text() != text:
        out.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
