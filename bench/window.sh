#!/bin/sh
# Figures of the window program: executable size, page asset sizes (raw and
# zlib as embedded), and the time from process start to the page's first
# paint under Xvfb, over several runs, alternating with a bare webview window
# (korrin_bare_window, built beside it) as the yardstick, and the ratio of
# the medians. First paint is the first capture of the window that shows the
# header's text (many distinct colours), polled every few milliseconds, so
# the figure is accurate to about one capture.
# usage: bench/window.sh [BUILD_DIR] [RUNS]
set -eu
BUILD=$(cd "${1:-build/linux}" && pwd)
RUNS=${2:-5}
BIN="$BUILD/bin"

echo "korrin executable: $(stat -c %s "$BIN/korrin") bytes"
/usr/bin/python3 - "$BUILD/ui-dist" <<'PY'
import pathlib, sys, zlib
root = pathlib.Path(sys.argv[1])
raw = packed = 0
for p in sorted(x for x in root.rglob("*") if x.is_file()):
    data = p.read_bytes()
    z = len(zlib.compress(data, 9))
    raw += len(data); packed += z
    print(f"  {p.relative_to(root)}: {len(data)} bytes raw, {z} compressed")
print(f"page assets: {raw} bytes raw, {packed} compressed")
PY

exec 3>/tmp/korrin-bench-displayfd
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
trap 'kill $XVFB 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -s /tmp/korrin-bench-displayfd ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 /tmp/korrin-bench-displayfd)"
export PATH="$BIN/standins:$PATH"

# first_paint PROGRAM TITLE: milliseconds from start to first paint, or "none".
first_paint() {
  start=$(date +%s%N)
  "$1" >/dev/null 2>>/tmp/korrin-bench-window.err &
  app=$!
  painted=""
  while [ -z "$painted" ]; do
    window=$(xdotool search --onlyvisible --name "^$2\$" 2>/dev/null | head -n1 || true)
    if [ -n "$window" ]; then
      colours=$(import -window "$window" -crop 400x80+0+0 -format '%k' info: 2>/dev/null || echo 0)
      [ "${colours:-0}" -gt 20 ] && painted=$(date +%s%N)
    fi
    [ $(( $(date +%s%N) - start )) -gt 20000000000 ] && break
  done
  kill $app 2>/dev/null || true
  wait $app 2>/dev/null || true
  if [ -n "$painted" ]; then echo $(( (painted - start) / 1000000 )); else echo none; fi
}

# Alternating, so that the machine's load falls on both alike.
: >/tmp/korrin-bench-window.err
korrin_ms="" bare_ms=""
for run in $(seq "$RUNS"); do
  k=$(first_paint "$BIN/korrin" korrin)
  b=$(first_paint "$BIN/korrin_bare_window" bare)
  echo "run $run: korrin first paint after $k ms, bare window after $b ms"
  [ "$k" != none ] && korrin_ms="$korrin_ms $k"
  [ "$b" != none ] && bare_ms="$bare_ms $b"
done
/usr/bin/python3 - "$korrin_ms" "$bare_ms" <<'PY'
import statistics, sys
k = [int(x) for x in sys.argv[1].split()]
b = [int(x) for x in sys.argv[2].split()]
if not k or not b:
    sys.exit("no paint measured")
mk, mb = statistics.median(k), statistics.median(b)
print(f"median first paint: korrin {mk:.0f} ms, bare window {mb:.0f} ms, ratio {mk / mb:.2f} (goal at most 1.15)")
PY
