#!/usr/bin/env bash
# Installs what is missing, builds Satrova and every tool (build/satrova-gpx, build/satrova-script,
# ...) and starts it on the demo device profile.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/setup.sh"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSATROVA_BENCHMARKS=OFF >/dev/null
ninja -C "$top/build" satrova satrova_all_tools
if [ -n "${SATROVA_DEVICE:-}" ]; then
  profile="$SATROVA_DEVICE"
else
  # The demo device has a runtime folder of its own in the build tree, so it neither hands over
  # to a Satrova the user runs nor is found by it; two starts of this script still are one.
  profile="$top/build/resources/demo/run-device.ini"
  mkdir -p -m 700 "$top/build/runtime"
  { cat "$top/resources/demo/device.ini"; printf '[folders]\nruntime = %s\n' "$top/build/runtime"; } \
    >"$profile"
fi
if [ -f "$profile" ]; then export SATROVA_DEVICE="$profile"; fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting Satrova under Xvfb on :77 (screenshots only)." >&2
  Xvfb :77 -screen 0 1024x768x24 >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null || true' EXIT
  export DISPLAY=:77
  sleep 1
fi
exec "$top/build/satrova" "$@"
