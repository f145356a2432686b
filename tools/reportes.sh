#!/usr/bin/env bash
# Pictures of the reports: builds the report tests, runs them with KRONVALE_REPORTES naming
# FOLDER, where they keep the PDFs they print, and turns every page of every PDF into a PNG
# (<report>-<page>.png, 80 dpi) beside it, for a person to look at.
# Usage: tools/reportes.sh [FOLDER] [GTEST_FILTER] (default build/reportes, every test on SQLite).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$top/build/reportes}")
filtro="${2:-*SQLite*}"

"$top/tools/deps.sh"
KV_TARGETS="tests_reports" "$top/tools/build.sh"

rm -rf "$out"
mkdir -p "$out"
echo "Reportes en $out"
rc=0
KRONVALE_REPORTES="$out" QT_QPA_PLATFORM=offscreen \
  "$top/build/tests/tests_reports" --gtest_filter="$filtro" --gtest_brief=1 || rc=$?

n=0
shopt -s nullglob
for pdf in "$out"/*.pdf; do
  pdftoppm -png -r 80 "$pdf" "${pdf%.pdf}"
  n=$((n + 1))
done
echo "$n PDF convertidos a PNG en $out"
exit "$rc"
