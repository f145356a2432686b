#!/usr/bin/env bash
# Configures and builds into build/ (ccache when present, shared across clones of the tree).
# KV_BUILD_DIR picks another build folder, KV_TARGETS builds only some targets, KV_JOBS sets -j.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
export CCACHE_BASEDIR="$top"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
builddir=${KV_BUILD_DIR:-$top/build}
if [ ! -f "$builddir/build.ninja" ]; then
  cmake -S "$top" -B "$builddir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
fi
targets=()
for t in ${KV_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$builddir" -j "${KV_JOBS:-$(nproc)}" "${targets[@]}"
