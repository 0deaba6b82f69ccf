#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every
# test; then builds the tests of every part that starts a thread with ThreadSanitizer and runs them,
# fuzzes every reader for a minute and drives the demo for a virtual hour.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/setup.sh"
jobs="$(nproc)"

cmake -S "$top" -B "$top/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSATROVA_SANITIZE=ON >/dev/null
ninja -C "$top/build-asan"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd "$top/build-asan" && ctest --output-on-failure -j "$jobs" --timeout 300 "$@")

# The threaded parts also run under ThreadSanitizer (a full run only, not when a filter is given).
if [ $# -eq 0 ]; then
  cmake -S "$top" -B "$top/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSATROVA_TSAN=ON \
    -DSATROVA_BENCHMARKS=OFF >/dev/null
  # Every test folder whose tests start a thread (readers, searches, the remote-window listener)
  # carries the label "threads" (tests/<area>/label.txt); tests_threads builds just those.
  if ninja -C "$top/build-tsan" -t query tests_threads >/dev/null 2>&1; then
    ninja -C "$top/build-tsan" tests_threads
    export TSAN_OPTIONS="halt_on_error=1"
    # The gpsd port's tests wait on an outside gpsd/gpsfake pair whose start-up under ThreadSanitizer
    # and a full machine can outlast the test's time; they run in the sanitizer build above.
    (cd "$top/build-tsan" && ctest --output-on-failure -j "$jobs" --timeout 300 -L '^threads$' \
      -E '\.GpsdPort\.')
  fi
fi

# Every reader of outside bytes under libFuzzer: the seed corpora replayed, then about a minute of
# fuzzing, the targets side by side (in turns when there are more than cores); meanwhile an hour
# of virtual driving (a full run only).
if [ $# -eq 0 ]; then
  "$top/scripts/soak.sh" --hours 1 --runner "$top/build-asan/satrova-script" --out "$top/build-asan/soak" \
    > "$top/build-asan/soak.log" 2>&1 &
  soak=$!
  fuzzed=0
  "$top/scripts/fuzz.sh" --wall 60 || fuzzed=$?
  soaked=0
  wait "$soak" || soaked=$?
  cat "$top/build-asan/soak.log"
  if [ "$fuzzed" -ne 0 ] || [ "$soaked" -ne 0 ]; then exit 1; fi
fi
