#!/bin/sh
# The ping commands through korrin-cli with the stand-in tools on PATH, inside
# a network namespace with only loopback up, so no ping can leave the machine.
#   e2e_ping.sh KORRIN_CLI STANDINS_DIR OFFICE_SITE PING_FIXTURES
# Exit 77 (skipped) when not root or when namespaces are not available.
set -eu
cli=$1 standins=$2 office=$3 fixtures=$4

if [ "$(id -u)" -ne 0 ]; then echo "SKIP: needs root for unshare -n"; exit 77; fi
if ! unshare -n true 2>/dev/null; then echo "SKIP: unshare -n is not available"; exit 77; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# call NAME SITE COMMAND [ARGS]: stdout, stderr, exit status and the stand-ins'
# calls in $work/NAME.{out,err,rc,log}
call() {
  name=$1 site=$2
  shift 2
  : >"$work/$name.log"
  set +e
  unshare -n sh -c 'ip link set lo up
    export PATH="$1:$PATH" KORRIN_STANDIN_SITE="$2" KORRIN_STANDIN_LOG="$3"
    shift 3
    exec "$@"' sh "$standins" "$site" "$work/$name.log" "$cli" "$@" >"$work/$name.out" 2>"$work/$name.err"
  echo $? >"$work/$name.rc"
  set -e
}

# check NAME PYTHON: runs the checks with `rc`, `out` (parsed when the call
# succeeded), `err` and the call log `calls`
check() {
  /usr/bin/python3 - "$work/$1" "$2" <<'PY'
import json, re, sys
base = sys.argv[1]
rc = int(open(base + ".rc").read())
raw = open(base + ".out", encoding="utf-8").read()
err = open(base + ".err", encoding="utf-8").read()
out = json.loads(raw) if rc == 0 else None
log = open(base + ".log", encoding="utf-8", newline="").read().rstrip("\n")
calls = [c.split("\x1f") for c in re.split("\n(?=(?:powershell|netsh|ping|arp|cmd)\x1f)", log)] if log else []
pings = [c for c in calls if c[0] == "ping"]
def keys(o):
    return list(o.keys())
def messages(o):
    return [s["message"] for s in o["samples"]]
try:
    exec(sys.argv[2])
except AssertionError:
    print("check", base, "failed; rc", rc, "out", raw, "err", err, "calls", calls, file=sys.stderr)
    raise
PY
}

# site NAME RULE...: a temporary site with the office's files, the ping
# recordings and these rules ahead of the office's own
site() {
  dir="$work/site-$1"
  shift
  mkdir "$dir"
  cp "$office"/* "$fixtures"/* "$dir"/
  { for rule in "$@"; do echo "$rule"; done; cat "$office/rules"; } >"$dir/rules"
  echo "$dir"
}

call stability "$office" run_gateway_stability_check
check stability '
assert rc == 0
assert keys(out) == ["target", "sent", "received", "lossPercent", "averageMs", "samples"], keys(out)
assert (out["target"], out["sent"], out["received"], out["lossPercent"]) == ("192.168.10.1", 5, 5, 0), out
assert [s["sequence"] for s in out["samples"]] == [1, 2, 3, 4, 5]
assert messages(out) == ["応答あり"] * 5 and all(s["success"] for s in out["samples"])
# The figures are the replies' own time=2ms, not the runs' wall time.
assert [s["replyMs"] for s in out["samples"]] == [2] * 5 and out["averageMs"] == 2, out
assert [c[0] for c in calls] == ["powershell"] + ["ping"] * 5, calls
assert pings == [["ping", "-n", "1", "-w", "2000", "192.168.10.1"]] * 5, pings
'

call limited "$office" run_limited_ping_check
check limited '
assert rc == 0
assert keys(out) == ["target", "sent", "received", "lossPercent", "averageMs", "maxMs", "samples"], keys(out)
assert (out["sent"], out["received"], out["lossPercent"]) == (10, 10, 0)
assert out["maxMs"] == 2 and out["averageMs"] == 2, out
assert pings == [["ping", "-n", "1", "-w", "1000", "192.168.10.1"]] * 10, pings
'

call once "$office" ping_once '{"target":"127.0.0.1","sequence":7}'
check once '
assert rc == 0 and keys(out) == ["target", "sample"], out
assert out["target"] == "127.0.0.1"
s = out["sample"]
assert keys(s) == ["sequence", "success", "elapsedMs", "message", "replyMs"] and (s["sequence"], s["success"], s["message"], s["replyMs"]) == (7, True, "応答あり", 2), s
assert calls == [["ping", "-n", "1", "-w", "1000", "127.0.0.1"]], calls
'

# Any typed target reaches only the stand-in: the namespace has no route.
anyhost=$(site anyhost "ping | * | 0 | ping-reply.txt | -")
call trimmed "$anyhost" ping_once '{"target":"\u3000192.168.1.1 ","sequence":42}'
check trimmed '
assert rc == 0 and out["target"] == "192.168.1.1" and out["sample"]["sequence"] == 42, out
assert out["sample"]["success"] and out["sample"]["message"] == "応答あり", out
assert calls == [["ping", "-n", "1", "-w", "1000", "192.168.1.1"]], calls
'

# Texts ping would read as options are refused before any process starts.
for option in '-t' '/?' ' -n 100 192.168.1.1'; do
  call option "$anyhost" ping_once "{\"target\":\"$option\",\"sequence\":1}"
  check option '
assert rc == 1 and raw == "" and err == "対象は IPv4 アドレスまたはホスト名で入力してください。\n", err
assert calls == [], calls
'
done

# A script per attempt: ping answers or times out in turn, taking 60 ms a run.
script=$(site script "ping | * | 0,0,1,0,0,0,1,0,0,1 | ping-reply.txt,ping-reply.txt,timeout-en.txt,ping-reply.txt,ping-reply.txt,ping-reply.txt,timeout-en.txt,ping-reply.txt,ping-reply.txt,timeout-en.txt | - | 60")
call scripted5 "$script" run_gateway_stability_check
check scripted5 '
assert rc == 0 and (out["sent"], out["received"], out["lossPercent"]) == (5, 4, 20), out
assert [s["sequence"] for s in out["samples"]] == [1, 2, 3, 4, 5]
assert [s["success"] for s in out["samples"]] == [True, True, False, True, True], out
assert messages(out)[2] == "応答なし (終了コード 1)"
assert all(s["elapsedMs"] >= 60 for s in out["samples"]), out
assert [s["replyMs"] for s in out["samples"]] == [2, 2, None, 2, 2], out
assert out["averageMs"] == 2, out
'
call scripted10 "$script" run_limited_ping_check
check scripted10 '
assert rc == 0 and (out["sent"], out["received"], out["lossPercent"]) == (10, 7, 30), out
assert [s["sequence"] for s in out["samples"]] == list(range(1, 11))
assert all(s["elapsedMs"] >= 60 for s in out["samples"]), out
assert out["maxMs"] == 2 and out["averageMs"] == 2, out
assert len(pings) == 10
'

call gateway "$office" ping_once '{"target":null,"sequence":3}'
check gateway '
assert rc == 0 and out["target"] == "192.168.10.1" and out["sample"]["success"], out
assert [c[0] for c in calls] == ["powershell", "ping"] and calls[1][-1] == "192.168.10.1", calls
'

call negative "$office" ping_once '{"sequence":-1}'
check negative '
assert rc == 1 and raw == ""
assert err == "invalid args `sequence` for command `ping_once`: invalid value: integer `-1`, expected u64\n", err
assert calls == [], calls
'

call unknown "$office" ping_once '{"target":"nosuch.invalid","sequence":1}'
check unknown '
assert rc == 0 and out["sample"]["success"] is False and out["sample"]["message"] == "応答なし (終了コード 1)", out
'

# A dead host on the local subnet: the local stack answers, ping exits 0.
dead=$(site dead "ping | * | 0 | unreachable-en.txt | -")
call dead "$dead" run_gateway_stability_check
check dead '
assert rc == 0 and (out["sent"], out["received"], out["lossPercent"], out["averageMs"]) == (5, 0, 100, None), out
assert messages(out) == ["応答なし (到達不能)"] * 5
'
deadja=$(site deadja "ping | * | 0 | unreachable-ja-cp932.txt | -")
call deadja "$deadja" ping_once '{"sequence":9}'
check deadja '
assert rc == 0 and out["sample"] == {"sequence": 9, "success": False, "elapsedMs": out["sample"]["elapsedMs"], "message": "応答なし (到達不能)", "replyMs": None}, out
'

# Timeouts: ping exits 1; every attempt still made.
down=$(site down "ping | * | 1 | timeout-en.txt | -")
call down "$down" run_limited_ping_check
check down '
assert rc == 0 and (out["sent"], out["received"], out["lossPercent"], out["averageMs"], out["maxMs"]) == (10, 0, 100, None, None), out
assert messages(out) == ["応答なし (終了コード 1)"] * 10 and len(pings) == 10
'

# IPv6 replies carry no TTL: the exit status decides.
six=$(site six "ping | ::1 | 0 | reply-ipv6-loopback-en.txt | -" "ping | 2001:db8::1 | 0 | reply-ipv6-ja-cp932.txt | -")
call six "$six" ping_once '{"target":"::1","sequence":1}'
check six 'assert rc == 0 and out["sample"]["success"] and out["sample"]["message"] == "応答あり" and out["sample"]["replyMs"] == 0, out'
call sixja "$six" ping_once '{"target":"2001:db8::1","sequence":1}'
check sixja 'assert rc == 0 and out["sample"]["success"], out'

# The elapsed time is the whole run of the tool; the reply time is what ping prints.
slow=$(site slow "ping | * | 0 | reply-en.txt | - | 120")
call slow "$slow" ping_once '{"target":"192.168.10.1","sequence":1}'
check slow 'assert rc == 0 and out["sample"]["success"] and out["sample"]["elapsedMs"] >= 120 and out["sample"]["replyMs"] == 2, out'

# No default gateway.
nogw=$(site nogw "powershell | Get-NetIPConfiguration | 0 | ipconfig-null-gateway.json | -")
cp "$(dirname "$fixtures")/ipconfig-json/null-gateway.json" "$nogw/ipconfig-null-gateway.json"
call nogw "$nogw" run_gateway_stability_check
check nogw '
assert rc == 0 and out == {"target": "未取得", "sent": 0, "received": 0, "lossPercent": 100, "averageMs": None,
    "samples": [{"sequence": 0, "success": False, "elapsedMs": 0, "message": "ルーターのアドレスが取得できないため実行できません。", "replyMs": None}]}, out
assert pings == [], calls
'
call nogwlimited "$nogw" run_limited_ping_check
check nogwlimited '
assert rc == 0 and (out["target"], out["sent"], out["lossPercent"], out["averageMs"], out["maxMs"]) == ("未取得", 0, 100, None, None), out
assert [(s["sequence"], s["message"]) for s in out["samples"]] == [(0, "ルーターのアドレスが取得できないため実行できません。")]
assert pings == [], calls
'
for blank in 'null' '"  "'; do
  call nogwonce "$nogw" ping_once "{\"target\":$blank,\"sequence\":1}"
  check nogwonce '
assert rc == 1 and raw == "" and err == "ルーターのアドレスが取得できません。\n", err
assert [c[0] for c in calls] == ["powershell"], calls
'
done

# No tools at all: ping cannot start.
mkdir "$work/empty"
unshare -n sh -c 'ip link set lo up; PATH="$0" exec "$1" ping_once "{\"target\":\"127.0.0.1\",\"sequence\":5}"' \
  "$work/empty" "$cli" >"$work/none.out" 2>"$work/none.err" && echo 0 >"$work/none.rc" || echo $? >"$work/none.rc"
: >"$work/none.log"
check none '
assert rc == 0 and out["sample"]["sequence"] == 5 and not out["sample"]["success"], out
assert out["sample"]["message"].startswith("実行エラー: ") and out["sample"]["message"].endswith("(os error 2)"), out
'
echo "e2e ping: ok"
