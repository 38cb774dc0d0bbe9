# Sourced by the window scripts once $wine and $WINEPREFIX are set: a prefix
# of their own made ready, a scratch folder $work removed at exit with the
# wine session, and the failure count $failures.
wineserver=$(dirname "$wine")/wineserver
work=$(mktemp -d)
failures=0
# winebrowser off: nothing here may start a browser.
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES=winebrowser.exe=d
stop_wine() { "$wineserver" -k 2>/dev/null || true; }
trap 'stop_wine; rm -rf "$work"' EXIT
stop_wine
mkdir -p "$WINEPREFIX"
"$wine" wineboot.exe -i > /dev/null 2>&1 || true
stop_wine  # its session has no display either
