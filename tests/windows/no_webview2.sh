#!/bin/sh
# korrin.exe from the release zip under wine, which has no WebView2: with no
# loader and no registered runtime, with a loader only on the Windows PATH
# (not a route: never loaded), and with a stand-in loader beside the exe that
# finds no runtime, the program exits 101 before any window exists (there is
# no display here to make one), names the routes it tried and prints its one
# English line on stderr (a GUI program's stderr still reaches a redirected
# pipe).
# usage: no_webview2.sh RELEASE.zip FAKE_WebView2Loader.dll WINE PREFIX
set -eu
zip=$1
fake_loader=$2
wine=$3
WINEPREFIX=$4
. "$(dirname "$0")/wine_session.sh"
unset DISPLAY

python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extract("korrin.exe", sys.argv[2])' "$zip" "$work/stick"

run_case() {  # name, expected stderr line
  status=0
  (cd "$work" && "$wine" "$work/stick/korrin.exe" > "$work/out" 2> "$work/err") || status=$?
  tr -d '\r' < "$work/err" > "$work/err.txt"
  if [ "$status" -ne 101 ]; then
    echo "FAIL ($1): exit status $status, not 101" >&2
    failures=$((failures + 1))
  fi
  if [ "$(wc -l < "$work/err.txt")" -ne 1 ] || ! grep -qF -- "$2" "$work/err.txt"; then
    echo "FAIL ($1): stderr is not the one line starting \"$2\":" >&2
    cat "$work/err.txt" >&2
    failures=$((failures + 1))
  fi
  [ ! -s "$work/out" ] || { echo "FAIL ($1): stdout is not empty" >&2; failures=$((failures + 1)); }
  echo "$1: status $status: $(cat "$work/err.txt")"
}

prefix="error while running the korrin application: "
run_case "no loader, no runtime registered" \
  "${prefix}the WebView2 Runtime is not installed (no WebView2Loader.dll beside korrin.exe; built-in discovery: no runtime is registered for this machine or this user)"

# A loader along PATH could be anyone's: it is not taken, even one that
# would start.
mkdir "$work/on-path"
cp "$fake_loader" "$work/on-path/WebView2Loader.dll"
(
  export WINEPATH="Z:$(echo "$work/on-path" | tr / '\\')" KORRIN_FAKE_WEBVIEW2=scripted KORRIN_FAKE_WEBVIEW2_LOG=$work/path-calls
  run_case "loader on PATH only" \
    "${prefix}the WebView2 Runtime is not installed (no WebView2Loader.dll beside korrin.exe; built-in discovery: no runtime is registered for this machine or this user)"
  if [ -e "$work/path-calls" ]; then
    echo "FAIL: the WebView2Loader.dll on PATH was used" >&2
    exit 1
  fi
  exit "$failures"
) || failures=$((failures + 1))

cp "$fake_loader" "$work/stick/WebView2Loader.dll"
run_case "no runtime" "${prefix}the WebView2 Runtime is not installed: "
# The stand-in logs its calls: the environment must not have been asked for.
KORRIN_FAKE_WEBVIEW2_LOG=$work/calls
export KORRIN_FAKE_WEBVIEW2_LOG
run_case "no runtime, logged" "${prefix}the WebView2 Runtime is not installed: "
if grep -q CreateCoreWebView2EnvironmentWithOptions "$work/calls" 2>/dev/null; then
  echo "FAIL: the environment was created although no runtime was found" >&2
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ]
