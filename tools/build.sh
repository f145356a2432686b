#!/usr/bin/env bash
# Configures and builds into build/ (ccache when present, shared across clones of the tree).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
export CCACHE_BASEDIR="$top"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
builddir=${KV_BUILD_DIR:-$top/build}
if [ ! -f "$builddir/build.ninja" ]; then
  cmake -S "$top" -B "$builddir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
fi
cmake --build "$builddir" -j "$(nproc)"
