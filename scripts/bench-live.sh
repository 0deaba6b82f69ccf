#!/usr/bin/env bash
# The real window under Xvfb on the demo drive: starts Satrova on the demo device, starts the GPS
# on the Bluetooth receiver "Demo GPS" with the keys a user would press, lets it run and prints
# CPU seconds, peak resident memory and the time from start to the first painted frame. With
# gpsd-clients installed it runs xgps on the same drive (through gpsfake) beside it and prints
# the ratio. Figures vary with the machine's load: compare the two from one run.
#
#   scripts/bench-live.sh [SECONDS] [SHOT.png]   # default 60 s; SHOT: the screen 10 s after Start GPS
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shot="${2:-}"
build="$top/build-bench"
for tool in Xvfb xdotool python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "bench-live: $tool is missing (xvfb, xdotool, python3, time)" >&2; exit 1; }
done
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSATROVA_BENCHMARKS=OFF >/dev/null
ninja -C "$build" satrova >/dev/null

work="$(mktemp -d /tmp/satrova-bench-live-XXXXXX)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

display=":$((200 + RANDOM % 500))"
Xvfb "$display" -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
# A session bus, as a desktop has one: without it the first program to ask starts one itself
# inside its own start-up time.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-launch >/dev/null; then
  eval "$(dbus-launch --sh-syntax)"
  pids+=("$DBUS_SESSION_BUS_PID")
fi

# Milliseconds from the program's start until the screen's middle shows anything but Xvfb's black.
# The watcher starts first and says when it watches (touching READY), so its own start-up (tens
# of milliseconds of Python) is not counted; the start time is read from START once it is there.
cat >"$work/first_frame.py" <<'EOF'
import ctypes, os, sys, time
ready, start_file = sys.argv[1], sys.argv[2]
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XGetImage.restype = ctypes.c_void_p
x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                        ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x.XDestroyImage.argtypes = [ctypes.c_void_p]
class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]
d = x.XOpenDisplay(None)
root = x.XDefaultRootWindow(d)
open(ready, "w").close()
deadline = time.time() + 30
while time.time() < deadline:
    # A band across the middle, where the program's centred window always is: reading the
    # whole screen every 2 ms kept the X server from serving the program's own start-up.
    p = x.XGetImage(d, root, 0, 236, 640, 8, 0xFFFFFFFF, 2)
    if p:
        img = ctypes.cast(p, ctypes.POINTER(XImage)).contents
        size = img.bytes_per_line * img.height
        data = ctypes.string_at(img.data, size)
        x.XDestroyImage(p)
        if data.count(0) < size:
            seen = time.time()
            while not os.path.exists(start_file) and time.time() < deadline:
                time.sleep(0.001)
            print(int((seen - float(open(start_file).read())) * 1000))
            sys.exit(0)
    time.sleep(0.002)
print("none")
EOF

# The root window as a PNG, to see that the GPS really runs.
cat >"$work/shot.py" <<'EOF'
import ctypes, struct, sys, zlib
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XGetImage.restype = ctypes.c_void_p
x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                        ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]
d = x.XOpenDisplay(None)
w, h = 640, 480
img = ctypes.cast(x.XGetImage(d, x.XDefaultRootWindow(d), 0, 0, w, h, 0xFFFFFFFF, 2),
                  ctypes.POINTER(XImage)).contents
data = ctypes.string_at(img.data, img.bytes_per_line * h)
rows = b"".join(b"\0" + b"".join(data[y * img.bytes_per_line + 4 * i:y * img.bytes_per_line + 4 * i + 3][::-1]
                                 for i in range(w)) for y in range(h))
chunk = lambda t, b: struct.pack(">I", len(b)) + t + b + struct.pack(">I", zlib.crc32(t + b))
open(sys.argv[1], "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                              + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
EOF

# A fresh home: no options file, so the program starts as on a first run. A runtime folder of
# its own: a Satrova the user runs would otherwise take the start over, and nothing be measured.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_RUNTIME_DIR="$work/runtime" XDG_STATE_HOME="$work/home/.local/state"
mkdir -p "$HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export SATROVA_DEVICE="$top/resources/demo/device.ini"
python3 "$work/first_frame.py" "$work/ready" "$work/start" >"$work/first" &
watcher_pid=$!
pids+=("$watcher_pid")
for _ in $(seq 500); do [ -e "$work/ready" ] && break; sleep 0.01; done
date +%s.%N >"$work/start.new"
/usr/bin/time -f "%U %S %M" -o "$work/satrova.time" timeout -s TERM "$seconds" "$build/satrova" \
  >"$work/satrova.out" 2>&1 &
satrova_pid=$!
pids+=("$satrova_pid")
mv "$work/start.new" "$work/start"
wait "$watcher_pid" || true
first="$(cat "$work/first")"
window=""
for _ in $(seq 100); do
  window="$(xdotool search --name Satrova 2>/dev/null | head -1)" && [ -n "$window" ] && break
  sleep 0.1
done
# GPS Setup, Search, the caption's ok (Return would only open the focused list), then Start GPS.
if [ -n "$window" ]; then
  xdotool key --window "$window" F8; sleep 0.5
  xdotool key --window "$window" F1; sleep 7
  width="$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p')"
  xdotool mousemove --window "$window" $((width - 20)) $((width / 20)) click 1; sleep 0.5
  xdotool key --window "$window" 0
  if [ -n "$shot" ]; then sleep 10; python3 "$work/shot.py" "$shot"; echo "bench-live: the screen is in $shot"; fi
fi
wait "$satrova_pid" || true
read -r user sys rss < <(tail -n 1 "$work/satrova.time") || true
satrova_cpu="$(python3 -c "print(f'{$user + $sys:.2f}')")"
echo "satrova: ${satrova_cpu} s CPU in ${seconds} s, peak RSS $((rss / 1024)) MB, first frame ${first} ms" \
  "(renderer: the SDL backend's default in this tree; SDL_RENDER_DRIVER=${SDL_RENDER_DRIVER:-unset})"

if command -v xgps >/dev/null && command -v gpsfake >/dev/null; then
  port=$((30000 + RANDOM % 20000))
  grep '^\$' "$top/resources/demo/demo.nmea" >"$work/drive.nmea"
  # About six sentences a second, as the demo receiver sends them.
  gpsfake -q -c 0.16 -P "$port" "$work/drive.nmea" >"$work/gpsfake.out" 2>&1 &
  pids+=($!)
  sleep 2
  /usr/bin/time -f "%U %S %M" -o "$work/xgps.time" timeout -s TERM "$seconds" xgps "localhost:$port" \
    >"$work/xgps.out" 2>&1 || true
  read -r xuser xsys xrss < <(tail -n 1 "$work/xgps.time") || true
  xgps_cpu="$(python3 -c "print(f'{$xuser + $xsys:.2f}')")"
  echo "xgps:    ${xgps_cpu} s CPU in ${seconds} s, peak RSS $((xrss / 1024)) MB"
  python3 -c "print(f'ratio satrova / xgps CPU: {($user + $sys) / max($xuser + $xsys, 0.001):.2f}')"
else
  echo "xgps: gpsd-clients not installed, no comparison"
fi
