#!/bin/sh
# DLLs planted beside korrin-cli.exe and in the current folder under the
# names of the system DLLs it calls that are not among Windows' KnownDLLs
# (iphlpapi, dnsapi, winhttp) are never loaded: a diagnosis, which calls
# into all three, answers and leaves no mark. Wine prefers its builtin
# copies of these; WINEDLLOVERRIDES asks for Windows' own order, a DLL in the
# program's folder before the system's. First, as a control, a program that
# imports the three the usual way loads the planted copies beside it.
# Inside a network namespace with only loopback, with a wineserver of its own.
#   planted_dlls.sh WINE PREFIX KORRIN_CLI PLANTED_DLL USUAL_IMPORTS_EXE
# Exit 77 (skipped) when not root or when namespaces are not available.
set -eu
wine=$1 prefix=$2 cli=$3 planted=$4 usual=$5
wineserver=$(dirname "$wine")/wineserver

if [ "$(id -u)" -ne 0 ]; then echo "SKIP: needs root for unshare -n"; exit 77; fi
if ! unshare -n true 2>/dev/null; then echo "SKIP: unshare -n is not available"; exit 77; fi

work=$(mktemp -d)
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="iphlpapi,dnsapi,winhttp=n,b"
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w 2>/dev/null || true
trap '"$wineserver" -k 2>/dev/null || true; rm -rf "$work"' EXIT

mkdir "$work/stick" "$work/control" "$work/current"
cp "$cli" "$work/stick/korrin-cli.exe"
cp "$usual" "$work/control/usual-imports.exe"
for folder in stick control current; do
  for dll in iphlpapi dnsapi winhttp; do cp "$planted" "$work/$folder/$dll.dll"; done
done

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
marks() { (cd "$work/$1" && find . -iname '*.ran' | tr 'A-Z' 'a-z' | sort | tr '\n' ' '); }
# in_namespace OUT PROGRAM [ARGS...]: PROGRAM under wine in the current folder; sets status.
in_namespace() {
  out=$1
  shift
  status=0
  (cd "$work/current" && unshare -n sh -c 'ip link set lo up && exec "$@"' sh "$wine" "$@" > "$out" 2> "$out.err") ||
    status=$?
}

in_namespace "$work/control.out" "$work/control/usual-imports.exe"
[ "$(marks control)" = "./dnsapi.dll.ran ./iphlpapi.dll.ran ./winhttp.dll.ran " ] ||
  fail "control: the usual imports left the marks '$(marks control)', not the three planted DLLs'"
find "$work" -iname '*.ran' -exec rm {} +

in_namespace "$work/diagnosis" "$work/stick/korrin-cli.exe" run_basic_diagnosis
echo "diagnosis: status $status"
[ "$status" -eq 0 ] || { fail "the diagnosis ended with status $status"; cat "$work/diagnosis.err" >&2; }
/usr/bin/python3 - "$work/diagnosis" <<'PY' || fail "the diagnosis did not answer its items"
import json, sys
items = [item['id'] for item in json.load(open(sys.argv[1], encoding='utf-8'))]
print('items:', ' '.join(items))
sys.exit(0 if {'adapter', 'ip-config', 'dns-resolve', 'internet-reachability'} <= set(items) else 1)
PY
[ -z "$(marks stick)$(marks current)" ] || fail "korrin-cli loaded planted DLLs: $(marks stick)$(marks current)"

[ "$failures" -eq 0 ]
