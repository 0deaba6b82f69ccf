#!/usr/bin/env bash
# Builds the script runner and plays the platform demo headless, writing its screenshots to
# OUT (default build/demo-platform) at 240 x 320 and, with --hires, 480 x 640.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
out="$top/build/demo-platform"
dpi=96
for arg in "$@"; do
  case "$arg" in
    --hires) dpi=192 ;;
    *) out="$arg" ;;
  esac
done
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSATROVA_BENCHMARKS=OFF >/dev/null
ninja -C "$top/build" satrova-script
mkdir -p "$out"
scale=$((dpi / 96))
cat > "$out/device.ini" <<INI
[screen]
width = $((240 * scale))
height = $((320 * scale))
dpi = $dpi
[folders]
root = $out/root
documents = $out/documents
appdata = $out/appdata
runtime = $out/runtime
INI
mkdir -p "$out/root" "$out/documents" "$out/appdata" "$out/runtime"
"$top/build/satrova-script" --device "$out/device.ini" --out "$out" --demo "$top/scripts/demo-platform.script"
echo "Screenshots in $out"
