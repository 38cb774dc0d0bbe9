#!/bin/sh
# The soak benchmark against the office site's instant stand-ins.
# usage: bench/soak.sh [BUILD_DIR] [PINGS] [SCANS]
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build/linux}" && pwd)
PATH="$BUILD/bin/standins:$PATH" KORRIN_STANDIN_SITE="$ROOT/tests/standins/sites/office" \
  "$BUILD/bin/korrin_soak" "${2:-10000}" "${3:-1000}"
