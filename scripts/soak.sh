#!/usr/bin/env bash
# A day of virtual driving: the demo drive replayed on COM0 through the script runner with the
# raw NMEA log and the track logger on, a view change every minute, then Stop GPS and Exit.
# Checks that resident memory stays flat after the first hour (but for the recorded track the
# program keeps in memory), that no timer is left behind, that the NMEA log and the options file
# have exactly the expected sizes and that the track log holds whole lines, one for each tick of
# the track timer with a valid fix.
#
#   scripts/soak.sh                 # 24 virtual hours (a few minutes of real time)
#   scripts/soak.sh --hours 1       # shorter
#   scripts/soak.sh --runner PATH   # a runner already built (default: build it in build/)
#   scripts/soak.sh --alarm-off     # the speed alarm off (it is on at 50 km/h by default)
#
# Prints the figures and exits 1 when a check fails. Work files go to build/soak/.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
hours=24
runner=""
out="$top/build/soak"
alarm=1
slack_kb=2048   # what the resident set may grow after hour 1 (allocator noise, not a leak)
point_bytes=256 # and for each point of the recorded track kept since (a list node, sanitizer redzones)
while [ $# -gt 0 ]; do
  case "$1" in
    --hours) hours="$2"; shift 2 ;;
    --runner) runner="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --alarm-off) alarm=0; shift ;;
    -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
done
if [ -z "$runner" ]; then
  cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSATROVA_BENCHMARKS=OFF >/dev/null
  ninja -C "$top/build" satrova-script >/dev/null
  runner="$top/build/satrova-script"
fi

mkdir -p "$out"
out="$(cd "$out" && pwd)"
rm -rf "${out:?}"/*
mkdir -p "$out/root" "$out/documents" "$out/appdata/Satrova" "$out/runtime"
chmod 700 "$out/runtime"
demo="$top/resources/demo/demo.nmea"
cat > "$out/device.ini" <<INI
[screen]
width = 240
height = 320
dpi = 96
[folders]
root = $out/root
documents = $out/documents
appdata = $out/appdata
runtime = $out/runtime
[ports]
COM0 = replay:$demo
[bluetooth]
radio = off
INI

# The options file of a user on COM0 with the NMEA log and the track logger on (every 10 s; the
# record's defaults otherwise).
python3 - "$out/appdata/Satrova/options" "$alarm" <<'PY'
import struct, sys
words = [1, 1, 1, 1, 0, 0, 0, 1, 10000, 50, int(sys.argv[2]), 0]  # useBluetooth 0, comPort 0
record = struct.pack('<12i', *words) + bytes(12) + bytes(516) + struct.pack('<Q', 0)
record += struct.pack('<4i', 0, 1, 1, 0)                    # logNmea 1
open(sys.argv[1], 'wb').write(record)
PY

# One command a line: start, then each minute a view key and a minute of waiting, the memory
# figure every hour, the state at hour 1 and at the end.
minutes=$((hours * 60))
{
  echo "key 0x30"
  echo "dump"
  views=(1 2 4 6 7)
  for ((m = 1; m <= minutes; m++)); do
    echo "key 0x3${views[$(((m - 1) % 5))]}"
    echo "wait 60000"
    if [ $((m % 60)) -eq 0 ]; then echo "memory"; fi
    if [ "$m" -eq 60 ]; then echo "dump"; fi
  done
  echo "dump"
  echo "key 0x30"
  echo "wait 1000"
  echo "dump"
  echo "answer IDYES"
  echo "menu Menu>Exit"
} > "$out/soak.script"

start=$(date +%s)
set +e
"$runner" --device "$out/device.ini" --out "$out" "$out/soak.script" > "$out/soak.out" 2> "$out/soak.err"
code=$?
set -e
echo "runner exit code $code after $(( $(date +%s) - start )) s of real time" 
failed=0
if [ "$code" -ne 0 ]; then echo "FAIL: the runner ended with $code (see $out/soak.err)"; failed=1; fi

python3 - "$out" "$demo" "$hours" "$slack_kb" "$point_bytes" <<'PY' || failed=1
import datetime, json, os, re, sys
out, demo, hours, slack, point_bytes = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
lines = open(os.path.join(out, 'soak.out')).read().splitlines()
memory = [dict(re.findall(r'(\w+)=(-?\d+)', l)) for l in lines if l.startswith('memory ')]
dumps = [json.loads(l) for l in lines if l.startswith('{')]
ok = True
def fail(text):
    global ok
    ok = False
    print('FAIL: ' + text)

rss = [int(m['rssKb']) for m in memory]
for hour, kb in enumerate(rss, 1):
    if hour in (1, 2, 6, 12, hours) or hour == len(rss):
        print(f'hour {hour:2d}: resident {kb} kB')
# The recorded track grows by a point each valid tick: that much growth is the program's design.
track_points = [d['track']['recordedTrackWorld']['count'] for d in dumps]
kept_kb = (track_points[2] - track_points[1]) * point_bytes // 1024 if len(dumps) == 4 else 0
if len(rss) != hours:
    fail(f'{len(rss)} memory figures for {hours} hours')
elif max(rss[1:] or rss) > rss[0] + slack + kept_kb:
    fail(f'resident memory grew from {rss[0]} kB at hour 1 to {max(rss)} kB '
         f'(allowed {slack} kB and {kept_kb} kB for {track_points[2] - track_points[1]} track points)')

# The platform keeps the first PlaySoundW calls for inspection (the alarm off stops the sound
# at every batch).
if len(dumps) >= 3:
    sounds = [len(d.get('records', {}).get('sounds', [])) for d in dumps[1:3]]
    print(f'PlaySoundW calls: {sounds[0]} by hour 1, {sounds[1]} by the end')

# Timers: the same set at hour 1 and at the end while the GPS runs; after Stop GPS only those
# that do not belong to a running link.
if len(dumps) == 4:
    atStart, hour1, end, stopped = dumps
    # A thread timer set again gets a new id: compare the owner and the period.
    key = lambda d: sorted((t['window'] or '', t['periodMs']) for t in d['timers'])
    print('timers at hour 1:', key(hour1))
    print('timers after Stop GPS:', key(stopped))
    if key(hour1) != key(end):
        fail('timers at the end differ from hour 1: %s' % key(end))
    if len(key(stopped)) >= len(key(end)):
        fail('Stop GPS left the link\'s timers behind')
    if key(stopped) != key(atStart) and len(key(stopped)) > len(key(atStart)):
        fail('more timers after Stop GPS than before Start GPS')
else:
    fail(f'{len(dumps)} dumps instead of 4')

# The NMEA log holds every burst the replay delivered: the demo's bursts in turn, looping.
bursts, current = [], ''
starter = 'RMC'
for raw in open(demo, 'rb').read().decode('latin-1').split('\n')[:-1]:
    line = raw.rstrip('\r ')
    if not line or line[0] not in '$!':
        continue
    if line[3:6] == starter and current:
        bursts.append(current)
        current = ''
    current += line + '\r\n'
if current:
    bursts.append(current)
logs_dir = os.path.join(out, 'documents', 'My GPS', 'NMEA0183')
logs = sorted(os.listdir(logs_dir)) if os.path.isdir(logs_dir) else []
if len(logs) != 1:
    fail(f'{len(logs)} NMEA logs: {logs}')
else:
    size = os.path.getsize(os.path.join(logs_dir, logs[0]))
    seconds = (dumps[3]['clock']['tickCount'] - dumps[0]['clock']['tickCount']) // 1000 if len(dumps) == 4 else 0
    full, part = divmod(seconds, len(bursts))
    loop = sum(len(b) for b in bursts)
    candidates = {n: (n // len(bursts)) * loop + sum(len(b) for b in bursts[:n % len(bursts)])
                  for n in range(max(seconds - 2, 0), seconds + 1)}
    matched = [n for n, s in candidates.items() if s == size]
    print(f'NMEA log {logs[0]}: {size} bytes, {matched[0] if matched else "no"} whole bursts of the demo '
          f'({loop} bytes a loop of {len(bursts)} s)')
    if not matched:
        fail(f'NMEA log of {size} bytes is not the first {seconds - 2}..{seconds} bursts {sorted(candidates.values())}')

# The track log: whole lines only, the same points the recorded track holds, and a line for each
# tick of the 10 s track timer that found a valid fix. The fix a tick sees comes from one of the
# last few bursts the replay delivered (the reader's timing decides which): a tick whose bursts
# all agree must have its line or none; a tick at a change of the demo's fix may go either way.
valid = []
for raw in open(demo, 'rb').read().decode('latin-1').split('\n'):
    fields = raw.split(',')
    if len(fields) > 2 and fields[0][3:6] == 'RMC':
        valid.append(fields[2] == 'A')
tracks_dir = os.path.join(out, 'documents', 'My GPS', 'Track Log')
tracks = sorted(os.listdir(tracks_dir)) if os.path.isdir(tracks_dir) else []
if len(tracks) != 1 or len(dumps) != 4:
    fail(f'{len(tracks)} track logs: {tracks}')
else:
    data = open(os.path.join(tracks_dir, tracks[0]), 'rb').read()
    line_re = re.compile(rb'-?\d+\.\d{6},-?\d+\.\d{6},,(\d{8} \d\d:\d\d:\d\d)\r\n')
    whole = list(line_re.finditer(data))
    covered = sum(len(m.group(0)) for m in whole)
    if covered != len(data) or (whole and whole[0].start() != 0):
        fail(f'the track log is not whole lines: {covered} of {len(data)} bytes')
    if len(whole) != track_points[2]:
        fail(f'{len(whole)} track lines but {track_points[2]} recorded points')
    # Seconds since Start GPS (the file's name), the replay's first burst at 0.
    started = datetime.datetime.strptime(tracks[0][:14], '%Y%m%d%H%M%S')
    seconds = [int((datetime.datetime.strptime(m.group(1).decode(), '%Y%m%d %H:%M:%S') - started).total_seconds())
               for m in whole]
    recorded = set(seconds)
    ticks = (dumps[2]['clock']['tickCount'] - dumps[0]['clock']['tickCount']) // 10000
    sure_valid = either = wrong = 0
    for tick in range(10, 10 * ticks + 1, 10):
        seen = {valid[b % len(valid)] for b in range(tick - 4, tick + 2)}
        if len(seen) == 2:
            either += 1
        elif (tick in recorded) != (True in seen):
            wrong += 1
        else:
            sure_valid += True in seen
    stray = sum(1 for t in seconds if t % 10 != 0 or not 10 <= t <= 10 * ticks)
    print(f'track log {tracks[0]}: {len(data)} bytes, {len(whole)} lines for {ticks} ticks of the timer '
          f'({sure_valid} with a fix for sure, {either} at a change of the fix), {track_points[2]} points in memory')
    if wrong or stray or len(recorded) != len(whole):
        fail(f'track lines off the valid ticks: {wrong} ticks wrong, {stray} times off a tick, '
             f'{len(whole) - len(recorded)} ticks twice')
    if not sure_valid <= len(whole) <= sure_valid + either:
        fail(f'{len(whole)} track lines, expected {sure_valid}..{sure_valid + either}')

options = os.path.join(out, 'appdata', 'Satrova', 'options')
osize = os.path.getsize(options) if os.path.exists(options) else -1
print(f'options file: {osize} bytes')
if osize != 600:
    fail('the options file is not 600 bytes')
sys.exit(0 if ok else 1)
PY
exit "$failed"
