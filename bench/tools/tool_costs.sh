#!/usr/bin/env bash
# What the command-line tools cost as whole processes, built in BUILD (a Release build with
# -DZV_BUILD_TESTS=ON -DZV_BUILD_BENCH=ON):
#   bench/tools/tool_costs.sh BUILD [TREE] [RUNS]
# - the shared objects zv-tagdump and zv-scan load (ldd's lines, the loader included);
# - the CPU (user + system) of zv-tagdump reading one MP3 file, start-up included;
# - with TREE (bench/library/make_library_tree.py): for each of the seven types, the CPU of a
#   zv-scan of that type's albums against the TagLib walker over the same files, and the ratio
#   (under 1: the scan is cheaper), with the peak memory of both.
# Each figure is the least of RUNS runs (default 7): on a machine shared with other work the
# least is the run the others disturbed least. Warm the page cache first (cat the tree once).
set -euo pipefail

build=${1:?usage: tool_costs.sh BUILD [TREE] [RUNS]}
tree=${2:-}
runs=${3:-7}
tagdump=$build/tests/tools/zv-tagdump/zv-tagdump
scan=$build/tests/tools/zv-scan/zv-scan
walker=$build/bench/taglib-walker/taglib_walker
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The least CPU milliseconds (to a tenth) of RUNS runs of the command, from each finished child's
# own accounting (time(1) rounds to 10 ms, as much as a tool's start), and the peak KiB of one
# more run under time(1) (a child of the Python interpreter would report the interpreter's size,
# which the kernel carries over the start of the program).
least_cpu() {
    local ms kb
    ms=$(python3 - "$runs" "$@" <<'PY'
import os, subprocess, sys
runs, command = int(sys.argv[1]), sys.argv[2:]
best = None
for _ in range(runs):
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(child.pid, 0)
    ms = (usage.ru_utime + usage.ru_stime) * 1000
    best = ms if best is None else min(best, ms)
print(f"{best:.1f}")
PY
)
    /usr/bin/time -o "$work/time" -f '%M' "$@" >/dev/null 2>&1
    read -r kb <"$work/time"
    echo "$ms $kb"
}

for tool in "$tagdump" "$scan"; do
    printf '%-12s %3d shared objects\n' "$(basename "$tool")" "$(ldd "$tool" | wc -l)"
done

ffmpeg -v error -f lavfi -i sine=frequency=440:duration=30 -metadata title=Tone -b:a 192k "$work/one.mp3"
read -r ms kb <<<"$(least_cpu "$tagdump" "$work/one.mp3")"
printf 'zv-tagdump one MP3: %s ms CPU, %d KiB peak\n' "$ms" "$kb"
read -r ms kb <<<"$(least_cpu "$tagdump" --direct "$work/one.mp3")"
printf 'zv-tagdump --direct one MP3: %s ms CPU, %d KiB peak\n' "$ms" "$kb"

[ -n "$tree" ] || exit 0
[ -x "$walker" ] || { echo "no TagLib walker in $build (libtag1-dev)" >&2; exit 1; }
for type in mp3 ogg wma flac aac m4a wav; do
    # The albums of one type, linked into a tree of their own, so that both programs read the
    # same files and nothing else.
    mkdir -p "$work/$type"
    (cd "$tree" && find . -type f -name "*.$type" -print0 | xargs -0 -r cp -l --parents -t "$work/$type")
    [ -n "$(ls -A "$work/$type")" ] || continue
    files=$(find "$work/$type" -type f | wc -l)
    read -r scanMs scanKb <<<"$(least_cpu "$scan" "$work/$type")"
    read -r walkMs walkKb <<<"$(least_cpu "$walker" "$work/$type")"
    awk -v t="$type" -v n="$files" -v s="$scanMs" -v w="$walkMs" -v sk="$scanKb" -v wk="$walkKb" \
        'BEGIN { printf "%-4s %6d files: zv-scan %7.1f ms (%.1f MiB), TagLib walker %7.1f ms (%.1f MiB): %.2fx\n",
                 t, n, s, sk / 1024, w, wk / 1024, s / (w > 0 ? w : 1) }'
    rm -rf "${work:?}/$type"
done
