#!/usr/bin/env bash
# Pictures of every window: builds the program, starts it under a virtual X server on a demo
# company of its own (a temporary data folder) and writes FOLDER/<program id>.png for the main
# window and each registered window. Usage: tools/capturas.sh [FOLDER] (default build/capturas).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$top/build/capturas}")
"$top/tools/deps.sh"
KV_TARGETS="kronvale" "$top/tools/build.sh"
home=$(mktemp -d /tmp/kv-capturas.XXXXXX)
trap 'rm -rf "$home"' EXIT
mkdir -p "$out"
echo "Capturas en $out"
KRONVALE_HOME="$home" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1600x1000x24" "$top/build/app/kronvale" --capturas "$out"
ls "$out" | wc -l | xargs echo "Imágenes escritas:"
