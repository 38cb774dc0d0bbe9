#!/usr/bin/env python3
"""korrin-cli under wine in the site of api_site.sh, through the system's
network APIs: the diagnosis reads the namespace's interface, address, prefix,
router and resolver; one ping to the router answers with its reply time and
one to the silent address times out; the neighbour table lists the entries
the site made.
  cli_site_check.py WINE KORRIN_CLI.exe
"""
import json
import os
import subprocess
import sys

wine, cli = sys.argv[1], sys.argv[2]
env = dict(os.environ)
env.pop("KORRIN_READERS", None)
failures = []


def call(command, args=None):
    argv = [wine, cli, command] + ([json.dumps(args)] if args is not None else [])
    done = subprocess.run(argv, env=env, capture_output=True, timeout=120)
    if done.returncode != 0:
        raise SystemExit(f"{command}: exit {done.returncode}: {done.stderr.decode('utf-8', 'replace')}")
    return json.loads(done.stdout.decode("utf-8"))


def expect(what, condition, detail):
    if not condition:
        failures.append(f"{what}: {detail}")


def evidence(item):
    return {e["label"]: e["value"] for e in item["evidence"]}


items = {item["id"]: item for item in call("run_basic_diagnosis")}
adapter, ip, gateway, dns = (evidence(items[k]) for k in ("adapter", "ip-config", "gateway", "dns"))
text = json.dumps(items, ensure_ascii=False)
expect("adapter", items["adapter"]["status"] == "ok" and "pc0" in text, items["adapter"])
expect("ip-config", "10.77.0.2" in json.dumps(ip) and "24" in json.dumps(ip), items["ip-config"])
expect("gateway", "10.77.0.1" in json.dumps(gateway), items["gateway"])
expect("dns", "127.0.0.1" in json.dumps(dns, ensure_ascii=False), items["dns"])
expect("gateway-ping", items["gateway-ping"]["status"] == "ok", items["gateway-ping"])
expect("dns-resolve", items["dns-resolve"]["status"] == "ok"
       and "10.77.0.53" in json.dumps(evidence(items["dns-resolve"])), items["dns-resolve"])
expect("internet", items["internet-reachability"]["status"] != "ok", items["internet-reachability"])

answer = call("ping_once", {"target": "10.77.0.1", "sequence": 1})["sample"]
expect("ping router", answer["success"] and isinstance(answer.get("replyMs"), int), answer)
answer = call("ping_once", {"target": "10.77.0.99", "sequence": 2})["sample"]
expect("ping silent", not answer["success"] and answer["message"] == "応答なし (タイムアウト)"
       and answer["replyMs"] is None, answer)

lan = call("read_lan_neighbors")
rows = {(d["ipAddress"], d["macAddress"], d["entryType"], d["interface"]) for d in lan["devices"]}
expect("neighbours", ("10.77.0.20", "02-1a-7c-4e-00-79", "静的", "10.77.0.2") in rows
       and ("10.77.0.21", "02-1a-7c-4e-00-7a", "動的", "10.77.0.2") in rows
       and not any(r[0] in ("10.77.0.22", "10.77.0.23") for r in rows), lan)

for f in failures:
    print("FAIL", f, file=sys.stderr)
sys.exit(1 if failures else 0)
