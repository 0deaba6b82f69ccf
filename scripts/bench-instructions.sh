#!/usr/bin/env bash
# Instructions per paint under callgrind: each view's paint beside the fill-and-copy of the same
# frame, from the paint benchmarks of satrova_bench. Unlike times, these counts repeat exactly on
# a busy machine, so they show what a change to the drawing code did. The first paint of a run
# realises glyphs and decodes bitmaps; the counts are averages over every paint of the run.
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
printf '%-28s %14s %14s %8s\n' benchmark paint frame ratio
for name in $names; do
  out="$work/$name.cg"
  valgrind --tool=callgrind --callgrind-out-file="$out" "$build/satrova_bench" \
    --benchmark_filter="^$name\$" --benchmark_min_time=0.2 >/dev/null 2>&1
  # The caller tree gives each function's inclusive count and, on its callers' lines, the calls.
  callgrind_annotate --inclusive=yes --tree=caller "$out" 2>/dev/null | python3 -c '
import re, sys
name = sys.argv[1]
lines = sys.stdin.read().splitlines()
def per_call(pattern):
    for i, line in enumerate(lines):
        m = re.match(r"\s*([\d,]+) \([^)]*\)\s+\*\s+\S*:(.*)$", line)
        if not m or not re.search(pattern, m.group(2)):
            continue
        total = int(m.group(1).replace(",", ""))
        calls = 0
        j = i - 1
        while j >= 0 and re.match(r"\s*[\d,]+ \([^)]*\)\s+<", lines[j]):
            c = re.search(r"\((\d+)x\)", lines[j])
            calls += int(c.group(1)) if c else 0
            j -= 1
        return total / calls if calls else None
    return None
paint = per_call(r"PaintNow\(|PaintDialogNow\(")
frame = per_call(r"FrameCopy::Run\(")
if paint is None or frame is None:
    print(f"{name:28s} (not found in the profile)")
else:
    print(f"{name:28s} {paint:14,.0f} {frame:14,.0f} {paint / frame:8.2f}")
' "$name"
done
