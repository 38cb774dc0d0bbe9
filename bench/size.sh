#!/bin/sh
# Size of the release korrin.exe (stripped, as it ships) against the goal of
# 1.5 MB, its sections, and the biggest contributors by the linker map:
# object files and input sections of the kept code and data.
# usage: bench/size.sh [WINDOWS_BUILD_DIR] [COUNT]
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build/windows}" && pwd)
COUNT=${2:-15}
exe="$BUILD/release/korrin.exe"
map="$BUILD/korrin.map"
size=$(stat -c %s "$exe")
goal=1572864
echo "release korrin.exe: $size bytes stripped (goal at most $goal, $( [ "$size" -le "$goal" ] && echo met || echo NOT met))"
x86_64-w64-mingw32-objdump -h "$exe" | /usr/bin/python3 -c "import sys
for l in sys.stdin:
    f = l.split()
    if len(f) > 2 and f[1].startswith(\".\"): print(f\"  {f[1]:<8} {int(f[2], 16):8d} bytes\")"
[ -f "$map" ] || { echo "no linker map at $map"; exit 0; }
/usr/bin/python3 - "$map" "$COUNT" <<'PY'
import collections, re, sys
path, count = sys.argv[1], int(sys.argv[2])
by_object = collections.Counter()
by_section = collections.Counter()
# GNU ld map: " .text.name  0xADDR  0xSIZE  object", the name may wrap onto its own line.
line_re = re.compile(r"^\s+(\.\S+)?\s+0x[0-9a-f]+\s+0x([0-9a-f]+)\s+(\S.*)$")
pending = None
in_memory_map = False
for raw in open(path, encoding="utf-8", errors="replace"):
    if raw.startswith("Linker script and memory map"):
        in_memory_map = True
        continue
    if not in_memory_map or raw.startswith("/DISCARD/"):
        continue
    m = line_re.match(raw)
    if not m:
        s = raw.strip()
        pending = s if s.startswith(".") and " " not in s else None
        continue
    section = m.group(1) or pending
    pending = None
    size = int(m.group(2), 16)
    where = m.group(3).strip()
    if not section or size == 0 or not section.startswith((".text", ".rdata", ".data", ".pdata", ".xdata")):
        continue
    obj = re.sub(r".*/", "", where)
    by_object[obj] += size
    kind = section.split(".")[1] if section.count(".") >= 1 else section
    by_section["." + kind + " " + obj] += size
print(f"biggest contributors by object (of {sum(by_object.values())} mapped bytes):")
for name, size in by_object.most_common(count):
    print(f"  {size:9d}  {name}")

# The C++ streams bring every locale facet (narrow and wide) with them, about
# 700 KB: name what of ours pulls them in, should it come back.
streams = ("ios_init.o", "globals_io.o", "locale_init.o", "sstream-inst.o", "fstream-inst.o")
pulled, member = [], None
for raw in open(path, encoding="utf-8", errors="replace"):
    if raw.startswith(("Discarded input sections", "Memory Configuration")):
        break
    fields = raw.split()
    if not fields:
        continue
    if not raw[0].isspace():
        # "archive(member)", the object that needed it on the same or the next line
        member, fields = re.sub(r".*/", "", fields[0]), fields[1:]
        if not fields:
            continue
    if member and member.startswith("libstdc++.a(") and member[len("libstdc++.a("):-1] in streams:
        why = re.sub(r".*/", "", " ".join(fields))
        if not why.startswith("libstdc++"):
            pulled.append(f"  {member} <- {why}")
    member = None
print("stream and locale code pulled in by our objects: " + ("none" if not pulled else ""))
for line in pulled:
    print(line)
PY
