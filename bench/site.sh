#!/bin/sh
# The diagnosis and the survey against stand-in sites whose every tool takes
# DELAY ms: the office site and one where every tool fails. Runs inside a
# network namespace with only loopback up (needs root), so nothing leaves the
# machine and the internet probe fails at once.
# usage: bench/site.sh [BUILD_DIR] [DELAY_MS] [RUNS]
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build/linux}" && pwd)
DELAY=${2:-300}
RUNS=${3:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/office" "$work/failing"
cp "$ROOT"/tests/standins/sites/office/* "$work/office/"
sed -E "/^[^#]/s/\$/ | $DELAY/" "$ROOT/tests/standins/sites/office/rules" >"$work/office/rules"
echo "access denied" >"$work/failing/denied.txt"
for tool in powershell netsh ping arp cmd; do
  echo "$tool | * | 1 | - | denied.txt | $DELAY"
done >"$work/failing/rules"

unshare -n sh -c 'ip link set lo up; PATH="$0:$PATH" exec "$1" "$2" "$3" "$4" "$5"' \
  "$BUILD/bin/standins" "$BUILD/bin/korrin_site_timing" "$DELAY" "$work/office" "$work/failing" "$RUNS"
