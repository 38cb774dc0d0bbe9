#!/bin/sh
# korrin-cli run_basic_diagnosis with the stand-in tools on PATH, inside a
# network namespace with only loopback up, so the internet check fails at once
# instead of leaving the machine.
#   e2e_diagnosis.sh KORRIN_CLI STANDINS_DIR OFFICE_SITE
# Exit 77 (skipped) when not root or when namespaces are not available.
set -eu
cli=$1 standins=$2 office=$3

if [ "$(id -u)" -ne 0 ]; then echo "SKIP: needs root for unshare -n"; exit 77; fi
if ! unshare -n true 2>/dev/null; then echo "SKIP: unshare -n is not available"; exit 77; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# diagnose SITE NAME: the answer in $work/NAME.json, the stand-ins' calls in $work/NAME.log
diagnose() {
  unshare -n sh -c 'ip link set lo up
    PATH="$0:$PATH" KORRIN_STANDIN_SITE="$1" KORRIN_STANDIN_LOG="$2" exec "$3" run_basic_diagnosis' \
    "$standins" "$1" "$work/$2.log" "$cli" >"$work/$2.json"
}

# check NAME PYTHON: runs the checks on the answer `items` and the call log `calls`
check() {
  /usr/bin/python3 - "$work/$1.json" "$work/$1.log" "$2" <<'PY'
import json, re, sys
items = json.load(open(sys.argv[1], encoding="utf-8"))
# One call a line, but scripts hold line feeds: a call starts at a tool name.
log = open(sys.argv[2], encoding="utf-8", newline="").read().rstrip("\n")
calls = [c.split("\x1f") for c in re.split("\n(?=(?:powershell|netsh|ping|arp|cmd)\x1f)", log)] if log else []
ids = ["adapter", "ip-config", "gateway", "dns", "wifi", "gateway-ping", "dns-resolve", "internet-reachability"]
assert [i["id"] for i in items] == ids, [i["id"] for i in items]
assert len({i["ranAt"] for i in items}) == 1 and items[0]["ranAt"].isdigit(), [i["ranAt"] for i in items]
by = {i["id"]: i for i in items}
def ev(id):
    return {e["label"]: e["value"] for e in by[id]["evidence"]}
net = by["internet-reachability"]
assert net["status"] == "error" and ev("internet-reachability")["結果"] == "Network is unreachable (os error 101)", net
assert net["evidence"][3:] == [{"label": "追加確認", "value": "1.1.1.1:443: Network is unreachable (os error 101)"}], net
exec(sys.argv[3])
PY
}

diagnose "$office" office
check office '
assert [i["status"] for i in items] == ["ok"] * 7 + ["error"], [i["status"] for i in items]
assert by["adapter"]["summary"] == "Wi-Fi が利用可能です。"
assert ev("dns")["DNS"] == "192.168.10.1, 2001:db8:10::1"
assert ev("wifi")["信号"] == "85%" and ev("wifi")["SSID"] == "SITE-OFFICE"
assert by["gateway-ping"]["summary"] == "ルーターから応答がありました。"
assert ev("dns-resolve")["取得 IP"] == "93.184.215.14"
# The tools run at once (the ping after the configuration), so in any order.
assert sorted(c[0] for c in calls) == ["netsh", "ping", "powershell", "powershell"], calls
config = [c for c in calls if c[0] == "powershell" and "Get-NetIPConfiguration" in c[6]]
lookup = [c for c in calls if c[0] == "powershell" and "Resolve-DnsName example.com" in c[6]]
assert len(config) == 1 and len(lookup) == 1, calls
assert config[0][1:6] == ["-NoProfile", "-NonInteractive", "-ExecutionPolicy", "Bypass", "-Command"] and len(config[0]) == 7
assert len(config[0][6].encode()) == 615
assert [c for c in calls if c[0] == "ping"] == [["ping", "-n", "1", "-w", "2000", "192.168.10.1"]], calls
'

# The router is down but the local stack answers for it: ping exits 0 with
# "Destination host unreachable" and no echo reply.
down="$work/router-down"
mkdir "$down"
cp "$office"/* "$down"/
printf '\r\nPinging {target} with 32 bytes of data:\r\nReply from 192.168.10.24: Destination host unreachable.\r\n\r\nPing statistics for {target}:\r\n    Packets: Sent = 1, Received = 1, Lost = 0 (0%% loss),\r\n' >"$down/ping-unreachable.txt"
{ echo "ping | * | 0 | ping-unreachable.txt | -"; cat "$office/rules"; } >"$down/rules"
diagnose "$down" down
check down '
gp = by["gateway-ping"]
assert gp["status"] == "error" and gp["summary"] == "ルーターから応答がありません。", gp
assert ev("gateway-ping") == {"送信先": "192.168.10.1", "確認方法": "ping 1 回", "結果": "到達不能"}, gp
'

# --progress: each item on stderr as one JSON line as its check finishes, the
# same answer on stdout. With a name lookup that takes 10 s, the configuration
# items (together, in their order) and the router ping are out long before it.
slow="$work/slow-lookup"
mkdir "$slow"
cp "$office"/* "$slow"/
{ echo "powershell | Resolve-DnsName | 0 | dns-resolve.txt | - | 10000"; cat "$office/rules"; } >"$slow/rules"
unshare -n sh -c 'ip link set lo up
  PATH="$0:$PATH" KORRIN_STANDIN_SITE="$1" exec /usr/bin/python3 - "$2" "$3" "$4" <<'"'"'PY'"'"'
import json, subprocess, sys, time
cli, out, timed = sys.argv[1], sys.argv[2], sys.argv[3]
start = time.monotonic()
p = subprocess.Popen([cli, "--progress", "run_basic_diagnosis"], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
lines = [(round(time.monotonic() - start, 3), line.decode("utf-8")) for line in p.stderr]
answer = p.stdout.read()
assert p.wait() == 0
open(out, "wb").write(answer)
json.dump(lines, open(timed, "w"))
PY' "$standins" "$slow" "$cli" "$work/slow.json" "$work/slow-progress.json"
diagnose "$slow" plain
: >"$work/slow.log"
check slow '
plain = json.load(open(sys.argv[1].replace("slow.json", "plain.json"), encoding="utf-8"))
def untimed(i):
    return {**i, "ranAt": "-", "evidence": [e if e["label"] != "所要時間" else {**e, "value": "-"} for e in i["evidence"]]}
assert [untimed(i) for i in items] == [untimed(i) for i in plain], "stdout differs with --progress"
timed = json.load(open(sys.argv[1].replace("slow.json", "slow-progress.json"), encoding="utf-8"))
assert all(line.endswith("\n") and "\n" not in line[:-1] for _, line in timed), timed
told = [(at, json.loads(line)) for at, line in timed]
# Every item once, each the answer'"'"'s own.
assert sorted(i["id"] for _, i in told) == sorted(ids), [i["id"] for _, i in told]
assert all(i == by[i["id"]] for _, i in told), "a told item differs from the answer"
at = {i["id"]: t for t, i in told}
order = [i["id"] for _, i in told]
first = order.index("adapter")
assert order[first:first + 4] == ["adapter", "ip-config", "gateway", "dns"], order
assert order.index("gateway-ping") < order.index("dns-resolve"), order
assert at["dns-resolve"] >= 9.5, at
for early in ["adapter", "ip-config", "gateway", "dns", "gateway-ping", "wifi"]:
    assert at[early] < 5, (early, at)
print("slow lookup: router %.2f s, address %.2f s, lookup %.2f s" % (at["gateway"], at["ip-config"], at["dns-resolve"]))
'

# No tools at all: every start fails, eight items all the same.
mkdir "$work/empty"
unshare -n sh -c 'ip link set lo up; PATH="$0" exec "$1" run_basic_diagnosis' "$work/empty" "$cli" >"$work/none.json"
: >"$work/none.log"
check none '
assert [i["status"] for i in items] == ["unknown", "error", "warning", "warning", "unknown", "unknown", "unknown", "error"], [i["status"] for i in items]
assert "(os error 2)" in by["adapter"]["details"], by["adapter"]["details"]
'
echo "e2e diagnosis: ok"
