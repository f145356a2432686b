#!/usr/bin/env bash
# Pictures of every window: builds the program, starts it under a virtual X server of 1366×768 on
# a demo company of its own (a temporary data folder) and writes into FOLDER the main window
# maximised (MDIMain.png), each registered window (<id>.png), the window a customer edition gets
# under an id (<id>-<edition>.png) and each further tab page (<id>-<tab>.png). It ends with the
# count of windows drawn against the count registered and fails when they differ.
# Usage: tools/capturas.sh [FOLDER] (default build/capturas).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$top/build/capturas}")
pantalla="1366x768x24"

preparar() {
  "$top/tools/deps.sh"
  KV_TARGETS="kronvale" "$top/tools/build.sh"
}

# Runs the program on a virtual screen with a data folder of its own: kronvale ARGS...
kronvale_virtual() {
  local home
  home=$(mktemp -d /tmp/kv-capturas.XXXXXX)
  local rc=0
  KRONVALE_HOME="$home" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 $pantalla" "$top/build/app/kronvale" "$@" || rc=$?
  rm -rf "$home"
  return "$rc"
}

capturar_ventanas() {
  mkdir -p "$out"
  echo "Capturas en $out"
  kronvale_virtual --capturas "$out"
}

preparar
capturar_ventanas
