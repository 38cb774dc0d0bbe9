#!/bin/sh
# The real korrin window under Xvfb: exactly one visible top-level window
# "korrin" with an 800x600 client area, a screenshot of the page, and exit
# status 0 when it is closed as a window manager would. Without a display
# the program exits 101 with one English line.
# usage: window_smoke.sh BUILD_DIR
set -eu
BUILD=$(cd "$1" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
BIN="$BUILD/bin"
OUT="$BUILD/screenshots"
mkdir -p "$OUT"
export PATH="$BIN/standins:$PATH"
export KORRIN_STANDIN_SITE="$HERE/../standins/sites/office"
fail() { echo "window smoke: $*" >&2; exit 1; }

# No display at all.
set +e
env -u DISPLAY -u WAYLAND_DISPLAY "$BIN/korrin" >"$OUT/no-display.out" 2>"$OUT/no-display.err"
status=$?
set -e
[ "$status" -eq 101 ] || fail "without a display the exit status was $status, not 101"
[ "$(wc -l <"$OUT/no-display.err")" -eq 1 ] || fail "expected one line on stderr, got: $(cat "$OUT/no-display.err")"
grep -q '^error while running the korrin application: ' "$OUT/no-display.err" || fail "unexpected line: $(cat "$OUT/no-display.err")"
echo "no display: status 101, stderr: $(cat "$OUT/no-display.err")"

# A private X server.
exec 3>"$OUT/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$OUT/xvfb.log" 2>&1 &
XVFB=$!
trap 'kill $XVFB 2>/dev/null || true; [ -n "${APP:-}" ] && kill $APP 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -s "$OUT/displayfd" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$OUT/displayfd")"

"$BIN/korrin" >"$OUT/window.out" 2>"$OUT/window.err" &
APP=$!
window=""
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --name '^korrin$' 2>/dev/null || true)
  [ -n "$window" ] && break
  sleep 0.05
done
[ -n "$window" ] || fail "no visible window named korrin"
[ "$(echo "$window" | wc -l)" -eq 1 ] || fail "more than one visible window: $window"
geometry=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$geometry" = "800x600" ] || fail "client area is $geometry, not 800x600"
echo "window $window: $geometry"

# Wait for the page to paint its header, then keep a screenshot.
sleep 2
import -window "$window" "$OUT/window.png"
echo "screenshot: $OUT/window.png"

/usr/bin/python3 "$HERE/close_window.py" "$window"
set +e
for _ in $(seq 100); do kill -0 $APP 2>/dev/null || break; sleep 0.05; done
wait $APP
status=$?
set -e
APP=""
[ "$status" -eq 0 ] || fail "after closing, the exit status was $status: $(cat "$OUT/window.err")"
echo "closed: status 0"
