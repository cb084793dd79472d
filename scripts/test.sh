#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers on, and runs every test
# of the default run (fuzz targets and long runs have their own labels).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/bootstrap.sh

build=${ZV_TEST_BUILD_DIR:-build/test}
jobs=${JOBS:-$(nproc)}
# The compiler cache lives outside the clone, so a fresh clone (as CI makes) reuses it; paths are
# hashed relative to the clone.
export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/zorvane-ccache}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_SANITIZE=ON -DZV_BUILD_TESTS=ON -DZV_WERROR=ON
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

cd "$build"
ctest -LE 'fuzz|slow' -j "$jobs" --output-on-failure --timeout 300

# Second stage: the worker-thread tests with their stress run under ThreadSanitizer, in a build
# folder of their own that builds only what they need.
cd "$OLDPWD"
tsan_build=${ZV_TSAN_BUILD_DIR:-build/tsan}
cmake -S . -B "$tsan_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_TSAN=ON -DZV_BUILD_TESTS=ON -DZV_WERROR=ON
cmake --build "$tsan_build" -j "$jobs" --target foundation_threads_tests
cmake --build "$tsan_build" -j "$jobs" --target audio_tests drawing_tests
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
ctest --test-dir "$tsan_build" -L threads --output-on-failure --timeout 600
