#!/usr/bin/env bash
# Instructions per paint under callgrind: each view's paint beside the fill-and-copy of the same
# frame, from the paint benchmarks of satrova_bench. Unlike times, these counts repeat exactly on
# a busy machine, so they show what a change to the drawing code did. Each count is a steady
# paint's: the difference of a run with one untimed paint first and one with three, so set-up
# and the first paint (glyphs realised, bitmaps decoded, a stretched map made) drop out.
#
#   scripts/bench-instructions.sh [FILTER]   # default: every Paint benchmark of the screens
#   scripts/bench-instructions.sh --per-item # the scaled cases: instructions per POI or point
#
# --per-item measures each scaled case at two sizes and gives the paint's growth per item: the
# difference of the two paints over the difference of the sizes.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
perItem=0
if [[ "${1:-}" == "--per-item" ]]; then perItem=1; shift; fi
filter="${1:-Paint(GpsInfo|SatelliteGraph|Compass|Speed|MapWorld|MapLoaded|Statistics)$}"
build="$top/build-rel"
command -v valgrind >/dev/null || { echo "bench-instructions: valgrind is missing" >&2; exit 1; }
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C "$build" satrova_bench >/dev/null

work="$(mktemp -d /tmp/satrova-bench-instructions-XXXXXX)"
trap 'rm -rf "$work"' EXIT
# Totals and calls of the paint and of the frame copy in one run of `name` after `warm` untimed
# paints.
count() {
  local name="$1" warm="$2" out="$work/$(echo "$1" | tr / _)-$2.cg"
  SATROVA_BENCH_WARM_PAINTS="$warm" valgrind --tool=callgrind --callgrind-out-file="$out" \
    "$build/satrova_bench" --benchmark_filter="^$name\$" --benchmark_min_time=0 >/dev/null 2>&1
  # The caller tree gives each function's inclusive count and, on its callers' lines, the calls.
  callgrind_annotate --inclusive=yes --tree=caller --threshold=100 "$out" 2>/dev/null | python3 -c '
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
# A steady paint and frame copy of `name`: "paint frame", or nothing when too few were counted.
steady() {
  local p1 pc1 f1 fc1 p2 pc2 f2 fc2
  read -r p1 pc1 f1 fc1 <<<"$(count "$1" 1)"
  read -r p2 pc2 f2 fc2 <<<"$(count "$1" 3)"
  python3 -c '
import sys
p1, pc1, f1, fc1, p2, pc2, f2, fc2 = map(int, sys.argv[1:])
if pc2 > pc1 and fc2 > fc1:
    print(f"{(p2 - p1) / (pc2 - pc1):.0f} {(f2 - f1) / (fc2 - fc1):.0f}")
' "$p1" "$pc1" "$f1" "$fc1" "$p2" "$pc2" "$f2" "$fc2"
}

if [[ $perItem == 0 ]]; then
  printf '%-28s %14s %14s %8s\n' benchmark paint frame ratio
  for name in $("$build/satrova_bench" --benchmark_list_tests --benchmark_filter="$filter"); do
    read -r paint frame <<<"$(steady "$name")" || true
    if [[ -z "${paint:-}" ]]; then printf '%-28s (too few paints to compare)\n' "$name"; continue; fi
    python3 -c 'import sys; n, p, f = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]); print(f"{n:28s} {p:14,} {f:14,} {p / f:8.2f}")' \
      "$name" "$paint" "$frame"
  done
  exit 0
fi

# Each scaled case with the two sizes whose difference gives the cost of one item; the paint
# without any item is shown beside them where there is one.
cases="${1:-PaintMapPoisInView:1000:10000 PaintMapPoisCountry:1000:10000 PaintMapPoisWorldZoomed:10000:100000 PaintMapTrack:10000:100000 PaintMapLog:10000:100000 PaintMapTrackRemapped:10000:100000}"
printf '%-26s %9s %14s %14s %14s %12s %10s\n' case sizes "paint small" "paint large" frame "per item" "large/0"
for entry in $cases; do
  IFS=: read -r base small large <<<"$entry"
  read -r ps fs <<<"$(steady "BM_$base/$small")"
  read -r pl fl <<<"$(steady "BM_$base/$large")"
  p0=""
  if "$build/satrova_bench" --benchmark_list_tests --benchmark_filter="^BM_$base/0\$" 2>/dev/null | grep -q .; then
    read -r p0 f0 <<<"$(steady "BM_$base/0")"
  fi
  python3 -c '
import sys
base, small, large, ps, pl, fs, p0 = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6]), sys.argv[7]
ratio = f"{pl / int(p0):10.2f}" if p0 else " " * 10
print(f"{base:26s} {small:>4}-{large:<6} {ps:14,} {pl:14,} {fs:14,} {(pl - ps) / (large - small):12,.1f} {ratio}")
' "$base" "$small" "$large" "$ps" "$pl" "$fs" "$p0"
done
