#!/bin/sh
# One korrin window per user session, under wine with the stand-in WebView2:
# a first korrin.exe opens its page and minimises its window; a second start
# ends with status 0 without reaching for the runtime, and the first window
# is restored and in front again (the first then closes with status 0).
# usage: one_window.sh RELEASE.zip FAKE_WebView2Loader.dll WINE PREFIX
set -eu
zip=$1
fake_loader=$2
wine=$3
WINEPREFIX=$4
. "$(dirname "$0")/wine_session.sh"

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extract("korrin.exe", sys.argv[2])' "$zip" "$work/stick"
cp "$fake_loader" "$work/stick/WebView2Loader.dll"

own_display

(cd "$work" && KORRIN_FAKE_WEBVIEW2=wait-forward KORRIN_FAKE_WEBVIEW2_LOG="$work/first.log" timeout 120 "$wine" \
  "$work/stick/korrin.exe" > "$work/first.out" 2> "$work/first.err") &
first=$!
for _ in $(seq 600); do
  grep -q '^minimised' "$work/first.log" 2>/dev/null && break
  kill -0 "$first" 2>/dev/null || break
  sleep 0.1
done
grep -qxF 'minimised iconic=1' "$work/first.log" 2>/dev/null || fail "the first window was not minimised"

status=0
(cd "$work" && KORRIN_FAKE_WEBVIEW2=scripted KORRIN_FAKE_WEBVIEW2_LOG="$work/second.log" timeout 60 "$wine" \
  "$work/stick/korrin.exe" > "$work/second.out" 2> "$work/second.err") || status=$?
echo "second start: status $status"
[ "$status" -eq 0 ] || fail "the second start ended with status $status, not 0"
[ ! -e "$work/second.log" ] || fail "the second start reached for the runtime: $(cat "$work/second.log")"

first_status=0
wait "$first" || first_status=$?
tr -d '\r' < "$work/first.log" > "$work/first.txt"
tr -d '\r' < "$work/first.err" | grep -v '^X connection to .* broken' > "$work/first.err.txt" || true
cat "$work/first.txt" "$work/first.err.txt"
grep -qxF 'brought forward' "$work/first.txt" || fail "the first window was not brought forward"
[ "$first_status" -eq 0 ] || fail "the first start ended with status $first_status, not 0"
[ "$(cat "$work/first.err.txt")" = "korrin 0.1.0: WebView2 Runtime 0.0.0.0 through WebView2Loader.dll beside korrin.exe" ] ||
  fail "the first start's stderr is not the start line"

[ "$failures" -eq 0 ]
