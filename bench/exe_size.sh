#!/bin/sh
# Size of the shipped korrin.exe (stripped, as in the release) and of the
# vendor table built into it, against the bound of 2.0 MB.
# usage: bench/exe_size.sh [WINDOWS_BUILD_DIR]
set -eu
BUILD=$(cd "${1:-build/windows}" && pwd)
EXE="$BUILD/release/korrin.exe"
BOUND=2000000
[ -f "$EXE" ] || { echo "exe_size: $EXE is missing; build the windows preset first" >&2; exit 1; }
size=$(stat -c %s "$EXE")
table=$(python3 - "$BUILD/generated/vendor_table.cpp" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
body = re.search(r"packed\[\] = \{([^}]*)\}", text).group(1)
raw = re.search(r"sizeof packed, (\d+)\}", text).group(1)
print(f"{body.count(',') + 1} bytes compressed ({raw} raw)")
PY
)
echo "korrin.exe (stripped): $size bytes"
echo "vendor table: $table"
if [ "$size" -le "$BOUND" ]; then
  echo "within $BOUND bytes"
else
  echo "over $BOUND bytes by $((size - BOUND))"
  exit 1
fi
