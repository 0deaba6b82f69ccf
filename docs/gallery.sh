#!/usr/bin/env bash
# Makes the README gallery: every view and dialog at 240 x 320 and 480 x 640, portrait and, where
# the layout differs, landscape. Each picture is one script of the runner on the demo drive (COM0,
# the speed alarm armed at 100 km/h, 90 seconds in), written to docs/gallery/NAME-WxH.png; the
# README's table between the gallery markers is written again from the same list.
#
# A new view or dialog is one line in `pictures` below: NAME|ORIENTATIONS|COMMANDS, where
# ORIENTATIONS is "portrait" or "both" and COMMANDS are runner commands separated by ';', played
# after the drive has run (the GPS is running; "key 0x30" stops it). Every device holds the demo
# map of docs/demo-map: hamburg.png and the POI files in "\", the map's reference points in
# \My Documents\My GPS\Referent Points. A picture whose name starts with "Tileset" holds the demo
# map as a tileset instead (hamburg.mbtiles, made by docs/demo-map/draw_tiles.py) in place of
# hamburg.png.
#
#   docs/gallery.sh            every picture and the README table
#   docs/gallery.sh PATTERN    only the pictures whose name matches the grep PATTERN; README untouched
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${SATROVA_BUILD:-$top/build}"

# The browser's rows at "\": three folders, then the files of the kind asked for.
load_map="menu Menu>Map>Load Map;dialog select 40025 3;dialog press 40025"
add_pois="menu Menu>POI>Add POI;dialog select 40025 3;dialog press 40025;menu Menu>POI>Add POI;dialog select 40025 4;dialog press 40025"
# \My Documents\My GPS\Track Log from "\", the two lists taking turns.
to_track_log="dialog select 40025 1;dialog press 40025;dialog select 40026 1;dialog press 40026;dialog select 40025 3;dialog press 40025"
# Fifteen minutes more: through the Elbe tunnel and out again with a fix.
drive_on="wait 900000"
zoom_in() { local i s=""; for ((i = 0; i < $1; i++)); do s="$s;key UP"; done; echo "${s#;}"; }

pictures=(
  "GPS Info|both|key 0x31"
  "Satellite graph|both|key 0x32"
  "Satellite Statistics|both|key 0x33;wait 2000"
  "Map (world)|both|key 0x34"
  "Compass|both|key 0x36"
  "Speed|both|key 0x37"
  "GPS Setup|both|key 0x30;key F8"
  "Options|both|menu Menu>Options"
  "About|both|menu Menu>About"
  "Menu|portrait|softkey 2"
  "View menu|portrait|softkey 1"
  "Load Map (file browser)|both|menu Menu>Map>Load Map"
  "Map (loaded, calibrated)|both|$load_map"
  "Map tap-and-hold menu|portrait|$load_map;down 120 150;wait 600"
  "Set Ref. Point (picking)|both|$load_map;menu Menu>Map>Set Ref Point 1"
  "Set Ref. Point dialog|both|$load_map;menu Menu>Map>Set Ref Point 1;softkey 1"
  "POIs on the map|both|$load_map;$add_pois"
  "Recorded track (loaded map)|both|$load_map;$drive_on"
  "Recorded track (world map, zoomed in)|both|$drive_on;key 0x34;$(zoom_in 40)"
  "Loaded map on the world map|both|$load_map;$drive_on;key 0x34;$(zoom_in 60)"
  "View Log File (file browser)|both|menu Menu>Track>Enable Logger;wait 120000;menu Menu>Track>View Log File;$to_track_log"
  "Tileset drive (the map rebuilt around the fix)|both|$load_map;$(zoom_in 6);$drive_on"
  "Viewed log (loaded map)|both|$load_map;menu Menu>Track>Enable Logger;$drive_on;key 0x30;menu Menu>Track>View Log File;$to_track_log;dialog select 40026 1;dialog press 40026"
)
only="${1:-}"

# A folder of its own is made RelWithDebInfo; one that exists (SATROVA_BUILD=build-asan) keeps
# its build type, so a gallery run does not turn the sanitizer build into another.
if [ -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" >/dev/null
else
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSATROVA_BENCHMARKS=OFF >/dev/null
fi
ninja -C "$build" satrova-script
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 "$top/docs/demo-map/draw_tiles.py" "$work/hamburg.mbtiles"
out="$top/docs/gallery"
mkdir -p "$out"

# The options file: the four map toggles on, a wired receiver on COM0 at 4800 baud, logger off,
# 10 s track interval, the alarm armed at 100, metric units, the backlight left alone.
word() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))\\x00\\x00"; }
options() {
  for v in 1 1 1 1 0 0 0 0 10000 100 1 0; do word "$v"; done
  head -c $((600 - 48)) /dev/zero
}

slug() { echo "$1" | tr 'A-Z' 'a-z' | sed 's/[^a-z0-9]\{1,\}/-/g; s/^-//; s/-$//'; }

# shoot NAME DPI ORIENTATION COMMANDS: one fresh device, one script, one picture; prints its file.
shoot() {
  local name="$1" dpi="$2" orientation="$3" commands="$4"
  local scale=$((dpi / 96)) w h file run
  w=$((240 * scale)); h=$((320 * scale))
  if [ "$orientation" = landscape ]; then file="$(slug "$name")-${h}x${w}.png"; else file="$(slug "$name")-${w}x${h}.png"; fi
  run="$work/${file%.png}"
  mkdir -p "$run/root" "$run/documents/My GPS/Referent Points" "$run/appdata/Satrova" "$run/runtime"
  chmod 700 "$run/runtime"
  case "$name" in
    Tileset*) cp "$work/hamburg.mbtiles" "$run/root/" ;;
    *) cp "$top/docs/demo-map/hamburg.png" "$run/root/" ;;
  esac
  cp "$top/docs/demo-map/"*.csv "$run/root/"
  cp "$top/docs/demo-map/Ref Pt_hamburg.rpt" "$run/documents/My GPS/Referent Points/"
  options > "$run/appdata/Satrova/options"
  cat > "$run/device.ini" <<INI
[screen]
width = $w
height = $h
dpi = $dpi
[folders]
root = $run/root
documents = $run/documents
appdata = $run/appdata
runtime = $run/runtime
[ports]
COM0 = replay:$top/resources/demo/demo.nmea
[clock]
start = 2007-01-19 15:30:40
zone = Europe/Berlin
INI
  {
    if [ "$orientation" = landscape ]; then echo rotate; fi
    echo "key 0x30"
    echo "wait 90000"
    echo "$commands" | tr ';' '\n'
    echo "shot $file"
  } > "$run/script"
  "$build/satrova-script" --device "$run/device.ini" --out "$run" "$run/script" > "$run/log"
  # A message box has no picture: the runner answers it, and the picture would not show the row.
  if grep -q '^msgbox' "$run/log"; then echo "$file: $(grep -m1 '^msgbox' "$run/log")" >&2; fi
  cp "$run/$file" "$out/$file"
  echo "$file"
}

# The README's table: one row per picture, a column per screen.
table="$work/table.md"
{
  echo "| view | 240 x 320 | 320 x 240 | 480 x 640 | 640 x 480 |"
  echo "| --- | --- | --- | --- | --- |"
} > "$table"
for entry in "${pictures[@]}"; do
  IFS='|' read -r name orientations commands <<<"$entry"
  if [ -n "$only" ] && ! grep -q -- "$only" <<<"$name"; then continue; fi
  row="| $name |"
  for dpi in 96 192; do
    for orientation in portrait landscape; do
      if [ "$orientation" = landscape ] && [ "$orientations" != both ]; then
        row="$row |"
        continue
      fi
      file="$(shoot "$name" "$dpi" "$orientation" "$commands")"
      row="$row ![$name](docs/gallery/$file) |"
    done
  done
  # Columns in the order of the header: 240x320, 320x240, 480x640, 640x480.
  echo "$row" >> "$table"
done
echo "| Message boxes | not pictured: the runner answers them and prints their text (\`msgbox ...\`) | | | |" >> "$table"
if [ -n "$only" ]; then
  echo "Wrote the pictures matching \"$only\" to $out; README.md left as it was"
  exit 0
fi

readme="$top/README.md"
awk -v table="$table" '
  /^<!-- gallery -->$/ { print; while ((getline line < table) > 0) print line; skip = 1; next }
  /^<!-- \/gallery -->$/ { skip = 0 }
  !skip { print }
' "$readme" > "$work/README.md"
cp "$work/README.md" "$readme"
echo "Wrote $out and the gallery table in README.md"
