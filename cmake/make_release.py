#!/usr/bin/env python3
"""Packs the release zip: korrin.exe and README-ja.txt at its top level.

The README is written as UTF-8 with a byte-order mark and CRLF line ends,
so every Notepad on the worker's PC shows the Japanese text.

usage: make_release.py OUT.zip KORRIN.EXE README-ja.txt
"""
import sys
import zipfile


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    out, exe, readme = sys.argv[1:]
    with open(readme, encoding='utf-8') as f:
        text = f.read().replace('\r\n', '\n').replace('\n', '\r\n')
    with zipfile.ZipFile(out, 'w', compression=zipfile.ZIP_DEFLATED) as z:
        z.write(exe, 'korrin.exe')
        z.writestr('README-ja.txt', '\ufeff'.encode('utf-8') + text.encode('utf-8'))


if __name__ == '__main__':
    main()
