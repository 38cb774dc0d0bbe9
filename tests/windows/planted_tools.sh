#!/bin/sh
# Files planted where a user can write are never run as korrin's tools: a
# netsh.bat and a ping.exe (each leaves a mark beside itself and answers with
# a planted network / a planted reply) lie beside korrin-cli.exe, in a folder
# first on PATH and in the current folder. The survey (its cmd /C "netsh ..."
# route on wine's own cmd, which searches its current folder first) and a ping
# answer from the system folder's stand-ins, and no mark appears. First, as a
# control, cmd itself from those folders runs the planted files.
# Inside a network namespace with only loopback, with a wineserver of its own.
#   planted_tools.sh WINE PREFIX KORRIN_CLI PLANTED_PING OFFICE_SITE
# The prefix holds the stand-ins in system32 (system_standins.sh).
# Exit 77 (skipped) when not root or when namespaces are not available.
set -eu
wine=$1 prefix=$2 cli=$3 planted_ping=$4 office=$5
wineserver=$(dirname "$wine")/wineserver

if [ "$(id -u)" -ne 0 ]; then echo "SKIP: needs root for unshare -n"; exit 77; fi
if ! unshare -n true 2>/dev/null; then echo "SKIP: unshare -n is not available"; exit 77; fi

work=$(mktemp -d)
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }
export WINEPREFIX="$prefix" WINEDEBUG=-all
# Wine's own cmd, not the stand-in the prefix holds: the route under test is
# how the real one searches.
export WINEDLLOVERRIDES=cmd.exe=b
export KORRIN_STANDIN_SITE="$(windows_path "$office")" KORRIN_STANDIN_LOG="$(windows_path "$work/calls")"
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w 2>/dev/null || true
trap '"$wineserver" -k 2>/dev/null || true; rm -rf "$work"' EXIT

mkdir "$work/stick" "$work/on-path" "$work/current" "$work/elsewhere"
cp "$cli" "$work/stick/korrin-cli.exe"
for folder in stick on-path current; do
  cp "$planted_ping" "$work/$folder/ping.exe"
  printf '%s\r\n' '@echo off' 'echo ran> "%~dp0netsh.bat.ran"' 'echo Interface name : Wi-Fi' \
    'echo SSID 1 : PLANTED-NET' 'echo     Network type            : Infrastructure' \
    'echo     Authentication          : Open' 'echo     Encryption              : None' \
    'echo     BSSID 1                 : 02:00:00:00:66:66' 'echo          Signal             : 99%%' \
    'echo          Radio type         : 802.11n' 'echo          Channel            : 11' > "$work/$folder/netsh.bat"
done
# Wine puts its own folders first on PATH: a batch file of the test puts the
# planted one before them, then runs the command.
first_on_path() {  # NAME COMMAND-LINE: $work/NAME.bat
  printf '@echo off\r\nset "PATH=%s;%%PATH%%"\r\n%s\r\n' "$(windows_path "$work/on-path")" "$2" > "$work/$1.bat"
}

# in_namespace FOLDER OUT COMMAND...: COMMAND under wine with FOLDER current.
in_namespace() {
  folder=$1 out=$2
  shift 2
  (cd "$folder" && unshare -n sh -c 'ip link set lo up && exec "$@"' sh "$wine" "$@" > "$out" 2> "$out.err") || true
}
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
marks() { (cd "$work" && find . -name '*.ran' | sort | tr '\n' ' '); }

cli=$(windows_path "$work/stick/korrin-cli.exe")
first_on_path control-netsh 'netsh wlan show networks mode=bssid'
first_on_path control-ping 'ping -n 1 192.168.10.1'
first_on_path survey "\"$cli\" scan_nearby_wifi"
first_on_path ping "\"$cli\" ping_once \"{\\\"target\\\":\\\"192.168.10.1\\\",\\\"sequence\\\":1}\""

# The control: what a search from those folders finds is the planted file.
in_namespace "$work/current" "$work/control-netsh" cmd /C "$(windows_path "$work/control-netsh.bat")"
in_namespace "$work/elsewhere" "$work/control-ping" cmd /C "$(windows_path "$work/control-ping.bat")"
[ "$(marks)" = "./current/netsh.bat.ran ./on-path/ping.exe.ran " ] || fail "control: the planted files left the marks '$(marks)'"
grep -q PLANTED-NET "$work/control-netsh" || fail "control: cmd in the planted folder did not list the planted network"
grep -q '198.51.100.66: Destination host unreachable' "$work/control-ping" || fail "control: cmd did not take the ping first on PATH"
find "$work" -name '*.ran' -exec rm {} +
rm -f "$work/calls"

in_namespace "$work/current" "$work/survey" cmd /C "$(windows_path "$work/survey.bat")"
in_namespace "$work/current" "$work/ping" cmd /C "$(windows_path "$work/ping.bat")"
[ -z "$(marks)" ] || fail "korrin-cli ran planted files: $(marks)"

/usr/bin/python3 - "$work" <<'PY' || failures=$((failures + 1))
import json, sys
work = sys.argv[1]
def answer(name):
    raw = open(f"{work}/{name}", encoding="utf-8").read()
    try:
        return json.loads(raw)
    except ValueError:
        sys.exit(f"FAIL: {name} is no answer: {raw!r} {open(f'{work}/{name}.err').read()!r}")
problems = []
survey = answer("survey")
ssids = {n["ssid"] for n in survey["networks"]}
if "PLANTED-NET" in ssids: problems.append(f"the survey lists the planted network: {sorted(ssids)}")
if survey["message"] != "周辺 Wi-Fi 情報を読み取りました (3 通りの方法で確認)" or survey["count"] != 9 or "SITE-OFFICE" not in ssids:
    problems.append(f"the survey is not the system stand-ins' answer: {survey['message']} {survey['count']}")
ping = answer("ping")["sample"]
if ping.get("success") is not True or ping.get("replyMs") not in (None, 2):
    problems.append(f"the ping is not the system stand-in's reply: {ping}")
calls = sorted(l.split("\x1f")[0] for l in open(f"{work}/calls", encoding="utf-8").read().splitlines())
# netsh three times: the link, the listing itself and the listing through wine's cmd.
if calls != ["netsh", "netsh", "netsh", "ping", "powershell"]:
    problems.append(f"the system stand-ins were asked {calls}")
for p in problems: print("FAIL:", p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
[ "$failures" -eq 0 ]
