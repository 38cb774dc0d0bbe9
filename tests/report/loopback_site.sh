# Sourced by the report scripts that drive korrin-cli against the office
# stand-in site: the network namespace with only loopback up, the stand-ins
# on PATH, a work folder as the user profile, and port listeners on 127.0.0.1.
# Expects `set -eu`, then `cli standins office` and the script's arguments.

# Re-runs the script inside the namespace; exit 77 (skipped) when not root or
# when namespaces are not available.
if [ -z "${KORRIN_E2E_NETNS:-}" ]; then
  if [ "$(id -u)" -ne 0 ]; then echo "SKIP: needs root for unshare -n"; exit 77; fi
  if ! unshare -n true 2>/dev/null; then echo "SKIP: unshare -n is not available"; exit 77; fi
  exec unshare -n env KORRIN_E2E_NETNS=1 sh -c 'ip link set lo up && exec sh "$@"' sh "$0" "$@"
fi

work=$(mktemp -d)
listeners=""
trap 'for p in $listeners; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT
export PATH="$standins:$PATH" KORRIN_STANDIN_SITE="$office" USERPROFILE="$work/home"
export TZ=Asia/Tokyo

# listen_on PORT...: one listener per port, ready once each has written its file.
listen_on() {
  for port in "$@"; do
    /usr/bin/python3 -c '
import socket, sys
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", int(sys.argv[1])))
s.listen(16)
open(sys.argv[2], "w").close()
while True:
    s.accept()[0].close()
' "$port" "$work/listening-$port" &
    listeners="$listeners $!"
  done
  for port in "$@"; do
    i=0
    while [ ! -e "$work/listening-$port" ]; do
      i=$((i + 1)); [ $i -lt 100 ] || { echo "listener $port did not start"; exit 1; }
      sleep 0.05
    done
  done
}
