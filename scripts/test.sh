#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers on (the fuzz targets with it;
# the benchmarks, which no test runs, only compiled: they are measured in a Release build), runs
# every test of the default run, then the window runs (label "window": windows on an X server of
# their own, driven as a person drives them), a short run of each fuzz target on its seeds, then
# the thread tests under ThreadSanitizer. Long runs have the label "slow" and are left out; the
# long fuzz runs are `ctest -L fuzz` after configuring with a larger ZV_FUZZ_SECONDS and
# ZV_FUZZ_COVERAGE=ON.
# Each phase prints its wall time and the CPU time of its processes when it ends.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${JOBS:-$(nproc)}
fuzz_seconds=${ZV_FUZZ_SECONDS:-5}

phase_name=""
phase_start=0
phase_cpu=0
# The CPU seconds (user + system) of every child process of this shell that has ended so far,
# into children_cpu_seconds. `times` runs in this shell, not in a command substitution, whose
# subshell has no children of its own.
times_file=$(mktemp)
children_cpu() {
  local -a t
  times >"$times_file"
  read -r -a t < <(tail -n 1 "$times_file")
  children_cpu_seconds=$(awk -v u="${t[0]}" -v s="${t[1]}" \
    'function sec(x) { split(x, p, "m"); return p[1] * 60 + p[2] } BEGIN { printf "%.0f", sec(u) + sec(s) }')
}
end_phase() {
  if [[ -n $phase_name ]]; then
    local wall=$((SECONDS - phase_start)) cpu
    children_cpu
    cpu=$children_cpu_seconds
    printf '== phase %-14s %4dm%02ds wall, %5ds CPU\n' "$phase_name" $((wall / 60)) $((wall % 60)) \
      $((cpu - phase_cpu))
  fi
  phase_name=""
}
phase() {
  end_phase
  phase_name=$1
  phase_start=$SECONDS
  children_cpu
  phase_cpu=$children_cpu_seconds
}
# The temporary folder of everything this run starts: the test programs' folders (and whatever
# else a test puts there) go under one folder of the run, removed when the run ends however it
# ends, so that a test process that dies without its tear-down (a crash, a sanitizer's report,
# a time-out's kill) leaves nothing behind.
run_tmp=$(mktemp -d "${TMPDIR:-/tmp}/zv-run-XXXXXX")
export TMPDIR=$run_tmp
trap 'end_phase; rm -f "$times_file"; rm -rf "$run_tmp"' EXIT

phase bootstrap
scripts/bootstrap.sh

# The compiler cache lives outside the clone, so a fresh clone (as CI makes) reuses it; paths are
# hashed relative to the clone.
export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/zorvane-ccache}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
# Its depend mode keys a unit on the compiler's own list of the headers it read, so a unit the
# cache lacks is compiled once, not also run through the preprocessor first (about 110 s of CPU
# over a cold build). It serves a clone in another folder because every unit the build compiles
# names its sources by paths relative to the clone (the batch files of
# cmake/ZorvaneBuildSpeed.cmake).
export CCACHE_DEPEND=${CCACHE_DEPEND:-true}

# CTest starts the tests that took longest in an earlier run first (its cost data), so that no
# long one starts last and ends the run alone. The data is kept beside the compiler cache, so a
# fresh clone orders by it too; without it, the COST of the known long tests orders them.
costs_dir=${ZV_TEST_COSTS_DIR:-$CCACHE_DIR-test-costs}
# run_ctest <build folder> <name of its cost data> <ctest arguments...>
run_ctest() {
  local dir=$1 name=$2 status=0
  local data=$dir/Testing/Temporary/CTestCostData.txt
  shift 2
  mkdir -p "$dir/Testing/Temporary" "$costs_dir"
  if [[ -f $costs_dir/$name && ! -f $data ]]; then
    cp "$costs_dir/$name" "$data"
  fi
  ctest --test-dir "$dir" "$@" || status=$?
  if [[ -f $data ]]; then
    cp "$data" "$costs_dir/$name.$$" && mv "$costs_dir/$name.$$" "$costs_dir/$name"
  fi
  return $status
}

# Builds beside the others: each runs at the lowest priority, so it takes the time the cores would
# otherwise wait (the configure steps, a link or a long batch ending a build alone, tests that wait
# for a child process, the last long test of a run), and runs at full speed once the tests ahead of
# it are done. Each is a process group of its own, outside this shell's children, so the CPU time of
# each phase is its own; a build's own time is printed when it is waited for.
beside_state=$(mktemp -d)
# start_beside <name> <command...>: starts the command (a function of this script too) beside.
start_beside() {
  local name=$1
  shift
  mkdir -p "$beside_state/$name"
  (
    set -m
    (
      renice -n 19 -p "$BASHPID" >/dev/null
      start=$SECONDS status=0
      "$@" >"$beside_state/$name/log" 2>&1 || status=$?
      times >"$beside_state/$name/times"
      echo "$status $((SECONDS - start))" >"$beside_state/$name/done.tmp"
      mv "$beside_state/$name/done.tmp" "$beside_state/$name/done"
    ) &
    echo $! >"$beside_state/$name/pid"
  )
}
# wait_beside <name>: prints the command's output and time; fails when the command failed.
wait_beside() {
  local name=$1 status wall cpu
  local -a t
  while [[ ! -f $beside_state/$name/done ]]; do
    sleep 1
  done
  cat "$beside_state/$name/log"
  read -r status wall <"$beside_state/$name/done"
  read -r -a t < <(tail -n 1 "$beside_state/$name/times")
  cpu=$(awk -v u="${t[0]}" -v s="${t[1]}" \
    'function sec(x) { split(x, p, "m"); return p[1] * 60 + p[2] } BEGIN { printf "%.0f", sec(u) + sec(s) }')
  printf '== (%s beside the others: %dm%02ds wall, %ds CPU)\n' "$name" $((wall / 60)) $((wall % 60)) "$cpu"
  return "$status"
}
stop_beside() {
  local pid_file
  for pid_file in "$beside_state"/*/pid; do
    if [[ -f $pid_file && ! -f ${pid_file%pid}done ]]; then
      kill -- "-$(cat "$pid_file")" 2>/dev/null || true
    fi
  done
  rm -rf "$beside_state"
}
trap 'end_phase; stop_beside; rm -f "$times_file"; rm -rf "$run_tmp"' EXIT

# The checked builds (the sanitizer build and the thread checker's) compile with clang 14 and
# link with LLVM's linker (packages clang-14, lld and libclang-rt-14-dev, its sanitizer runtimes,
# which scripts/bootstrap.sh installs): clang builds them in a good deal less CPU time (see
# cmake/ZorvaneBuildSpeed.cmake). ZV_CHECKED_CC and ZV_CHECKED_CXX, set both, select another
# compiler (gcc and g++: the system's); the plain and Release builds keep the system's.
checked_compilers=(-DCMAKE_C_COMPILER="${ZV_CHECKED_CC:-clang-14}" -DCMAKE_CXX_COMPILER="${ZV_CHECKED_CXX:-clang++-14}")

# The thread tests (label "threads") under ThreadSanitizer, in a build folder of their own that
# builds only the test programs holding them, and of those only their units; it runs beside the
# others from the start.
tsan_build=${ZV_TSAN_BUILD_DIR:-build/tsan}
build_tsan() {
  cmake -S . -B "$tsan_build" -G Ninja "${checked_compilers[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZV_TSAN=ON -DZV_BUILD_TESTS=ON -DZV_WERROR=ON &&
    cmake --build "$tsan_build" -j "$jobs" --target zv_thread_tests
}
start_beside tsan-build build_tsan

build=${ZV_TEST_BUILD_DIR:-build/test}
phase build
# The fuzz runs here are short runs over the seeds: under clang the rest of the build goes without
# libFuzzer's coverage instrumentation, which slows the tests (cmake/ZorvaneOptions.cmake). The
# benchmarks, which no test runs, stay out of its default target.
cmake -S . -B "$build" -G Ninja "${checked_compilers[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_SANITIZE=ON \
  -DZV_BUILD_TESTS=ON -DZV_WERROR=ON -DZV_FUZZ=ON -DZV_FUZZ_SECONDS="$fuzz_seconds" -DZV_FUZZ_COVERAGE=OFF \
  -DZV_BUILD_BENCH=ON
cmake --build "$build" -j "$jobs"

# The benchmarks are measured in a Release build by hand; here they are only compiled, beside the
# tests, so that one that no longer builds fails the run. The libraries they link are built by now.
build_bench() {
  cmake --build "$build" -j "$jobs" --target bench/all
}
start_beside bench-build build_bench

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

phase tests
run_ctest "$build" test -LE 'fuzz|slow|^window$' -j "$jobs" --output-on-failure --timeout 300

# Each window run starts its own X server and waits on what its window shows, so they run side
# by side like the others.
phase window
run_ctest "$build" window -L '^window$' -j "$jobs" --output-on-failure --timeout 600

phase fuzz
run_ctest "$build" test -L fuzz -j "$jobs" --output-on-failure --timeout 300

phase bench-build
wait_beside bench-build

phase tsan-build
wait_beside tsan-build

phase tsan-tests
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp:print_suppressions=0}
run_ctest "$tsan_build" tsan -L threads -j "$jobs" --output-on-failure --timeout 600
