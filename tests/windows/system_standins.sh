#!/bin/sh
# Makes stand-in tools the system's own in a wine prefix of the tests: korrin
# takes its tools from the system folder, so each named stand-in is copied
# over wine's builtin of that name in system32 (PowerShell into
# WindowsPowerShell\v1.0) and set to load as the native program; without that
# override wine would run its builtin whatever the file holds. The prefix is
# made first when it does not exist yet.
#   system_standins.sh WINE PREFIX STANDINS_DIR TOOL...
set -eu
wine=$1 prefix=$2 standins=$3
shift 3
wineserver=$(dirname "$wine")/wineserver
export WINEPREFIX="$prefix" WINEDEBUG=-all
mkdir -p "$prefix"
if [ ! -f "$prefix/system.reg" ]; then
  "$wine" wineboot.exe -i > /dev/null 2>&1 || true
fi
system32=$prefix/drive_c/windows/system32
for tool in "$@"; do
  case $tool in
    powershell) folder=$system32/WindowsPowerShell/v1.0 ;;
    *) folder=$system32 ;;
  esac
  mkdir -p "$folder"
  cp "$standins/$tool.exe" "$folder/$tool.exe"
  "$wine" reg add 'HKCU\Software\Wine\DllOverrides' /v "$tool.exe" /d native /f > /dev/null
done
# The registry is written out when the server ends.
"$wineserver" -w
