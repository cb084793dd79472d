#!/usr/bin/env bash
# Starts the built theater and ends it with "QuitZorvane" again and again on two busy cores, as
# a session under load starts and quits it, and reports how each run ended. A post goes out as
# soon as the theater's window can be found, the hardest moment for the hand-over: the window
# exists, the start-up has not finished.
#
#   scripts/theater_quit_cycles.sh [--build DIR] [--runs N] [--cores LIST] [--limit SECONDS]
#
# DIR is a test build (default build/test: the programs, zorvane-install, libQuillrate2.so and
# zv-winpeer); N runs (default 50), pinned with taskset to LIST (default 0,1) beside one busy
# loop per listed core. Each run must end with status 0 within SECONDS (default 10) of the post.
# Every run uses the same private home, so later runs start with the library the first one
# left. Prints one line per run and a summary; exit code 0 when every run passed.
set -euo pipefail

build=build/test
runs=50
cores=0,1
limit=10
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    --limit) limit=$2; shift 2 ;;
    *) echo "usage: $0 [--build DIR] [--runs N] [--cores LIST] [--limit SECONDS]" >&2; exit 2 ;;
  esac
done
cd "$(dirname "$0")/.."
build=$(realpath -- "$build")
zorvane=$build/programs/zorvane/Zorvane
winpeer=$build/tests/tools/winpeer/zv-winpeer
for f in "$zorvane" "$winpeer" "$build/programs/zorvane-install/zorvane-install" \
         "$build/ratings-server/libQuillrate2.so"; do
  [ -e "$f" ] || { echo "missing $f: build it first" >&2; exit 2; }
done

root=$(mktemp -d "${TMPDIR:-/tmp}/zv-quit-cycles-XXXXXX")
busy=()
theater=""
cleanup() {
  [ -n "$theater" ] && kill -9 "$theater" 2>/dev/null || true
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf -- "$root"
}
trap cleanup EXIT

for v in HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR; do
  mkdir -p -m 700 "$root/$v"
  export "$v=$root/$v"
done
export QT_QPA_PLATFORM=offscreen
# The sanitizers of a test build: a fault ends the run with its report instead of going unseen.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0}

# What the installer does, with the ratings server of this build next to the installer.
mkdir -p "$root/app"
cp "$build/programs/zorvane-install/zorvane-install" "$root/app/"
ln -s "$build/ratings-server/libQuillrate2.so" "$root/app/"
"$root/app/zorvane-install" >/dev/null

IFS=, read -r -a coreList <<< "$cores"
for c in "${coreList[@]}"; do
  taskset -c "$c" sh -c 'while :; do :; done' &
  busy+=("$!")
done

now_ms() { date +%s%3N; }

passed=0
worst=0
total=0
for i in $(seq 1 "$runs"); do
  log=$root/run-$i.log
  started=$(now_ms)
  taskset -c "$cores" "$zorvane" /Theater >"$log" 2>&1 &
  theater=$!
  # Post as soon as the window can be found (the tool fails while there is none yet).
  until taskset -c "$cores" "$winpeer" post TfrmImages QuitZorvane 0 >/dev/null 2>&1; do
    if ! kill -0 "$theater" 2>/dev/null || [ $(( $(now_ms) - started )) -gt 60000 ]; then
      break
    fi
    sleep 0.05
  done
  posted=$(now_ms)
  status=timeout
  while [ $(( $(now_ms) - posted )) -le $(( limit * 1000 )) ]; do
    if ! kill -0 "$theater" 2>/dev/null; then
      set +e
      wait "$theater"
      status=$?
      set -e
      break
    fi
    sleep 0.02
  done
  took=$(( $(now_ms) - posted ))
  if [ "$status" = timeout ]; then
    kill -9 "$theater" 2>/dev/null || true
    wait "$theater" 2>/dev/null || true
  fi
  theater=""
  result=FAIL
  if [ "$status" = 0 ]; then
    result=ok
    passed=$((passed + 1))
    total=$((total + took))
    [ "$took" -gt "$worst" ] && worst=$took
  fi
  echo "run $i: $result (status $status, started after $((posted - started)) ms, ended $took ms after the post)"
  if [ "$result" = FAIL ]; then
    sed 's/^/    /' "$log" | tail -n 20
  fi
done

mean=0
[ "$passed" -gt 0 ] && mean=$((total / passed))
echo "$passed of $runs runs ended with status 0 within ${limit} s of the post on cores $cores" \
     "(mean $mean ms, worst $worst ms)"
[ "$passed" = "$runs" ]
