#!/bin/sh
# The README's first command without a display: the report of a basic
# diagnosis against the office stand-ins, eight sections, printed as text.
# usage: main_job.sh BUILD_DIR (unused: scripts/run uses its own linux build)
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$ROOT/scripts/run" 2>/dev/null)
first=$(printf '%s\n' "$out" | head -n1 | tr -d '\r')
[ "$first" = "ネットワーク診断レポート" ] || { echo "main job: unexpected first line: $first" >&2; exit 1; }
sections=$(printf '%s\n' "$out" | grep -c '^## ')
[ "$sections" -eq 8 ] || { echo "main job: $sections sections, not 8" >&2; exit 1; }
echo "main job: report with $sections sections"
