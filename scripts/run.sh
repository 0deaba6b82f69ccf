#!/usr/bin/env bash
# Installs what is missing, builds Satrova and starts it on the demo device profile.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/setup.sh"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSATROVA_BENCHMARKS=OFF >/dev/null
ninja -C "$top/build" satrova
profile="${SATROVA_DEVICE:-$top/resources/demo/device.ini}"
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
