#!/usr/bin/env bash
# Makes docs/gps-info.png: the GPS Info view 90 seconds into the demo drive, played by the script
# runner on a 240 x 320 handheld with the receiver on COM0 and the speed alarm at 100 km/h.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSATROVA_BENCHMARKS=OFF >/dev/null
ninja -C "$top/build" satrova-script
mkdir -p "$work/root" "$work/documents" "$work/appdata/Satrova" "$work/runtime"
cat > "$work/device.ini" <<INI
[screen]
width = 240
height = 320
dpi = 96
[folders]
root = $work/root
documents = $work/documents
appdata = $work/appdata
runtime = $work/runtime
[ports]
COM0 = replay:$top/resources/demo/demo.nmea
[clock]
start = 2007-01-19 15:30:40
zone = Europe/Berlin
INI
# The options file: the four map toggles on, a wired receiver on COM0 at 4800 baud, logger off,
# 10 s track interval, the alarm armed at 100, metric units, the backlight left alone.
word() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))\\x00\\x00"; }
{
  for v in 1 1 1 1 0 0 0 0 10000 100 1 0; do word "$v"; done
  head -c $((600 - 48)) /dev/zero
} > "$work/appdata/Satrova/options"
cat > "$work/gps-info.script" <<'SCRIPT'
# Start GPS with key 0, let the drive run for a minute and a half, take the picture.
key 0x30
wait 90000
shot gps-info.png
SCRIPT
"$top/build/satrova-script" --device "$work/device.ini" --out "$work" "$work/gps-info.script"
cp "$work/gps-info.png" "$top/docs/gps-info.png"
echo "Wrote $top/docs/gps-info.png"
