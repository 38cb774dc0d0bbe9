#!/usr/bin/env python3
"""Reads the IEEE registry files (MA-L, MA-M, MA-S as CSV) and writes the
C++ vendor table: one zlib stream and its raw size, returned by FUNCTION.

usage: vendor_table.py OUT_CPP FUNCTION CSV...

The raw stream, all integers unsigned LEB128:
  "KVT1", name count, entry count
  names: UTF-8, each ended by a NUL, in the order the entries first use them
  keys: per entry, the prefix placed in the top of 36 bits, as the
        difference to the previous entry's (entries sorted by key, then bits)
  bits: per entry one byte, 24, 28 or 36
  names: per entry, 0 for the next name not used before, else index + 1
Listing names once and by first use keeps the table small: the same
organization holds hundreds of prefixes.
"""
import csv
import pathlib
import sys
import zlib

BITS = {"MA-L": 24, "MA-M": 28, "MA-S": 36}


def varint(value: int) -> bytes:
    out = bytearray()
    while True:
        low = value & 0x7F
        value >>= 7
        if value:
            out.append(low | 0x80)
        else:
            out.append(low)
            return bytes(out)


def read_registry(path: pathlib.Path):
    """(key, bits, name) of every assignment of one file, in file order."""
    rows = []
    with path.open(newline="", encoding="utf-8") as f:
        reader = csv.reader(f)
        header = next(reader, None)
        if not header or [h.strip() for h in header[:3]] != ["Registry", "Assignment", "Organization Name"]:
            raise ValueError(f"{path}: not an IEEE registry file (unexpected header {header!r})")
        for line, row in enumerate(reader, start=2):
            if not row:
                continue
            if len(row) < 3:
                raise ValueError(f"{path}:{line}: expected registry, assignment and name")
            registry, assignment, name = row[0].strip(), row[1].strip(), row[2].strip()
            bits = BITS.get(registry)
            if bits is None or len(assignment) * 4 != bits:
                raise ValueError(f"{path}:{line}: unexpected assignment {registry} {assignment}")
            if not name:
                continue
            rows.append((int(assignment, 16) << (36 - bits), bits, name))
    return rows


def pack(entries) -> bytes:
    # The first listing of a prefix wins; the registry repeats a few old ones.
    unique = {}
    for key, bits, name in entries:
        unique.setdefault((key, bits), name)
    ordered = sorted(unique.items())
    names, index = [], {}
    keys, widths, refs = bytearray(), bytearray(), bytearray()
    previous = 0
    for (key, bits), name in ordered:
        keys += varint(key - previous)
        previous = key
        widths.append(bits)
        if name in index:
            refs += varint(index[name] + 1)
        else:
            index[name] = len(names)
            names.append(name)
            refs += varint(0)
    head = b"KVT1" + varint(len(names)) + varint(len(ordered))
    text = b"".join(n.encode("utf-8") + b"\0" for n in names)
    return head + text + bytes(keys) + bytes(widths) + bytes(refs)


def main() -> int:
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    out = pathlib.Path(sys.argv[1])
    function = sys.argv[2]
    entries = []
    for name in sys.argv[3:]:
        path = pathlib.Path(name)
        if not path.is_file():
            print(f"vendor_table: {path} is missing; install the Debian package ieee-data (scripts/setup)",
                  file=sys.stderr)
            return 1
        try:
            entries += read_registry(path)
        except (ValueError, UnicodeDecodeError, csv.Error) as e:
            print(f"vendor_table: {e}", file=sys.stderr)
            return 1
    raw = pack(entries)
    packed = zlib.compress(raw, 9)
    body = ",".join(str(b) for b in packed)
    text = "\n".join([
        "// Generated from the IEEE registry files at build time; do not edit.",
        '#include "tools/vendors.hpp"',
        "",
        "namespace korrin {",
        "namespace {",
        f"const unsigned char packed[] = {{{body}}};",
        "}  // namespace",
        "",
        f"PackedVendorTable {function}() {{ return {{packed, sizeof packed, {len(raw)}}}; }}",
        "",
        "}  // namespace korrin",
        "",
    ])
    if not out.exists() or out.read_text() != text:
        out.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
