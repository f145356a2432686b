#!/usr/bin/env bash
# Installs what is missing, builds and starts Kronvale. --demo first loads the demo company.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/tools/deps.sh"
"$top/tools/build.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export QT_QPA_PLATFORM=offscreen
fi
exec "$top/build/app/kronvale" "$@"
