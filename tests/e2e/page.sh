#!/bin/sh
# The built page in headless chromium, its calls answered by korrin-cli with
# the stand-in tools of the office site; then once more with sample answers
# for every command, so every view is drawn with data; then with a site where
# Windows refuses Wi-Fi reads while location access is off.
# usage: page.sh BUILD_DIR
set -eu
BUILD=$(cd "$1" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
export KORRIN_UI_DIST="$BUILD/ui-dist"
export KORRIN_SHOTS="$BUILD/screenshots/page"
export PATH="$BUILD/bin/standins:$PATH"
export KORRIN_STANDIN_SITE="$HERE/../standins/sites/office"
KORRIN_CLI="$BUILD/bin/korrin-cli" node "$HERE/page.test.mjs"
KORRIN_FAKE=sample KORRIN_SHOTS="$KORRIN_SHOTS/sample" node "$HERE/page.test.mjs"
# The charts, with scripted answers and the page's clock stepped by the test;
# run alone it refreshes the pictures in docs/screenshots.
KORRIN_CHART_SHOTS="$KORRIN_SHOTS/charts" node "$HERE/charts.test.mjs"
# The continuous ping, the router check and the LAN view, scripted the same
# way; run alone it refreshes their pictures in docs/screenshots.
KORRIN_LIVE_SHOTS="$KORRIN_SHOTS/live" node "$HERE/live-views.test.mjs"
# The Wi-Fi view with 40 access points, reordering polls and 200 % zoom; run
# alone it refreshes its pictures in docs/screenshots.
KORRIN_WIFI_SHOTS="$KORRIN_SHOTS/wifi" node "$HERE/wifi.test.mjs"
# Location access off (Windows 11 24H2): the cause and the settings button.
KORRIN_STANDIN_SITE="$HERE/../standins/sites/location-off" KORRIN_CLI="$BUILD/bin/korrin-cli" \
  node "$HERE/location-settings.test.mjs"
# The CSV buttons of the tool panels, the files written by korrin-cli.
KORRIN_CSV_SHOTS="$KORRIN_SHOTS/csv" KORRIN_CLI="$BUILD/bin/korrin-cli" node "$HERE/csv.test.mjs"
# A screen reader, the keyboard, high contrast and a zoomed window.
node "$HERE/a11y.test.mjs"
