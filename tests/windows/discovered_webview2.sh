#!/bin/sh
# korrin.exe from the release zip under wine with stand-in runtimes
# registered in the prefix the way the runtime's updater registers them
# (EdgeUpdate ClientState entries naming a version folder) and a stand-in
# client DLL in each complete folder:
#   - no WebView2Loader.dll anywhere: the newest complete version is found
#     and the stand-in page makes its round trip through it;
#   - a WebView2Loader.dll beside korrin.exe: it is used first;
#   - only a registered version whose folder is missing: exit 101 naming
#     that folder and the routes tried (also when the WebView2Loader.dll
#     beside the exe cannot be loaded).
# The start line on stderr names the route and the runtime version.
# usage: discovered_webview2.sh RELEASE.zip FAKE_WebView2Loader.dll FAKE_EmbeddedBrowserWebView.dll WINE PREFIX
set -eu
zip=$1
fake_loader=$2
fake_client=$3
wine=$4
WINEPREFIX=$5
. "$(dirname "$0")/wine_session.sh"
export KORRIN_FAKE_WEBVIEW2=scripted KORRIN_FAKE_WEBVIEW2_LOG="$work/log"

fail() {
  echo "FAIL ($case): $*" >&2
  failures=$((failures + 1))
}
# Unix path -> the wine path through drive Z:.
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }

key='Software\Microsoft\EdgeUpdate\ClientState\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}'
register() {  # hive (HKLM/HKCU), view (32/64), version folder (unix path)
  "$wine" reg add "$1\\$key" /v EBWebView /t REG_SZ /d "$(winpath "$3")" /f "/reg:$2" > /dev/null 2>&1 ||
    fail "could not write $1 ($2-bit view)"
}
unregister_all() {
  for hive in HKLM HKCU; do
    for view in 32 64; do "$wine" reg delete "$hive\\$key" /f "/reg:$view" > /dev/null 2>&1 || true; done
  done
}
install() {  # version folder: a complete runtime of that version
  mkdir -p "$1/EBWebView/x64"
  cp "$fake_client" "$1/EBWebView/x64/EmbeddedBrowserWebView.dll"
}

python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extract("korrin.exe", sys.argv[2])' "$zip" "$work/stick"

run="$wine"
[ -n "${DISPLAY:-}" ] || run="xvfb-run -a $wine"
start() {  # runs korrin.exe in a wine session of its own, with a display
  stop_wine  # the registry is written out; a session without display cannot make windows
  rm -f "$work/log" "$work/log.txt"
  status=0
  (cd "$work" && timeout 120 $run "$work/stick/korrin.exe" > "$work/out" 2> "$work/err.raw") || status=$?
  stop_wine
  tr -d '\r' < "$work/err.raw" | grep -v '^X connection to .* broken' > "$work/err" || true
  [ ! -f "$work/log" ] || tr -d '\r' < "$work/log" > "$work/log.txt"
  touch "$work/log.txt"
  echo "$case: status $status"
  cat "$work/err"
}
has() { grep -qxF -- "$1" "$work/log.txt" || fail "log lacks: $1"; }
lacks_match() { ! grep -Eq -- "$1" "$work/log.txt" || fail "log has a line matching: $1"; }
stderr_is() {
  [ "$(wc -l < "$work/err")" -eq 1 ] && grep -qxF -- "$1" "$work/err" || fail "stderr is not the one line: $1"
}
round_trip() {
  [ "$status" -eq 0 ] || fail "exit status $status, not 0"
  has "navigate https://korrin.invalid/index.html"
  grep -Eq '^answer \{"document":"doc-1","id":1,"ok":true,"value":\{"status":"ok","app":"Korrin"' "$work/log.txt" ||
    fail "health_check was not answered"
  has "controller closed"
}

rt=$work/runtimes
machine=$rt/machine/120.0.2210.91
user=$rt/user/121.0.2277.83
newest_missing=$rt/machine64/122.0.1.1
install "$machine"
install "$user"
unregister_all
register HKLM 32 "$machine"
register HKCU 64 "$user"
register HKLM 64 "$newest_missing"

case="discovered"
start
round_trip
dll="$(winpath "$user")\\EBWebView\\x64\\EmbeddedBrowserWebView.dll"
grep -qE '^CreateWebViewEnvironmentWithOptionsInternal dll=.* check=1 type=0 options=null user-data=.*AppData.*\\korrin\\WebView2$' \
  "$work/log.txt" || fail "the client DLL's entry was not called as the loader calls it"
grep -qF "CreateWebViewEnvironmentWithOptionsInternal dll=$dll " "$work/log.txt" ||
  fail "not the client DLL of 121.0.2277.83: $(grep Internal "$work/log.txt" || true)"
lacks_match '^(GetAvailableCoreWebView2BrowserVersionString|CreateCoreWebView2EnvironmentWithOptions )'
stderr_is "korrin 0.1.0: WebView2 Runtime 121.0.2277.83 through the installed runtime ($dll)"

case="loader beside the exe"
cp "$fake_loader" "$work/stick/WebView2Loader.dll"
start
round_trip
has_loader=$(grep -c '^CreateCoreWebView2EnvironmentWithOptions user-data=' "$work/log.txt" || true)
[ "$has_loader" -eq 1 ] || fail "the loader's environment entry was not called once"
lacks_match '^CreateWebViewEnvironmentWithOptionsInternal'
stderr_is "korrin 0.1.0: WebView2 Runtime 0.0.0.0 through WebView2Loader.dll beside korrin.exe"
rm "$work/stick/WebView2Loader.dll"

case="registered, folder missing"
missing=$rt/user/123.0.0.0
stop_wine
unregister_all
register HKCU 64 "$missing"
start
[ "$status" -eq 101 ] || fail "exit status $status, not 101"
lacks_match 'EnvironmentWithOptions'
[ ! -s "$work/out" ] || fail "stdout is not empty"
stderr_is "error while running the korrin application: the WebView2 Runtime is not installed (no WebView2Loader.dll beside korrin.exe; built-in discovery: the runtime 123.0.0.0 registered in HKCU lacks its files ($(winpath "$missing")\\EBWebView\\x64\\EmbeddedBrowserWebView.dll is missing))"

case="unloadable loader beside the exe"
echo "not a DLL" > "$work/stick/WebView2Loader.dll"
start
[ "$status" -eq 101 ] || fail "exit status $status, not 101"
[ "$(wc -l < "$work/err")" -eq 1 ] &&
  grep -qF "the WebView2 Runtime is not installed (WebView2Loader.dll beside korrin.exe could not be loaded: " "$work/err" &&
  grep -qF "; built-in discovery: the runtime 123.0.0.0 registered in HKCU lacks its files (" "$work/err" ||
  fail "stderr does not name both routes tried"
rm "$work/stick/WebView2Loader.dll"

stop_wine
unregister_all
[ "$failures" -eq 0 ]
