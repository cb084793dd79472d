#!/usr/bin/env bash
# Builds Zorvane in Release, installs its programs and libraries into a prefix, does what the
# Windows installer did (scripts can't run an installer here), and starts the main program
# with the given arguments (for example /Theater). With no display it runs on Qt's offscreen
# platform.
#
#   scripts/run.sh [--prefix DIR] [arguments...]
#
# The prefix defaults to build/release/install; the programs go to <prefix>/lib/zorvane, the
# commands that start them to <prefix>/bin, their menu entries to <prefix>/share/applications.
# JOBS limits the parallel compile jobs (default: one per processor).
set -euo pipefail

prefix=""
if [ "${1:-}" = "--prefix" ]; then
  [ $# -ge 2 ] || { echo "usage: scripts/run.sh [--prefix DIR] [arguments...]" >&2; exit 2; }
  # A relative prefix names a folder below the caller's working folder, not the source tree.
  prefix=$(realpath -m -- "$2")
  shift 2
fi
cd "$(dirname "$0")/.."

scripts/bootstrap.sh

build=build/release
prefix=${prefix:-$PWD/$build/install}
# The compiler cache lives outside the clone, so a fresh clone (as CI makes) reuses it; paths are
# hashed relative to the clone.
export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/zorvane-ccache}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
jobs=${JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZV_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs"
cmake --install "$build" --prefix "$prefix" >/dev/null

appdir=$prefix/lib/zorvane
"$appdir/zorvane-install"

if [ -z "${QT_QPA_PLATFORM:-}" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export QT_QPA_PLATFORM=offscreen
fi
# The program says on standard output which mode started, where and how to stop it.
echo "Built and installed into $prefix (commands in $prefix/bin); starting $appdir/Zorvane $*"
exec "$appdir/Zorvane" "$@"
