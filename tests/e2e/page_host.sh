#!/bin/sh
# The test host's invoke (progress, answers, failures) in headless chromium,
# its calls answered by korrin-cli with the stand-in tools of the office site.
# usage: page_host.sh BUILD_DIR
set -eu
BUILD=$(cd "$1" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
export KORRIN_UI_DIST="$BUILD/ui-dist"
export PATH="$BUILD/bin/standins:$PATH"
export KORRIN_STANDIN_SITE="$HERE/../standins/sites/office"
KORRIN_CLI="$BUILD/bin/korrin-cli" node "$HERE/page-host.test.mjs"
