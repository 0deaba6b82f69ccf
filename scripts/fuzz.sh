#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) in build-fuzz, replays each target's seed
# corpus (tests/fuzz/corpus/<reader>/), then fuzzes every target side by side for a bounded time.
#
#   scripts/fuzz.sh                          # replay, then 60 s per target, all at once
#   scripts/fuzz.sh --seconds 1800 --cpus 0-3 nmea options
#   scripts/fuzz.sh --wall 60                # about a minute in all (CI): with more targets
#                                            # than cores they take turns, each for its share
#   scripts/fuzz.sh --replay-only
#
# New inputs go to build-fuzz/corpus/<reader>/ (kept between runs), crashes to
# build-fuzz/artifacts/<reader>/, logs to build-fuzz/logs/<reader>.log. Exit status 1 when a
# seed or a fuzz run fails.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/build-fuzz"
seconds=60
wall=0
cpus=""
replay_only=0
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --wall) seconds="$2"; wall=1; shift 2 ;;
    --cpus) cpus="$2"; shift 2 ;;          # a taskset list: all targets share these cores
    --replay-only) replay_only=1; shift ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSATROVA_FUZZ=ON \
    -DSATROVA_BENCHMARKS=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
fi
ninja -C "$build" satrova_fuzz

if [ ${#targets[@]} -eq 0 ]; then
  for src in "$top"/tests/fuzz/fuzz_*.cpp; do
    name="$(basename "$src" .cpp)"
    targets+=("${name#fuzz_}")
  done
fi

# The largest input worth trying per reader (a batch, a record, an INI file, a small image).
max_len() {
  case "$1" in
    options) echo 700 ;;
    image_*) echo 16384 ;;
    *) echo 4096 ;;
  esac
}

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p "$build/logs"
failed=0

for t in "${targets[@]}"; do
  seeds=("$top/tests/fuzz/corpus/$t"/*)
  if ! "$build/fuzz_$t" -runs=0 "${seeds[@]}" >"$build/logs/$t.replay.log" 2>&1; then
    echo "fuzz_$t: a seed fails, see $build/logs/$t.replay.log" >&2
    failed=1
  else
    echo "fuzz_$t: ${#seeds[@]} seeds replayed"
  fi
done
if [ "$replay_only" -eq 1 ] || [ "$seconds" -eq 0 ]; then exit "$failed"; fi

pin=()
if [ -n "$cpus" ]; then pin=(taskset -c "$cpus"); fi
# The cores the targets run on: the --cpus list ("0-3", "0,2,5-6"), else every one there is.
cores=0
if [ -n "$cpus" ]; then
  IFS=',' read -ra ranges <<<"$cpus"
  for r in "${ranges[@]}"; do
    if [[ "$r" == *-* ]]; then cores=$((cores + ${r#*-} - ${r%-*} + 1)); else cores=$((cores + 1)); fi
  done
else
  cores="$(nproc)"
fi
# Side by side every target fuzzes for the whole time. With --wall and more targets than cores,
# at most one target a core runs at a time (memory and the hang timeout stay those of one), each
# for its share of the time, so the phase still ends after about --wall seconds.
slots=${#targets[@]}
each="$seconds"
if [ "$wall" -eq 1 ] && [ "$cores" -lt "${#targets[@]}" ]; then
  slots="$cores"
  turns=$(( (${#targets[@]} + cores - 1) / cores ))
  each=$(( seconds / turns ))
  if [ "$each" -lt 5 ]; then each=5; fi
  echo "${#targets[@]} targets on $cores cores: $turns turns of $each s"
fi
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$slots" ]; do wait -n || true; done
  mkdir -p "$build/corpus/$t" "$build/artifacts/$t"
  rm -f "$build/logs/$t.status"
  ( status=0
    "${pin[@]}" "$build/fuzz_$t" -max_total_time="$each" -max_len="$(max_len "$t")" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/artifacts/$t/" \
      "$build/corpus/$t" "$top/tests/fuzz/corpus/$t" >"$build/logs/$t.log" 2>&1 || status=$?
    echo "$status" >"$build/logs/$t.status" ) &
done
wait
for t in "${targets[@]}"; do
  if [ "$(cat "$build/logs/$t.status" 2>/dev/null)" = 0 ]; then status=ok; else status=FAILED; failed=1; fi
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$t.log" | tail -1)"
  corpus="$(grep -o 'corp: [0-9]*/[0-9]*[a-zA-Z]*' "$build/logs/$t.log" | tail -1 | cut -d' ' -f2)"
  printf 'fuzz_%-11s %-6s %12s executions, corpus %s\n' "$t" "$status" "${runs:-?}" "${corpus:-?}"
  if [ "$status" = FAILED ]; then
    echo "  see $build/logs/$t.log and $build/artifacts/$t/" >&2
  fi
done
exit "$failed"
