# Sourced by the window scripts once $wine and $WINEPREFIX are set: a prefix
# of their own made ready, a scratch folder $work removed at exit with the
# wine session, the failure count $failures, and own_display.
wineserver=$(dirname "$wine")/wineserver
work=$(mktemp -d)
failures=0
# winebrowser off: nothing here may start a browser.
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES=winebrowser.exe=d
# The windows' diagnoses read the stand-in tools, through the tool readers.
export KORRIN_READERS=tools
stop_wine() { "$wineserver" -k 2>/dev/null || true; }
trap 'stop_wine; rm -rf "$work"' EXIT
stop_wine
mkdir -p "$WINEPREFIX"
"$wine" wineboot.exe -i > /dev/null 2>&1 || true
stop_wine  # its session has no display either
# Wine needs a display for windows: an X server of this script's own for
# all its runs, unless one is given.
own_display() {
  [ -z "${DISPLAY:-}" ] || return 0
  exec 3>"$work/displayfd"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
  xvfb=$!
  trap 'stop_wine; kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
  for _ in $(seq 100); do [ -s "$work/displayfd" ] && break; sleep 0.05; done
  export DISPLAY=":$(head -n1 "$work/displayfd")"
}
