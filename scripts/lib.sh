# Shared by the scripts: paths and the loopback-only network namespace.
ROOT=$(cd "$(dirname "$0")/.." && pwd)
JOBS=$(nproc 2>/dev/null || echo 2)

# Runs "$@" where only loopback exists, when we may make such a namespace
# (as root), so nothing run here can reach a real address.
isolated() {
  if [ "$(id -u)" -eq 0 ] && unshare -n true 2>/dev/null; then
    unshare -n sh -c 'ip link set lo up && exec "$@"' isolated "$@"
  else
    echo "note: not root, running without a private network namespace" >&2
    "$@"
  fi
}

step() {
  printf '\n== %s\n' "$*"
}

configure_and_build() {
  preset=$1
  shift
  cmake --preset "$preset" -G Ninja "$@" >/dev/null
  cmake --build --preset "$preset" -j "$JOBS"
}
