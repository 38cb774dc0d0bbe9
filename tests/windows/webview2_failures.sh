#!/bin/sh
# korrin.exe from the release zip under wine with the stand-in WebView2, in
# five plays:
#  - the window is closed while a page call runs a stand-in ping that takes
#    20 s: the process ends soon after the close (measured; the bound is
#    generous for a loaded machine), with status 0, and the ping is gone too;
#  - the browser process exits: status 101 with the reason on stderr;
#  - the page's renderer exits: the page is reloaded once, stderr says so,
#    and closing the window afterwards still ends with status 0;
#  - the environment fails to start once: it is asked again after a pause
#    and the page makes its round trip;
#  - it fails both times: status 101 naming the route, after the second try.
# usage: webview2_failures.sh RELEASE.zip FAKE_WebView2Loader.dll WINE PREFIX STANDINS_DIR
set -eu
zip=$1
fake_loader=$2
wine=$3
WINEPREFIX=$4
standins=$(cd "$5" && pwd)
. "$(dirname "$0")/wine_session.sh"

python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extract("korrin.exe", sys.argv[2])' "$zip" "$work/stick"
cp "$fake_loader" "$work/stick/WebView2Loader.dll"
mkdir "$work/site"
echo "ping | * | 0 | - | - | 20000" > "$work/site/rules"
# The stand-in ping is the system's: korrin takes its tools from system32.
sh "$(dirname "$0")/system_standins.sh" "$wine" "$WINEPREFIX" "$standins" ping
standin_ping=$(realpath "$WINEPREFIX/drive_c/windows/system32/ping.exe")
export KORRIN_STANDIN_SITE="Z:$(echo "$work/site" | tr / '\\')"
export KORRIN_STANDIN_LOG="Z:$(echo "$work/calls" | tr / '\\')"

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
now_ms() { date +%s%3N; }

# Wine needs a display for windows: one X server for the plays.
own_display

# play MODE: runs korrin.exe; sets status, ended (Unix ms) and the log files.
play() {
  rm -f "$work/log" "$work/calls"
  status=0
  (cd "$work" && KORRIN_FAKE_WEBVIEW2=$1 KORRIN_FAKE_WEBVIEW2_LOG="$work/log" timeout 120 "$wine" "$work/stick/korrin.exe" \
    > "$work/out" 2> "$work/err") || status=$?
  ended=$(now_ms)
  tr -d '\r' < "$work/log" > "$work/log.txt" 2>/dev/null || : > "$work/log.txt"
  tr -d '\r' < "$work/err" | grep -v '^X connection to .* broken' > "$work/err.txt" || true
  echo "--- $1: status $status"
  cat "$work/log.txt" "$work/err.txt"
}

play close-mid-call
[ "$status" -eq 0 ] || fail "closed mid-call: exit status $status, not 0"
grep -q '^ping' "$work/calls" 2>/dev/null || fail "closed mid-call: the stand-in ping never started"
closing=$(sed -n 's/^closing \([0-9]*\)$/\1/p' "$work/log.txt")
if [ -z "$closing" ]; then
  fail "closed mid-call: the window was never closed"
else
  took=$((ended - closing))
  detached=$(sed -n 's/^detached \([0-9]*\)$/\1/p' "$work/log.txt")
  echo "closed mid-call: the program was ending $((${detached:-0} - closing)) ms and wine's process gone ${took} ms after the close"
  [ "$took" -lt 5000 ] || fail "closed mid-call: the process ended ${took} ms after the close"
fi
grep -qxF "controller closed" "$work/log.txt" || fail "closed mid-call: the controller was not closed"
! grep -q '^answer ' "$work/log.txt" || fail "closed mid-call: an answer was posted after the close"
# No stand-in ping may outlive the program.
# A process running it has the prefix's stand-in mapped.
if grep -qsF "$standin_ping" /proc/[0-9]*/maps; then fail "closed mid-call: the stand-in ping is still running"; fi

play browser-failed
[ "$status" -eq 101 ] || fail "browser failed: exit status $status, not 101"
[ "$(tail -n1 "$work/err.txt")" = "error while running the korrin application: the WebView2 browser process exited" ] ||
  fail "browser failed: the last stderr line is not the reason"

play renderer-failed
[ "$status" -eq 0 ] || fail "renderer failed: exit status $status, not 0"
[ "$(grep -c '^reload$' "$work/log.txt")" -eq 1 ] || fail "renderer failed: not reloaded exactly once"
closing=$(sed -n 's/^closing \([0-9]*\)$/\1/p' "$work/log.txt")
# For comparison: the same close with no command running.
detached=$(sed -n 's/^detached \([0-9]*\)$/\1/p' "$work/log.txt")
[ -z "$closing" ] ||
  echo "renderer failed: the program was ending $((${detached:-0} - closing)) ms and wine's process gone $((ended - closing)) ms after the close"
grep -qxF "the page's WebView2 renderer exited; the page is reloaded" "$work/err.txt" ||
  fail "renderer failed: stderr does not say the page was reloaded"

# The environment starts logged with their Unix time in ms: two, a pause apart.
two_starts() {  # play name
  starts=$(sed -n 's/^environment-start \([0-9]*\) .*/\1/p' "$work/log.txt" | tr '\n' ' ')
  set -- "$1" $starts
  if [ $# -ne 3 ]; then
    fail "$1: the environment was asked $(($# - 1)) times, not twice"
  elif [ $(($3 - $2)) -lt 900 ]; then
    fail "$1: asked again after $(($3 - $2)) ms, not after the pause"
  fi
}

play runtime-flaky
[ "$status" -eq 0 ] || fail "flaky runtime: exit status $status, not 0"
two_starts "flaky runtime"
grep -Eq '^answer \{"document":"doc-1","id":1,"ok":true,"value":\{"status":"ok"' "$work/log.txt" ||
  fail "flaky runtime: health_check was not answered"
[ "$(cat "$work/err.txt")" = "korrin 0.1.0: WebView2 Runtime 0.0.0.0 through WebView2Loader.dll beside korrin.exe" ] ||
  fail "flaky runtime: stderr is not the start line"

play runtime-broken
[ "$status" -eq 101 ] || fail "broken runtime: exit status $status, not 101"
two_starts "broken runtime"
[ "$(cat "$work/err.txt")" = "error while running the korrin application: the WebView2 environment could not be created: File not found. (HRESULT 0x80070002) (route: WebView2Loader.dll beside korrin.exe)" ] ||
  fail "broken runtime: stderr is not the one line naming the route"

[ "$failures" -eq 0 ]
