#!/bin/sh
# The CSV files of the tool views through korrin-cli from the answers of the
# office stand-in site, in a network namespace with only loopback up (port
# listeners on 127.0.0.1 started by this script inside it). Each file is read
# back with Python's csv module and compared, row by row, with the rows the
# answers make.
#   e2e_csv.sh KORRIN_CLI STANDINS_DIR OFFICE_SITE
# Exit 77 (skipped) when not root or when namespaces are not available.
set -eu
cli=$1 standins=$2 office=$3

. "$(dirname "$0")/loopback_site.sh"
# Listeners on two of the six ports.
listen_on 22 80

/usr/bin/python3 - "$work" "$cli" <<'PY'
import csv, io, json, os, re, subprocess, sys, time
work, cli = sys.argv[1], sys.argv[2]

def call(command, args=None):
    argv = [cli, command] + ([] if args is None else [json.dumps(args, ensure_ascii=False)])
    return subprocess.run(argv, capture_output=True, text=True)

def answer(command, args=None):
    out = call(command, args)
    assert out.returncode == 0, (command, out)
    return json.loads(out.stdout)

# The page's records: the continuous ping's samples stamped on arrival.
pings = []
for n in range(1, 6):
    got = answer("ping_once", {"sequence": n})
    pings.append((got, int(time.time() * 1000)))
records = {
    "ping": {"target": pings[0][0]["target"], "samples": [dict(p["sample"], takenAt=at) for p, at in pings]},
    "stability": answer("run_gateway_stability_check"),
    "wifi": answer("scan_nearby_wifi"),
    "lan": answer("read_lan_neighbors"),
    "ports": answer("check_common_ports", {"target": "127.0.0.1", "confirmed": True}),
}
assert records["wifi"]["count"] > 0 and records["lan"]["count"] > 0, records
assert [p["open"] for p in records["ports"]["ports"]] == [True, False, True, False, False, False], records["ports"]
# Whoever runs an access point names it.
HOSTILE = '=HYPERLINK("http://x","y")'
records["wifi"]["networks"].append(dict(records["wifi"]["networks"][0], ssid=HOSTILE, bssid="02:00:00:00:00:01"))
records["wifi"]["count"] += 1
records["wifi"]["totalSeen"] += 1
# The office's replies carry their times and its PC is on one of the access points.
assert all(p["sample"]["replyMs"] is not None for p, _ in pings), pings
assert records["wifi"]["connectedBssid"] in [n["bssid"] for n in records["wifi"]["networks"]], records["wifi"]

folder = os.path.join(work, "home", "Documents", "korrin-reports")
def saved():
    return sorted(os.listdir(folder)) if os.path.isdir(folder) else []

# Bad arguments: the bridge's texts, nothing written.
bad = [
    ({"masked": True, "data": records["ping"]}, "command save_csv missing required key kind"),
    ({"kind": "x", "masked": True, "data": records["ping"]},
     "invalid args `kind` for command `save_csv`: unknown variant `x`, expected one of `ping`, `stability`, `wifi`, `lan`, `ports`"),
    ({"kind": "ping", "data": records["ping"]}, "command save_csv missing required key masked"),
    ({"kind": "ping", "masked": 1, "data": records["ping"]},
     "invalid args `masked` for command `save_csv`: invalid type: integer `1`, expected a boolean"),
    ({"kind": "lan", "masked": False}, "command save_csv missing required key data"),
    ({"kind": "wifi", "masked": False, "data": records["lan"]}, "invalid args `data` for command `save_csv`: missing field `networks`"),
    ({"kind": "ping", "masked": False, "data": {**records["ping"], "samples": [{**records["ping"]["samples"][0], "takenAt": "now"}]}},
     'invalid args `data` for command `save_csv`: invalid type: string "now", expected u64'),
]
for args, text in bad:
    out = call("save_csv", args)
    assert (out.returncode, out.stdout, out.stderr) == (1, "", text + "\n"), (args, out)
assert saved() == [], saved()

# A temporary file of a save killed two hours ago goes with the next save.
os.makedirs(folder)
stale = os.path.join(folder, "korrin-lan-20261217-120000.csv.tmp-4242-0")
open(stale, "w").write("partial")
os.utime(stale, (time.time() - 7200, time.time() - 7200))

vendor_list = answer("lookup_vendors", {"addresses": [n["bssid"] for n in records["wifi"]["networks"]] +
                                                     [d["macAddress"] for d in records["lan"]["devices"]]})["vendors"]
addresses = [n["bssid"] for n in records["wifi"]["networks"]] + [d["macAddress"] for d in records["lan"]["devices"]]
vendors = dict(zip(addresses, vendor_list))
assert any(vendors.values()), vendors

MASK = "[マスク済み]"
NUMBER = re.compile(r"-?\d+(\.\d+)?$")
def guard(text):
    return "'" + text if text[:1] in ("=", "+", "-", "@", "\t", "\r") and text != "" else text
def holds_address(text):
    quad = any(all(p.isdigit() and int(p) <= 255 for p in m.split(".")) and m.count(".") == 3
               for m in re.findall(r"[\d.]+", text))
    mac = any(re.fullmatch(r"([0-9A-Fa-f]{2}[:-]){5}[0-9A-Fa-f]{2}", w) for w in text.split())
    return quad or mac
def ident(value, masked):
    return MASK if masked and value != "" and value != "未取得" else value
def free(value, masked):
    return ident(value, masked and holds_address(value))
def signal(text):
    digits = text[:-1] if text.endswith("%") else text
    return digits if NUMBER.match(digits) else guard(text)
def local(ms):
    return time.strftime("%Y-%m-%d %H:%M:%S", time.localtime(ms / 1000)) if ms is not None else ""

def sample_rows(samples, masked):
    return [["回", "時刻", "結果", "応答時間(ms)", "メッセージ"]] + [
        [str(s["sequence"]) if s["sequence"] else "", local(s.get("takenAt")), "応答あり" if s["success"] else "応答なし",
         str(s["replyMs"]) if s["success"] and s["replyMs"] is not None else "", guard(free(s["message"], masked))]
        for s in samples]

def expected(kind, masked):
    r = records[kind]
    if kind in ("ping", "stability"):
        return "継続 ping" if kind == "ping" else "ルーター安定性", r["target"], sample_rows(r["samples"], masked)
    if kind == "wifi":
        connected = (r["connectedBssid"] or "").lower()
        return "周辺 Wi-Fi", "", [["SSID", "BSSID", "ベンダー", "信号(%)", "チャンネル", "帯域", "規格", "認証", "接続", "確認(秒前)"]] + [
            [guard(ident(n["ssid"], masked)), guard(ident(n["bssid"], masked)), guard(vendors[n["bssid"]] or ""),
             signal(n["signal"]), n["channel"] if NUMBER.match(n["channel"]) else guard(n["channel"]),
             guard(n["band"]), guard(n["radioType"]), guard(n["authentication"]),
             "接続中" if connected and n["bssid"].lower() == connected else "",
             "" if n["ageSeconds"] is None else str(n["ageSeconds"])] for n in r["networks"]]
    if kind == "lan":
        return "LAN 端末", "", [["IP アドレス", "MAC アドレス", "ベンダー", "種類", "インターフェイス"]] + [
            [ident(d["ipAddress"], masked), ident(d["macAddress"], masked), guard(vendors[d["macAddress"]] or ""),
             guard(d["entryType"]), ident(d["interface"], masked)] for d in r["devices"]]
    return "ポート確認", r["target"], [["ポート", "サービス", "結果", "所要時間(ms)"]] + [
        [str(p["port"]), guard(p["label"]), guard(p["status"]), str(p["elapsedMs"])] for p in r["ports"]]

name = re.compile(r"korrin-(ping|stability|wifi|lan|ports)-(\d{8})-(\d{6})(-masked)?\.csv$")
pc = os.uname().nodename
files = {}
for kind in records:
    for masked in (False, True):
        out = call("save_csv", {"kind": kind, "masked": masked, "data": records[kind]})
        assert out.returncode == 0, (kind, masked, out)
        answer_json = json.loads(out.stdout)
        assert list(answer_json) == ["path"], answer_json
        path = answer_json["path"]
        m = name.search(os.path.basename(path))
        assert m and m.group(1) == kind and bool(m.group(4)) == masked and os.path.dirname(path) == folder, path
        files[kind, masked] = path

        data = open(path, "rb").read()
        assert data.startswith(b"\xef\xbb\xbf"), data[:10]
        text = data[3:].decode("utf-8")
        assert text.endswith("\r\n") and "\n" not in text.replace("\r\n", ""), "bare line feed"
        rows = list(csv.reader(io.StringIO(data.decode("utf-8-sig"), newline="")))
        title, target, table = expected(kind, masked)
        assert rows[0] == ["種類", title], rows[:4]
        assert rows[1] == ["対象", ident(target, masked)], rows[:4]
        assert rows[2] == ["PC 名", MASK if masked else pc], rows[:4]
        assert rows[3][0] == "作成日時" and re.fullmatch(r"\d{4}-\d\d-\d\d \d\d:\d\d:\d\d", rows[3][1]), rows[:4]
        # The file is named by the local time of writing: the header's second or the next.
        stamp = time.mktime(time.strptime(m.group(2) + m.group(3), "%Y%m%d%H%M%S"))
        assert 0 <= stamp - time.mktime(time.strptime(rows[3][1], "%Y-%m-%d %H:%M:%S")) <= 1, (path, rows[3])
        # The survey says how many it saw: the list holds the strongest up to its cap.
        listed, seen = len(records["wifi"]["networks"]), records["wifi"]["totalSeen"]
        own = [["確認した件数", str(max(seen, listed))] + ([f"信号の強い {listed} 件を記載"] if seen > listed else [])
               ] if kind == "wifi" else []
        assert rows[4:4 + len(own)] == own, rows[4]
        rows = rows[:4] + rows[4 + len(own):]
        assert rows[4] == [], rows[4]
        assert rows[5:] == table, (kind, masked, rows[5:], table)
        if kind == "wifi" and not masked:
            assert [r[0] for r in rows if r[:1] and HOSTILE in r[0]] == ["'" + HOSTILE], rows
        if kind == "wifi":
            assert [r[8] for r in rows[6:]].count("接続中") == 1, rows
        if masked:
            for value in [records[kind].get("target", ""), pc] + [
                    v for n in records[kind].get("networks", []) for v in (n["ssid"], n["bssid"])] + [
                    v for d in records[kind].get("devices", []) for v in (d["ipAddress"], d["macAddress"], d["interface"])]:
                assert value == "" or value not in text, (kind, value)

assert not os.path.exists(stale), saved()
assert len(saved()) == 10, saved()
print("e2e csv: ok,", len(files), "files")
PY
