#!/usr/bin/env bash
# Installs what is missing, builds the program and starts Kronvale. --demo first loads the demo
# company. The tests and benchmarks are built by ./test.sh, not here.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Kronvale necesita una pantalla gráfica: no se encontró ninguna (DISPLAY o WAYLAND_DISPLAY)." >&2
  echo "Ejecútelo desde un escritorio; para ver sus ventanas sin pantalla use tools/capturas.sh." >&2
  exit 2
fi
"$top/tools/deps.sh"
KV_TARGETS="kronvale" "$top/tools/build.sh"
exec "$top/build/app/kronvale" "$@"
