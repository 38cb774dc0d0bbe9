#!/bin/sh
# Runs a test in a network namespace of its own with only loopback up: the
# privileged ports of 127.0.0.1 are free for its listeners and nothing it does
# can leave the machine. Skips (77) where namespaces are not available.
if [ "$(id -u)" != 0 ]; then
  echo "skipped: unshare -n needs root"
  exit 77
fi
if ! unshare -n true 2>/dev/null; then
  echo "skipped: unshare -n is not permitted here"
  exit 77
fi
exec unshare -n sh -c 'ip link set lo up && exec "$@"' sh "$@"
