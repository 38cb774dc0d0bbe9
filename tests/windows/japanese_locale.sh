#!/bin/sh
# Runs a test program under wine as on a Japanese PC: the Japanese locale
# makes the OEM code page 932, and KORRIN_REQUIRE_OEM_CODE_PAGE turns a wrong
# locale into a failure instead of skipped tests. Inside a network namespace
# with only loopback, because the diagnosis connects out; wine opens sockets
# in its wineserver, so a wineserver of this prefix left running outside is
# stopped first and the run starts its own inside.
#   japanese_locale.sh WINE PROGRAM.exe [ARGS...]
# Exit 77 (skipped) when not root or when namespaces are not available.
set -eu
wine=$1
shift
wineserver=$(dirname "$wine")/wineserver

if [ "$(id -u)" -ne 0 ]; then echo "SKIP: needs root for unshare -n"; exit 77; fi
if ! unshare -n true 2>/dev/null; then echo "SKIP: unshare -n is not available"; exit 77; fi

# Wine reads LANG only where the glibc locale is generated; LC_ALL it takes either way.
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 WINEDEBUG=-all KORRIN_REQUIRE_OEM_CODE_PAGE=932
# The Japanese outputs are the stand-in tools': the tool readers read them.
export KORRIN_READERS=tools
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w 2>/dev/null || true
status=0
unshare -n sh -c 'ip link set lo up && exec "$@"' sh "$wine" "$@" || status=$?
# Leave no server inside the namespace for later runs.
"$wineserver" -k 2>/dev/null || true
exit "$status"
