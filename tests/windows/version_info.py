#!/usr/bin/env python3
"""Decodes a raw VS_VERSIONINFO resource (as `wrestool -x --raw -t16`
writes it) into lines a test can compare:

    fixed.FileVersion=0.1.0.0
    fixed.ProductVersion=0.1.0.0
    040904B0.CompanyName=valdor
    ...
    Translation=0409,1200

usage: version_info.py RESOURCE.bin
"""
import struct
import sys


def node(data, at):
    """One node: (end, key, value bytes, value type, children offset)."""
    length, value_length, kind = struct.unpack_from('<HHH', data, at)
    end = at + length
    key_at = at + 6
    key_end = key_at
    while data[key_end:key_end + 2] != b'\0\0':
        key_end += 2
    key = data[key_at:key_end].decode('utf-16-le')
    value_at = (key_end + 2 + 3) & ~3
    size = value_length * 2 if kind == 1 else value_length
    value = data[value_at:value_at + size]
    children = (value_at + size + 3) & ~3
    return end, key, value, kind, children


def children(data, start, end):
    at = start
    while at + 6 <= end:
        child = node(data, at)
        if child[0] <= at:
            raise ValueError('broken version resource')
        yield child
        at = (child[0] + 3) & ~3


def version(ms, ls):
    return '%d.%d.%d.%d' % (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    data = open(sys.argv[1], 'rb').read()
    end, key, value, _, first = node(data, 0)
    if key != 'VS_VERSION_INFO' or len(value) < 52:
        sys.exit('not a version resource')
    fixed = struct.unpack_from('<13I', value)
    if fixed[0] != 0xFEEF04BD:
        sys.exit('no fixed file info')
    print('fixed.FileVersion=' + version(fixed[2], fixed[3]))
    print('fixed.ProductVersion=' + version(fixed[4], fixed[5]))
    for block_end, block, _, _, block_first in children(data, first, end):
        for table_end, table, tvalue, _, table_first in children(data, block_first, block_end):
            if block == 'StringFileInfo':
                for _, name, text, _, _ in children(data, table_first, table_end):
                    print('%s.%s=%s' % (table, name, text.decode('utf-16-le').rstrip('\0')))
            elif block == 'VarFileInfo':
                pairs = struct.unpack_from('<%dH' % (len(tvalue) // 2), tvalue)
                print('%s=%s' % (table, ','.join('%04X' % p if i % 2 == 0 else str(p)
                                                  for i, p in enumerate(pairs))))


if __name__ == '__main__':
    main()
