#!/bin/sh
# korrin.exe from the release zip under wine with a stand-in WebView2 that
# plays a page: the window is "korrin" with an 800x600 client area (96 DPI),
# assets come from the embedded table with the Content-Security-Policy,
# navigations off the app are refused, only the app's own page reaches the
# command queue and its answers come back as web messages; closing the
# window ends the program with status 0, and stderr holds only the start
# line naming the route and the runtime's version. The window is shown,
# in the page's background colour with the starting text drawn, before the
# environment is handed over; a DLL named by the program's stand-in beside
# the exe and in the working folder is not found (the DLL search is System32
# only).
#
# It runs in a wine prefix of its own: a wine session started earlier without
# a display (the other tests) cannot make windows, and this one's display
# dies with it. Web links are not tried here: wine would open a browser.
# usage: scripted_webview2.sh RELEASE.zip FAKE_WebView2Loader.dll WINE PREFIX
set -eu
zip=$1
fake_loader=$2
wine=$3
WINEPREFIX=$4
. "$(dirname "$0")/wine_session.sh"
export KORRIN_FAKE_WEBVIEW2=scripted KORRIN_FAKE_WEBVIEW2_LOG="$work/log"

python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extract("korrin.exe", sys.argv[2])' "$zip" "$work/stick"
cp "$fake_loader" "$work/stick/WebView2Loader.dll"
cp "$fake_loader" "$work/stick/korrin-probe.dll"
cp "$fake_loader" "$work/korrin-probe.dll"

# Wine needs a display for windows.
run="$wine"
[ -n "${DISPLAY:-}" ] || run="xvfb-run -a $wine"
status=0
(cd "$work" && timeout 120 $run "$work/stick/korrin.exe" > "$work/out" 2> "$work/err") || status=$?
tr -d '\r' < "$work/log" > "$work/log.txt"
cat "$work/log.txt"

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
has() { grep -qxF -- "$1" "$work/log.txt" || fail "log lacks: $1"; }
has_match() { grep -Eq -- "$1" "$work/log.txt" || fail "log has no line matching: $1"; }
lacks_match() { ! grep -Eq -- "$1" "$work/log.txt" || fail "log has a line matching: $1"; }

[ "$status" -eq 0 ] || fail "exit status $status, not 0"
# Wine's own desktop process reports the display going away at the end.
tr -d '\r' < "$work/err" | grep -v '^X connection to .* broken' > "$work/err.korrin" || true
[ "$(cat "$work/err.korrin")" = "korrin 0.1.0: WebView2 Runtime 0.0.0.0 through WebView2Loader.dll beside korrin.exe" ] ||
  { fail "stderr is not the start line:"; cat "$work/err.korrin" >&2; }

has_match '^CreateCoreWebView2EnvironmentWithOptions user-data=.*AppData.*\\korrin\\WebView2$'
has "window class=korrin title=korrin client=800x600 visible=1"
has "environment-completing window=korrin visible=1 background=202328 painted=1"
has_match '^environment-start [0-9]+ probe-loaded=0$'
has "bounds 800x600"
has "visible=1"
has "setting IsScriptEnabled=1"
has "setting IsWebMessageEnabled=1"
# The worker's zoom (Ctrl + wheel by the runtime, Ctrl + +/-/0 by the shell).
has "setting IsZoomControlEnabled=1"
has "setting AreDevToolsEnabled=0"
# Nothing of the runtime reloads the page or steps its history.
has "setting AreDefaultContextMenusEnabled=0"
has "setting AreBrowserAcceleratorKeysEnabled=0"
has "add AcceleratorKeyPressed"
has "key 187 ctrl=1 handled=1 zoom=1.10"
has "key 107 ctrl=1 handled=1 zoom=1.25"
has "key 189 ctrl=1 handled=1 zoom=1.10"
has "key 48 ctrl=1 handled=1 zoom=1.00"
# Other keys stay with the runtime, whose browser keys (reload among them) are off.
has "key 187 ctrl=0 handled=0 zoom=1.00"
has "key 82 ctrl=1 handled=0 zoom=1.00"
has "key 116 ctrl=0 handled=0 zoom=1.00"
has "filter https://korrin.invalid/* context=0"
has "script installs __korrin_invoke=1 origin=1"
has "navigate https://korrin.invalid/index.html"

csp="Content-Security-Policy: default-src 'self'; script-src 'self';"
for uri in https://korrin.invalid/index.html 'https://korrin.invalid/assets/missing.js?v=1' https://korrin.invalid/; do
  line=$(grep -F "resource $uri " "$work/log.txt" || true)
  case "$line" in
    *" status=200 document=1 "*"Content-Type: text/html; charset=utf-8"*"$csp"*) ;;
    *) fail "resource $uri was not served the page document with its headers: $line" ;;
  esac
done

has "navigation https://korrin.invalid/index.html cancel=0"
has "navigation file:///C:/Windows/win.ini cancel=1"
has "navigation javascript:alert(1) cancel=1"
has "frame-navigation https://korrin.invalid/index.html cancel=0"
has "frame-navigation about:blank cancel=1"
has "frame-navigation https://korrin.invalid.example/ cancel=1"
has "new-window https://korrin.invalid/index.html handled=1"

has_match '^answer \{"document":"doc-1","id":1,"ok":true,"value":\{"status":"ok","app":"Korrin","platform":"windows",'
has 'answer {"document":"doc-1","id":2,"ok":false,"error":"Command Health_Check not found"}'
has 'answer {"document":"doc-1","id":3,"ok":false,"error":"a page call needs a command name"}'
lacks_match '^answer .*"id":4,'
lacks_match '^answer .*"id":5,'
[ "$(grep -c '^answer ' "$work/log.txt")" -eq 3 ] || fail "not exactly three answers"
has "controller closed"

[ "$failures" -eq 0 ]
