#!/bin/sh
# The work report through korrin-cli from the answers of the office stand-in
# site, in a network namespace with only loopback up (port listeners on
# 127.0.0.1 started by this script inside it).
#   e2e_work_report.sh KORRIN_CLI STANDINS_DIR OFFICE_SITE
# Exit 77 (skipped) when not root or when namespaces are not available.
set -eu
cli=$1 standins=$2 office=$3

. "$(dirname "$0")/loopback_site.sh"
# Listeners on two of the six ports.
listen_on 22 80

"$cli" run_basic_diagnosis >"$work/diagnosis.json"
"$cli" run_gateway_stability_check >"$work/stability.json"
for n in 1 2 3 4 5; do "$cli" ping_once "{\"sequence\":$n}"; done >"$work/pings.json"
"$cli" scan_nearby_wifi >"$work/wifi.json"
"$cli" read_lan_neighbors >"$work/lan.json"
"$cli" check_common_ports '{"target":"127.0.0.1","confirmed":true}' >"$work/ports.json"

/usr/bin/python3 - "$work" "$cli" <<'PY'
import glob, json, os, re, subprocess, sys
work, cli = sys.argv[1], sys.argv[2]
load = lambda name: json.load(open(os.path.join(work, name), encoding="utf-8"))
pings = [json.loads(line) for line in open(os.path.join(work, "pings.json"), encoding="utf-8")]
answers = {
    "diagnosis": load("diagnosis.json"),
    "stability": load("stability.json"),
    "ping": {"target": pings[0]["target"], "samples": [p["sample"] for p in pings]},
    "wifi": load("wifi.json"),
    "lan": load("lan.json"),
    "ports": load("ports.json"),
}
assert answers["wifi"]["count"] > 0 and answers["lan"]["count"] > 0, answers
assert [p["open"] for p in answers["ports"]["ports"]] == [True, False, True, False, False, False], answers["ports"]

def call(command, args):
    return subprocess.run([cli, command, json.dumps(args, ensure_ascii=False)], capture_output=True, text=True)

folder = os.path.join(work, "home", "Documents", "korrin-reports")
def saved():
    return sorted(os.listdir(folder)) if os.path.isdir(folder) else []

# Bad arguments: the bridge's texts, nothing written.
bad = [
    ({"diagnosis": None}, "command save_work_report missing required key masked"),
    ({"masked": "true"}, 'invalid args `masked` for command `save_work_report`: invalid type: string "true", expected a boolean'),
    ({"masked": True, "stability": {**answers["stability"], "sent": "5"}},
     'invalid args `stability` for command `save_work_report`: invalid type: string "5", expected u64'),
    ({"masked": True, "ping": {"samples": []}}, "invalid args `ping` for command `save_work_report`: missing field `target`"),
    ({"masked": True, "wifi": [], "lan": 1}, "invalid args `wifi` for command `save_work_report`: invalid type: sequence, expected struct WifiScanResult"),
    ({"masked": True, "diagnosis": [{"id": "x"}]}, "invalid args `diagnosis` for command `save_work_report`: missing field `title`"),
]
for args, text in bad:
    out = call("save_work_report", args)
    assert (out.returncode, out.stdout, out.stderr) == (1, "", text + "\n"), (args, out)
assert saved() == [], saved()

# Masked and unmasked saved within one second: two files.
paths = {}
for masked in (True, False):
    out = call("save_work_report", {"masked": masked, **answers})
    assert out.returncode == 0, out
    paths[masked] = json.loads(out.stdout)["path"]
assert len(saved()) == 2 and paths[True] != paths[False], (saved(), paths)
name = re.compile(r"korrin-work-report-(\d{8}-\d{6})(-masked)?\.txt$")
stamps = {m: name.search(os.path.basename(p)) for m, p in paths.items()}
assert stamps[True] and stamps[True].group(2) == "-masked" and stamps[False] and not stamps[False].group(2), paths
assert os.path.dirname(paths[True]) == folder

for masked, path in paths.items():
    data = open(path, "rb").read()
    assert not data.startswith(b"\xef\xbb\xbf") and data.startswith("現場作業レポート\r\n".encode())
    text = data.decode("utf-8")
    assert "\n" not in text.replace("\r\n", ""), "bare line feed"
    created = re.search(r"^作成日時: (\d{4})-(\d\d)-(\d\d) (\d\d):(\d\d):(\d\d) \(UTC\+09:00\)\r$", text, re.M)
    assert created, text[:200]
    # The file's name is its local time of writing, as the header's (same second or the next).
    assert stamps[masked].group(1)[:8] == "".join(created.groups()[:3]), (path, created.groups())
    built = call("build_work_report", {"masked": masked, **answers})
    assert built.returncode == 0, built
    strip = lambda t: re.sub(r"作成日時: [^\r]*", "", t)
    assert strip(json.loads(built.stdout)) == strip(text), (built.stdout[:300], text[:300])
    for n in range(1, 7):
        assert "\r\n# %d " % n in text, n
    assert "未実施" not in text, text

plain = open(paths[False], encoding="utf-8", newline="").read()
masked_text = open(paths[True], encoding="utf-8", newline="").read()
values = {answers["stability"]["target"], answers["ping"]["target"], answers["ports"]["target"]}
for n in answers["wifi"]["networks"][:10]:
    values |= {n["ssid"], n["bssid"]}
for d in answers["lan"]["devices"]:
    values |= {d["ipAddress"], d["macAddress"], d["interface"]}
for item in answers["diagnosis"]:
    for e in item["evidence"]:
        if e["label"] in ("SSID", "IPv4", "ゲートウェイ", "DNS", "アダプター") and e["value"] not in ("", "未取得"):
            values.add(e["value"])
values.add(os.uname().nodename)
values.discard("不明")
# Texts printed unmasked by design (headings, the items' titles and findings,
# the tools' messages): a value that is also one of their words, such as the
# adapter name "Wi-Fi", is checked by its own line instead.
fixed = "周辺 Wi-Fi 継続 ping " + " ".join(
    [i[k] for i in answers["diagnosis"] for k in ("title", "summary", "details", "suggestion")] +
    [answers[k]["message"] for k in ("wifi", "lan", "ports")])
for v in values:
    assert v in plain, v
    if v in fixed:
        continue
    assert v not in masked_text, v
for e in (e for i in answers["diagnosis"] for e in i["evidence"]):
    if e["label"] == "アダプター" and e["value"] not in ("", "未取得"):
        assert "- アダプター: [マスク済み]\r\n" in masked_text
assert "PC 名: [マスク済み]\r\n" in masked_text
print("e2e work report: ok,", len(values), "values masked")
PY
