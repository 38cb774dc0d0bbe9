#!/bin/sh
# The diagnosis view at the window's size and the visit across a reload, with
# scripted answers; its pictures from korrin-cli with the stand-in tools of the
# office and the location-off site. Run alone, visit.test.mjs refreshes the
# pictures in docs/screenshots (so does this with KORRIN_VISIT_SHOTS set).
#
# As root it runs in a network namespace of its own where the internet check
# has a way out: 1.1.1.1 on loopback, its ports 53 and 443 accepting. So the
# office reads as an office does, and the failing site fails by its own tools.
# usage: visit.sh BUILD_DIR
set -eu
BUILD=$(cd "$1" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
export KORRIN_UI_DIST="$BUILD/ui-dist"
export PATH="$BUILD/bin/standins:$PATH"
export KORRIN_VISIT_SHOTS="${KORRIN_VISIT_SHOTS:-$BUILD/screenshots/visit}"
export KORRIN_CLI="$BUILD/bin/korrin-cli"

if [ "$(id -u)" -ne 0 ] || ! unshare -n true 2>/dev/null; then
  echo "note: not root, the pictures' internet check fails" >&2
  exec node "$HERE/visit.test.mjs"
fi
exec unshare -n sh -c '
  set -eu
  ip link set lo up
  ip addr add 1.1.1.1/32 dev lo
  # Accepts and closes, for ten minutes at most.
  python3 -c "
import selectors, socket, time
sel = selectors.DefaultSelector()
for port in (53, 443):
    s = socket.create_server((\"1.1.1.1\", port))
    sel.register(s, selectors.EVENT_READ)
end = time.monotonic() + 600
while time.monotonic() < end:
    for key, _ in sel.select(1):
        key.fileobj.accept()[0].close()
" &
  listener=$!
  tries=0
  until ss -ltn | grep -q "1.1.1.1:443"; do
    tries=$((tries + 1))
    [ "$tries" -lt 100 ] || { echo "the stand-in internet did not listen" >&2; kill "$listener"; exit 1; }
    sleep 0.1
  done
  status=0
  node "$0" || status=$?
  kill "$listener"
  exit "$status"' "$HERE/visit.test.mjs"
