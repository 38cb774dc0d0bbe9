#!/bin/sh
# Runs a command in a network site of its own, for the system's network APIs
# under wine: a namespace with a veth pair (pc0, the PC, 10.77.0.2/24; rt0,
# the router, 10.77.0.1/24), a default route to the router, the internet
# addresses the diagnosis tries unreachable at once, neighbour entries with
# chosen MACs (one incomplete and one failed, which the readers leave out; a
# silent 10.77.0.99 whose MAC nobody has, so echo requests leave and are
# dropped: a time-out), and in a mount namespace a hosts file naming the
# router and a DNS responder on 127.0.0.1 that /etc/resolv.conf names.
# Nothing leaves the namespace. The command learns the site from
# KORRIN_SITE_*; the wine prefix is the caller's, and its wineserver starts
# inside the namespace (wine reads interfaces and opens sockets there).
#   api_site.sh WINE PREFIX COMMAND [ARGS...]
# Exit 77 (skipped) when not root or when namespaces are not available.
set -eu
wine=$1
prefix=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
wineserver=$(dirname "$wine")/wineserver

if [ "$(id -u)" -ne 0 ]; then echo "SKIP: needs root for unshare -n -m"; exit 77; fi
if ! unshare -n -m true 2>/dev/null; then echo "SKIP: unshare -n -m is not available"; exit 77; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$prefix"
printf 'nameserver 127.0.0.1\noptions timeout:3 attempts:2\n' >"$work/resolv.conf"
printf '127.0.0.1 localhost\n10.77.0.1 router.site.test\n' >"$work/hosts"
export WINEPREFIX="$prefix" WINEDEBUG=-all LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
export KORRIN_SITE=1 KORRIN_SITE_ROUTER=10.77.0.1 KORRIN_SITE_ROUTER_NAME=router.site.test \
  KORRIN_SITE_SILENT=10.77.0.99 KORRIN_SITE_UNKNOWN_NAME=nosuch.site.test
# A wineserver of this prefix left running outside would serve the sockets there.
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w 2>/dev/null || true

status=0
unshare -n -m sh -eu -c '
  here=$1 work=$2
  shift 2
  ip link set lo up
  ip link add pc0 type veth peer name rt0
  ip addr add 10.77.0.2/24 dev pc0
  ip addr add 10.77.0.1/24 dev rt0
  ip link set pc0 up
  ip link set rt0 up
  ip route add default via 10.77.0.1 dev pc0
  ip route add unreachable 1.1.1.1/32
  ip neigh replace 10.77.0.20 lladdr 02:1a:7c:4e:00:79 dev pc0 nud permanent
  ip neigh replace 10.77.0.21 lladdr 02:1a:7c:4e:00:7a dev pc0 nud reachable
  ip neigh replace 10.77.0.99 lladdr 02:00:00:00:00:99 dev pc0 nud permanent
  ip neigh replace 10.77.0.22 dev pc0 nud incomplete
  ip neigh replace 10.77.0.23 dev pc0 nud failed
  mount --bind "$work/resolv.conf" /etc/resolv.conf
  mount --bind "$work/hosts" /etc/hosts
  python3 "$here/dns_responder.py" 127.0.0.1 "$work/ready" &
  responder=$!
  trap "kill $responder 2>/dev/null || true" EXIT
  tries=0
  while [ ! -e "$work/ready" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 50 ]; then echo "the DNS responder did not start" >&2; exit 1; fi
    sleep 0.1
  done
  "$@"
' sh "$here" "$work" "$@" || status=$?
# Leave no server of this prefix behind the namespace.
"$wineserver" -k 2>/dev/null || true
exit "$status"
