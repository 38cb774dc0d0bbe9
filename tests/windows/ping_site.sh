#!/bin/sh
# Runs a test program under wine in a network site of its own: a veth pair
# with the PC 10.77.0.2/24 (pc0) and the router 10.77.0.1/24 (rt0), a default
# route to the router, a silent 10.77.0.99 (a neighbour entry with a MAC
# nobody has, so requests leave and are dropped: a time-out), and in a mount
# namespace a hosts file naming the router and a resolver on 127.0.0.1 where
# nothing answers. Nothing leaves the namespace. The program learns the
# site from KORRIN_SITE_*; the wineserver runs inside it.
#   ping_site.sh WINE WINEPREFIX PROGRAM.exe [ARGS...]
# Exit 77 (skipped) when not root or when namespaces are not available.
set -eu
wine=$1
export WINEPREFIX=$2
shift 2
wineserver=$(dirname "$wine")/wineserver

if [ "$(id -u)" -ne 0 ]; then echo "SKIP: needs root for unshare -n -m"; exit 77; fi
if ! unshare -n -m true 2>/dev/null; then echo "SKIP: unshare -n -m is not available"; exit 77; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'nameserver 127.0.0.1\noptions timeout:1 attempts:1\n' >"$work/resolv.conf"
printf '127.0.0.1 localhost\n10.77.0.1 router.site.test\n' >"$work/hosts"

export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 WINEDEBUG=-all
export KORRIN_SITE=1 KORRIN_SITE_ROUTER=10.77.0.1 KORRIN_SITE_ROUTER_NAME=router.site.test \
  KORRIN_SITE_SILENT=10.77.0.99 KORRIN_SITE_UNKNOWN_NAME=nosuch.site.test
# A wineserver of this prefix left running outside would serve the sockets there.
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w 2>/dev/null || true
status=0
unshare -n -m sh -c 'set -e
  ip link set lo up
  ip link add pc0 type veth peer name rt0
  ip link set pc0 up
  ip link set rt0 up
  ip addr add 10.77.0.2/24 dev pc0
  ip addr add 10.77.0.1/24 dev rt0
  ip route add default via 10.77.0.1 dev pc0
  ip neigh replace 10.77.0.99 lladdr 02:00:00:00:00:99 dev pc0 nud permanent
  mount --bind "$1/resolv.conf" /etc/resolv.conf
  mount --bind "$1/hosts" /etc/hosts
  shift
  status=0
  "$@" || status=$?
  # Leave no server inside the namespace for later runs.
  "$(dirname "$1")/wineserver" -k 2>/dev/null || true
  exit "$status"' sh "$work" "$wine" "$@" || status=$?
exit "$status"
