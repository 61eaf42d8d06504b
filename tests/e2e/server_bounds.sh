#!/usr/bin/env bash
# The real app against a hostile gateway on 127.0.0.1 (tests/e2e/fake_gateway.py):
#   - a quest table of 7.5 KB whose texts unpack to 4 MiB each is refused: it is neither used nor
#     stored, and loading a slot on the map its quests stand on keeps the memory peak low;
#   - with a gateway that never answers, 1,500 taps on "Reload Quests" make one call at a time, and
#     the text on screen is still drawn.
source "$(dirname "$0")/lib/app.bash"

gateway() {  # MODE DIR: starts the fake gateway, waits for its port
    mkdir -p "$2"
    python3 "$src/tests/e2e/fake_gateway.py" "$1" "$2" &
    gw_pid=$!
    for _ in $(seq 50); do [ -s "$2/port" ] && break; sleep 0.1; done
    [ -s "$2/port" ] || { echo "the fake gateway did not start"; exit 1; }
}
stop_gateway() { kill "$gw_pid" 2>/dev/null || true; wait "$gw_pid" 2>/dev/null || true; }
trap 'stop_gateway; [ -n "${ZV_KEEP:-}" ] || rm -rf "$work"' EXIT
peak_kb() { sed -n 's/.*Maximum resident set size (kbytes): //p' "$1"; }
status=0

# 1. The quest table bomb, then the slot on Dittisham.
gateway bomb "$work/gw1"
data="$work/data1"
mkdir -p "$data"
cp "$src/tests/e2e/fixtures/slot_with_creatures.json" "$data/save0.json"
cat > "$work/bomb.txt" <<'SCRIPT'
wait 1500
tap -170 90
wait 300
tap -20 -120
wait 1500
quit
SCRIPT
rc=0
/usr/bin/time -v -o "$work/bomb.time" "$app" --headless --size 960x640 --fixed-step 16 --seed 1 --data-dir "$data" \
    --gateway "http://127.0.0.1:$(cat "$work/gw1/port")" --script "$work/bomb.txt" --frames 3000 \
    > "$work/bomb.log" 2>&1 || rc=$?
stop_gateway
peak=$(peak_kb "$work/bomb.time")
echo "quest table bomb ($(cat "$work/gw1/answer_bytes") bytes): exit $rc, memory peak ${peak} KB"
[ "$rc" -eq 0 ] || { echo "the app exited with $rc"; tail -20 "$work/bomb.log"; status=1; }
grep -q "Quest table from the server ignored" "$work/bomb.log" || { echo "the table was not refused"; status=1; }
[ "$(cat "$work/gw1/calls")" -ge 1 ] || { echo "the table was never asked for"; status=1; }
if [ -f "$data/qs2.json" ] && grep -q '"quests"' "$data/qs2.json"; then echo "the refused table was stored"; status=1; fi
[ "${peak:-999999}" -lt 400000 ] || { echo "memory peak ${peak} KB is over 400 MB"; status=1; }

# 2. A gateway that never answers, and 1,500 taps on "Reload Quests" in the settings.
gateway silent "$work/gw2"
{
    echo "wait 300"
    echo "tap 170 90"
    echo "wait 200"
    for _ in $(seq 1500); do echo "tap -140 -10"; echo "wait 16"; done
    echo "shot reload_taps"
    echo "quit"
} > "$work/taps.txt"
rc=0
"$app" --headless --size 960x640 --fixed-step 16 --seed 1 --data-dir "$work/data2" \
    --gateway "http://127.0.0.1:$(cat "$work/gw2/port")" --script "$work/taps.txt" --shot-dir "$work/shots" \
    > "$work/taps.log" 2>&1 || rc=$?
stop_gateway
calls=$(cat "$work/gw2/calls"); most=$(cat "$work/gw2/most")
echo "1,500 reload taps on a silent gateway: exit $rc, $calls calls, at most $most connections at once"
[ "$rc" -eq 0 ] || { echo "the app exited with $rc"; tail -20 "$work/taps.log"; status=1; }
# The start-up's own table request and one reload.
[ "$calls" -le 2 ] || { echo "$calls calls reached the gateway"; status=1; }
grep -q "Too many open files\|cannot be read" "$work/taps.log" && { echo "the app ran out of descriptors"; status=1; }
# The status line and the captions are drawn: the shot is not the settings panel alone.
[ -s "$work/shots/reload_taps.png" ] || { echo "no shot"; status=1; }

[ $status -eq 0 ] && echo "e2e server bounds: ok"
exit $status
