#!/usr/bin/env bash
# Instructions per paint under callgrind: each view's paint beside the fill-and-copy of the same
# frame, from the paint benchmarks of satrova_bench. Unlike times, these counts repeat exactly on
# a busy machine, so they show what a change to the drawing code did. Each count is a steady
# paint's: the difference of a short and a longer run, so set-up and the first paint drop out.
#
#   scripts/bench-instructions.sh [FILTER]   # default: every Paint benchmark but the 10,000 POIs
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
filter="${1:-Paint(GpsInfo|SatelliteGraph|Compass|Speed|MapWorld|MapLoaded|Statistics)$}"
build="$top/build-rel"
command -v valgrind >/dev/null || { echo "bench-instructions: valgrind is missing" >&2; exit 1; }
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C "$build" satrova_bench >/dev/null

work="$(mktemp -d /tmp/satrova-bench-instructions-XXXXXX)"
trap 'rm -rf "$work"' EXIT
names="$("$build/satrova_bench" --benchmark_list_tests --benchmark_filter="$filter")"
# Totals and calls of the paint and of the frame copy in one run of `name` for `seconds`.
count() {
  local name="$1" seconds="$2" out="$work/$1-$2.cg"
  valgrind --tool=callgrind --callgrind-out-file="$out" "$build/satrova_bench" \
    --benchmark_filter="^$name\$" --benchmark_min_time="$seconds" >/dev/null 2>&1
  # The caller tree gives each function's inclusive count and, on its callers' lines, the calls.
  callgrind_annotate --inclusive=yes --tree=caller "$out" 2>/dev/null | python3 -c '
import re, sys
lines = sys.stdin.read().splitlines()
def total_and_calls(pattern):
    for i, line in enumerate(lines):
        m = re.match(r"\s*([\d,]+) \([^)]*\)\s+\*\s+\S*:(.*)$", line)
        if not m or not re.search(pattern, m.group(2)):
            continue
        calls = 0
        j = i - 1
        while j >= 0 and re.match(r"\s*[\d,]+ \([^)]*\)\s+<", lines[j]):
            c = re.search(r"\((\d+)x\)", lines[j])
            calls += int(c.group(1)) if c else 0
            j -= 1
        return int(m.group(1).replace(",", "")), calls
    return 0, 0
print(*total_and_calls(r"PaintNow\(|PaintDialogNow\("), *total_and_calls(r"FrameCopy::Run\("))
'
}
# Two runs of different lengths: their difference leaves out the set-up and the first paint
# (glyphs realised, bitmaps decoded, a stretched map made), so what is left is a steady paint.
printf '%-28s %14s %14s %8s\n' benchmark paint frame ratio
for name in $names; do
  read -r p1 pc1 f1 fc1 <<<"$(count "$name" 0.05)"
  read -r p2 pc2 f2 fc2 <<<"$(count "$name" 0.4)"
  python3 -c '
import sys
name, p1, pc1, f1, fc1, p2, pc2, f2, fc2 = sys.argv[1], *map(int, sys.argv[2:])
if pc2 <= pc1 or fc2 <= fc1:
    print(f"{name:28s} (too few paints to compare)")
else:
    paint = (p2 - p1) / (pc2 - pc1)
    frame = (f2 - f1) / (fc2 - fc1)
    print(f"{name:28s} {paint:14,.0f} {frame:14,.0f} {paint / frame:8.2f}")
' "$name" "$p1" "$pc1" "$f1" "$fc1" "$p2" "$pc2" "$f2" "$fc2"
done
