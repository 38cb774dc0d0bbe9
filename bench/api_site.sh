#!/bin/sh
# The API readers against the tool readers under wine, in the namespace site
# of the API tests, with the office stand-ins as the system's tools (answering
# at once). Prints the medians and ratios of korrin_api_timing.
# usage: bench/api_site.sh [WINDOWS_BUILD_DIR] [RUNS]
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build/windows}" && pwd)
RUNS=${2:-9}
wine=$(command -v wine || echo /usr/lib/wine/wine64)
[ -x "$wine" ] || wine=/usr/lib/wine/wine64
prefix=$BUILD/wine-bench-prefix
sh "$ROOT/tests/windows/system_standins.sh" "$wine" "$prefix" "$BUILD/bin/standins" ping arp netsh powershell
# The stand-ins run under wine: a Windows path to the site.
export KORRIN_STANDIN_SITE="Z:$(echo "$ROOT/tests/standins/sites/office" | tr / '\\')"
exec sh "$ROOT/tests/windows/api_site.sh" "$wine" "$prefix" "$wine" "$BUILD/bin/korrin_api_timing.exe" "$RUNS"
