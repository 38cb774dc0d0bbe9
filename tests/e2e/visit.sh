#!/bin/sh
# The diagnosis view at the window's size and the visit across a reload, with
# scripted answers; its pictures from korrin-cli with the stand-in tools of the
# office and the location-off site. Run alone, visit.test.mjs refreshes the
# pictures in docs/screenshots.
# usage: visit.sh BUILD_DIR
set -eu
BUILD=$(cd "$1" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
export KORRIN_UI_DIST="$BUILD/ui-dist"
export PATH="$BUILD/bin/standins:$PATH"
KORRIN_VISIT_SHOTS="$BUILD/screenshots/visit" KORRIN_CLI="$BUILD/bin/korrin-cli" node "$HERE/visit.test.mjs"
