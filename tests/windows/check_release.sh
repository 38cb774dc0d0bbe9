#!/bin/sh
# Checks what ships, from the release zip: it holds korrin.exe and
# README-ja.txt; the exe is an x86-64 GUI-subsystem program that imports
# only system DLLs (no MinGW runtime, no zlib1.dll, no WebView2 DLL: those
# are found at run time) and carries the version
# block, an icon group of 16, 32, 128 and 256 px 32-bit images and the
# manifest (common controls 6, per-monitor DPI awareness). Neither it nor
# korrin-cli.exe imports a function Windows 10 1507 lacks that would stop
# the start with the system's own dialog (the DPI functions are looked up at
# run time), both import SetDefaultDllDirectories, which main calls first,
# and neither imports the IP helper, DNS or WinHTTP DLLs before main.
# usage: check_release.sh RELEASE.zip OBJDUMP KORRIN-CLI.EXE
set -eu
zip=$1
objdump=$2
cli=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
expect_line() {  # file, exact line
  grep -qxF -- "$2" "$1" || fail "$(basename "$1") lacks: $2"
}

python3 - "$zip" "$work" <<'PY'
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
names = sorted(z.namelist())
print('\n'.join(names))
if names != ['README-ja.txt', 'korrin.exe']:
    sys.exit('the zip must hold exactly korrin.exe and README-ja.txt, not %r' % names)
z.extractall(sys.argv[2])
PY
exe=$work/korrin.exe

# The PE header.
"$objdump" -p "$exe" > "$work/headers"
"$objdump" -f "$exe" > "$work/file"
grep -Eq '^Subsystem[[:space:]]+00000002[[:space:]]+\(Windows GUI\)' "$work/headers" || fail "subsystem is not Windows GUI"
grep -Eq '^Magic[[:space:]]+020b[[:space:]]+\(PE32\+\)' "$work/headers" || fail "not PE32+"
grep -q 'architecture: i386:x86-64' "$work/file" || fail "machine is not x86-64"

# Imports: system DLLs only, so the exe runs alone on a PC with the WebView2
# Runtime.
sed -n 's/^[[:space:]]*DLL Name: //p' "$work/headers" | tr 'A-Z' 'a-z' > "$work/imports"
echo "imports: $(tr '\n' ' ' < "$work/imports")"
[ -s "$work/imports" ] || fail "no imports found"
while read -r dll; do
  case "$dll" in
    *webview*) fail "imports a WebView2 DLL statically: $dll" ;;
    kernel32.dll | user32.dll | gdi32.dll | ole32.dll | oleaut32.dll | shell32.dll | shlwapi.dll | \
      advapi32.dll | msvcrt.dll | ws2_32.dll | comctl32.dll | winhttp.dll | iphlpapi.dll | dnsapi.dll | \
      api-ms-win-*) ;;
    *) fail "imports a DLL that does not come with Windows: $dll" ;;
  esac
done < "$work/imports"

# Functions by name, as the import tables list them.
for dpi in GetDpiForWindow AdjustWindowRectExForDpi; do
  ! grep -qw "$dpi" "$work/headers" || fail "korrin.exe imports $dpi statically"
done
grep -qw SetDefaultDllDirectories "$work/headers" || fail "korrin.exe does not import SetDefaultDllDirectories"
"$objdump" -p "$cli" > "$work/cli-headers"
grep -qw SetDefaultDllDirectories "$work/cli-headers" || fail "korrin-cli.exe does not import SetDefaultDllDirectories"
# The system DLLs outside the KnownDLLs are bound at their first call, after
# main has narrowed the search: imported the usual way, a copy beside the exe
# would be loaded before main.
for program in korrin:headers korrin-cli:cli-headers; do
  for dll in iphlpapi.dll dnsapi.dll winhttp.dll; do
    ! sed -n 's/^[[:space:]]*DLL Name: //p' "$work/${program#*:}" | grep -qixF "$dll" ||
      fail "${program%%:*}.exe imports $dll before main"
  done
done

# Resources.
wrestool -l "$exe" > "$work/resources"
cat "$work/resources"
grep -q 'type=version' "$work/resources" || fail "no version block"
grep -q 'type=group_icon' "$work/resources" || fail "no icon group"
grep -q -- '--type=24 ' "$work/resources" || fail "no manifest"

wrestool -x --raw -t16 "$exe" > "$work/version.bin"
python3 "$here/version_info.py" "$work/version.bin" > "$work/version"
cat "$work/version"
for line in fixed.FileVersion=0.1.0.0 fixed.ProductVersion=0.1.0.0 \
  040904B0.CompanyName=valdor 040904B0.FileDescription=korrin 040904B0.ProductName=korrin \
  040904B0.FileVersion=0.1.0 040904B0.ProductVersion=0.1.0; do
  expect_line "$work/version" "$line"
done

wrestool -x -t14 "$exe" > "$work/icon.ico"
icotool -l "$work/icon.ico" > "$work/icons"
cat "$work/icons"
sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\) --bit-depth=\([0-9]*\).*/\1x\2x\3/p' "$work/icons" | sort -n > "$work/sizes"
[ "$(tr '\n' ' ' < "$work/sizes")" = "16x16x32 32x32x32 128x128x32 256x256x32 " ] ||
  fail "icon images are $(tr '\n' ' ' < "$work/sizes"), not 16, 32, 128 and 256 px at 32 bits"

wrestool -x --raw -t24 "$exe" > "$work/manifest.xml"
grep -q 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' "$work/manifest.xml" ||
  fail "manifest lacks the common controls 6.0.0.0 dependency"
grep -q '<dpiAwareness[^>]*>PerMonitorV2' "$work/manifest.xml" || fail "manifest lacks per-monitor-v2 DPI awareness"

# The worker's README: UTF-8 with a byte-order mark, CRLF, and it says that
# the exe alone runs where the runtime is installed.
readme=$work/README-ja.txt
[ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" = "efbbbf" ] || fail "README-ja.txt has no UTF-8 byte-order mark"
grep -q "$(printf '\r')\$" "$readme" || fail "README-ja.txt lines do not end in CRLF"
grep -q 'korrin.exe だけで動きます' "$readme" || fail "README-ja.txt does not say that korrin.exe runs alone"
grep -q 'WebView2 ランタイム' "$readme" || fail "README-ja.txt does not name the WebView2 runtime"
grep -q 'Windows 10 バージョン 1607 以降' "$readme" || fail "README-ja.txt does not name the supported Windows versions"
grep -q '「詳細情報」→「実行」' "$readme" || fail "README-ja.txt does not say how to pass SmartScreen"

[ "$failures" -eq 0 ] || exit 1
echo "release checks passed: $(wc -c < "$exe") bytes korrin.exe"
